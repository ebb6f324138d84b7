#include "testsupport.h"

#include "data/pupil.h"
#include "data/vocabulary.h"

class TestData : public QObject
{
    Q_OBJECT

private slots:
    void markWordLookup_data();
    void markWordLookup();
    void genderEnding_data();
    void genderEnding();
    void vocabularyTables();
    void splitFio_data();
    void splitFio();
    void gender_data();
    void gender();
};

void TestData::markWordLookup_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ЗВ") << "ЗВ" << "звільнен";
    QTest::newRow("Зв") << "Зв" << "звільнен";
    QTest::newRow("зв") << "зв" << "звільнен";
    QTest::newRow("зв with a trailing space") << "зв " << "";
    QTest::newRow("10") << "10" << "десять";
    QTest::newRow("10.0") << "10.0" << "";
    QTest::newRow("010") << "010" << "";
    QTest::newRow("10,5") << "10,5" << "";
    QTest::newRow("зарах.") << "зарах." << "зараховано";
    QTest::newRow("ЗАРАХ.") << "ЗАРАХ." << "зараховано";
    QTest::newRow("зарахов") << "зарахов" << "";
    QTest::newRow("на") << "на" << "не атестован";
    QTest::newRow("НА") << "НА" << "не атестован";
    QTest::newRow("п'ять") << "5" << "п'ять";
    QTest::newRow("empty") << "" << "";
}

void TestData::markWordLookup()
{
    QFETCH(QString, key);
    QTEST(Vocabulary().markWord(key), "expected");
}

void TestData::genderEnding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("female");
    QTest::addColumn<QString>("expected");
    QTest::newRow("звільнен, female") << "звільнен" << true << "звільнена";
    QTest::newRow("звільнен, male") << "звільнен" << false << "звільнений";
    QTest::newRow("не атестован, female") << "не атестован" << true << "не атестована";
    QTest::newRow("не атестован, male") << "не атестован" << false << "не атестований";
    QTest::newRow("other case is not a stem") << "Звільнен" << true << "Звільнен";
    QTest::newRow("other word") << "десять" << true << "десять";
}

void TestData::genderEnding()
{
    QFETCH(QString, text);
    QFETCH(bool, female);
    QTEST(Vocabulary::withGenderEnding(text, female), "expected");
}

void TestData::vocabularyTables()
{
    const Vocabulary v;
    QCOMPARE(v.MarkWords().size(), 21);
    QCOMPARE(v.MarkWords().first(), QStringLiteral("1=один"));
    QCOMPARE(v.MarkWords().at(12), QStringLiteral("на=не атестован"));
    QCOMPARE(v.MarkWords().last(), QStringLiteral("звільн.=звільнен"));
    QCOMPARE(v.MonthNames().size(), 13);
    QCOMPARE(v.monthName(0), QStringLiteral(" "));
    QCOMPARE(v.monthName(1), QStringLiteral("січня"));
    QCOMPARE(v.monthName(3), QStringLiteral("березня"));
    QCOMPARE(v.monthName(12), QStringLiteral("грудня"));
}

void TestData::splitFio_data()
{
    QTest::addColumn<QString>("fio");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::newRow("three words") << "Перше-Друге Третє Четверте" << "Перше-Друге" << "Третє Четверте";
    QTest::newRow("underscore in surname") << "Перше_Друге Третє" << "Перше Друге" << "Третє";
    QTest::newRow("no space") << "Перше_Друге" << "Перше Друге" << "";
    QTest::newRow("underscore after the surname stays") << "Перше Друге_Третє" << "Перше" << "Друге_Третє";
    QTest::newRow("empty") << "" << "" << "";
}

void TestData::splitFio()
{
    QFETCH(QString, fio);
    const FioLines lines = ::splitFio(fio);
    QTEST(lines.line1, "line1");
    QTEST(lines.line2, "line2");
}

void TestData::gender_data()
{
    QTest::addColumn<QString>("gender");
    QTest::addColumn<bool>("female");
    QTest::newRow("ж") << "ж" << true;
    QTest::newRow("Ж") << "Ж" << true;
    QTest::newRow("ч") << "ч" << false;
    QTest::newRow("Latin M") << "M" << false;
    QTest::newRow("empty") << "" << false;
}

void TestData::gender()
{
    QFETCH(QString, gender);
    QFETCH(bool, female);
    QCOMPARE(isFemale(gender), female);
    QCOMPARE(topGenderEnding(isFemale(gender)), female ? QStringLiteral("лась") : QStringLiteral("вся"));
    QCOMPARE(lowerGenderEnding(isFemale(gender)), female ? QStringLiteral("ла") : QStringLiteral("в"));
}

BLANKAR_TEST_MAIN(TestData)
#include "tst_data.moc"
