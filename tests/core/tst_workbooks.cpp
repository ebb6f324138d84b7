#include "coretest.h"

#include "core/import/sheetimport.h"
#include "core/import/workbookreader.h"

// Workbooks as other programs write them, read straight from their files.
class TestWorkbooks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine)); }

    void understatedStringTable();
    void understatedStringTableImports();
    void passwordProtected_data();
    void passwordProtected();
};

void TestWorkbooks::understatedStringTable()
{
    // The table announces three strings and holds more than seven hundred,
    // running over into its continuation records.
    WorkbookReader reader;
    QVERIFY2(reader.openWorkbook(testDataPath("understated_sst.xls")), qPrintable(reader.errorString()));
    QCOMPARE(reader.cellText(2, 1), QStringLiteral("Реєстр. №"));
    QCOMPARE(reader.cellText(2, 6), QStringLiteral("Математика"));
    QCOMPARE(reader.cellText(2, 10), QStringLiteral("*"));
    QCOMPARE(reader.cellText(3, 7), QStringLiteral("зв"));
    QCOMPARE(reader.cellText(4, 2), QStringLiteral("Ткаченко Олена Іванівна"));
    for (int i = 0; i < 700; ++i)
        QCOMPARE(reader.cellText(21 + i, 26),
                 QStringLiteral("Рядок звіту %1 %2").arg(i).arg(QString(i % 29, QChar(u'ж'))));
    QCOMPARE(reader.lastUsedRow(), 720);
}

void TestWorkbooks::understatedStringTableImports()
{
    WorkbookReader reader;
    const SheetImport::Result result = SheetImport().run(reader, testDataPath("understated_sst.xls"));
    QVERIFY2(result.outcome == SheetImport::Outcome::Imported, qPrintable(result.message));
    QCOMPARE(result.sheet.subjectNames, QStringList({"Математика", "Фізика"}));
    QCOMPARE(result.sheet.attestationNames, QStringList({"ДКА"}));
    QCOMPARE(result.sheet.graduates.size(), 2);
    QCOMPARE(result.sheet.graduates.at(0).fullName, QStringLiteral("Бойко Андрій Петрович"));
    QCOMPARE(result.sheet.graduates.at(0).gender, QStringLiteral("ч"));
    QCOMPARE(result.sheet.graduates.at(0).marks, QStringList({"11", "зв"}));
    QCOMPARE(result.sheet.graduates.at(0).attestationResults, QStringList({"10"}));
    QCOMPARE(result.sheet.graduates.at(1).fullName, QStringLiteral("Ткаченко Олена Іванівна"));
    QCOMPARE(result.sheet.graduates.at(1).attestationResults, QStringList({"зарах."}));
}

void TestWorkbooks::passwordProtected_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("ods, LibreOffice") << "encrypted.ods";
    QTest::newRow("xls, LibreOffice") << "encrypted.xls";
}

void TestWorkbooks::passwordProtected()
{
    QFETCH(QString, file);
    WorkbookReader reader;
    QVERIFY(!reader.openWorkbook(testDataPath(file)));
    QCOMPARE(reader.errorString(),
             QStringLiteral("Книга захищена паролем. Збережіть її без пароля й імпортуйте знову."));
    QCOMPARE(reader.lastUsedColumn(), 0);
}

BLANKAR_CORE_TEST_MAIN(TestWorkbooks)
#include "tst_workbooks.moc"
