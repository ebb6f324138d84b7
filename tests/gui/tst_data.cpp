#include "guitest.h"

#include "gui/app/helptexts.h"
#include "gui/app/mainwindow.h"
#include "gui/preview/previewview.h"
#include "core/document/filecrypt.h"
#include "core/document/graduate.h"
#include "core/document/settingsstore.h"
#include "gui/shareddata/shareddatapanels.h"
#include "core/document/vocabulary.h"
#include "core/util/textcodec.h"

#include <QAction>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include "core/document/graduate.h"
#include "core/import/sheetdump.h"
#include "core/import/sheetimport.h"
#include "core/import/spreadsheet.h"
#include "core/document/vocabulary.h"
#include "core/import/workbookformats.h"
#include "core/import/workbookreader.h"

#include <QAction>
#include <QDesktopServices>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace {

// A sheet given cell by cell, counting what the import asks of it.
class ScriptedSheet : public SpreadsheetAccess
{
public:
    bool canStart = true;
    bool canOpen = true;
    int cellReads = 0;
    int quits = 0;

    void set(int row, int column, const QString &text)
    {
        m_cells.insert({row, column}, text);
        m_lastColumn = qMax(m_lastColumn, column);
    }
    bool startSpreadsheet() override { return canStart; }
    bool openWorkbook(const QString &) override { return canOpen; }
    QString cellText(int row, int column) override
    {
        ++cellReads;
        return m_cells.value({row, column});
    }
    bool quitSpreadsheet() override
    {
        ++quits;
        return true;
    }
    int lastUsedColumn() const override { return m_lastColumn; }
    QString errorString() const override { return QStringLiteral("Файл зайнятий іншою програмою."); }

private:
    QHash<QPair<int, int>, QString> m_cells;
    int m_lastColumn = 0;
};

// Two subjects, one attestation subject and `graduates` graduates in rows 3 on.
void fillScripted(ScriptedSheet &sheet, int graduates)
{
    const QStringList header = {"Математика", "Фізика", "*", "ДКА", "*"};
    for (int i = 0; i < header.size(); ++i)
        sheet.set(2, 6 + i, header.at(i));
    for (int g = 0; g < graduates; ++g) {
        const int row = 3 + g;
        sheet.set(row, 1, QString::number(100 + g));
        sheet.set(row, 2, QStringLiteral("Учень %1").arg(g + 1));
        sheet.set(row, 6, QStringLiteral("10"));
        sheet.set(row, 7, QStringLiteral("11"));
        sheet.set(row, 9, QStringLiteral("12"));
    }
}

SheetImport::Result importFixture(const QString &name)
{
    WorkbookReader reader;
    SheetImport sheetImport;
    return sheetImport.run(reader, testDataPath(name));
}

QByteArray fileContents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Receives what the program hands to the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls << url; }
};

// Closes every pop-up menu as soon as it shows, noting which it was.
class PopupCloser : public QObject
{
public:
    QStringList shown;
    PopupCloser()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
                shown << menu->objectName();
                menu->close();
            }
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace

class TestData : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearDataDir();
        MessageBox::clearShown();
    }
    void initTestCase();
    void markWordLookup_data();
    void markWordLookup();
    void genderEnding_data();
    void genderEnding();
    void vocabularyTables();
    void splitFullName_data();
    void splitFullName();
    void gender_data();
    void gender();

    void confirmSchoolLines_data();
    void confirmSchoolLines();
    void cancelKeepsWhatTakesEffectAtOnce();
    void backPanelTogglesWithoutChangingValues();

    void storeValues_data();
    void storeValues();
    void storeFonts();
    void firstStartAndRestart();
    void damagedStoreIsKeptAside_data();
    void damagedStoreIsKeptAside();
    void oldStoreIsMigrated();
    void encryptedStoreHidesItsValues();

    void backDataRoundTrip_data();
    void backDataRoundTrip();
    void backDataFromAnOldInstallation();
    void backDataReplacesAnEarlierSet();
    void backDataCommandsFollowTheSide();
    void backDataUnwritable();
    // Workbook reader
    void readerActiveSheet_data();
    void readerActiveSheet();
    void readerCellText_data();
    void readerCellText();
    void readerLongStringTable();
    void readerNumberFormats_data();
    void readerNumberFormats();
    void readerBrokenFiles_data();
    void readerBrokenFiles();
    void readerMutatedFilesEndWithAMessage_data();
    void readerMutatedFilesEndWithAMessage();

    // Import
    void importMainSheet_data();
    void importMainSheet();
    void importShapes_data();
    void importShapes();
    void importHeaderWithoutEnd_data();
    void importHeaderWithoutEnd();
    void importReadsEachCellOnce();
    void importStops();
    void importCannotStartOrOpen();
    void importTemplate();
    void dumpSheetCommand();

    // Import in the main window
    void windowImport();
    void windowImportFromDropAndCommandLine();
    void windowImportFailureKeepsList_data();
    void windowImportFailureKeepsList();
    void windowManyMarksMenu_data();
    void windowManyMarksMenu();
    void windowStopBeforeReading();
    void windowOpenTemplate();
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
    QCOMPARE(v.markWords().size(), 21);
    QCOMPARE(v.markWords().first(), QStringLiteral("1=один"));
    QCOMPARE(v.markWords().at(12), QStringLiteral("на=не атестован"));
    QCOMPARE(v.markWords().last(), QStringLiteral("звільн.=звільнен"));
    QCOMPARE(v.monthNames().size(), 13);
    QCOMPARE(v.monthName(0), QStringLiteral(" "));
    QCOMPARE(v.monthName(1), QStringLiteral("січня"));
    QCOMPARE(v.monthName(3), QStringLiteral("березня"));
    QCOMPARE(v.monthName(12), QStringLiteral("грудня"));
}

void TestData::splitFullName_data()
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

void TestData::splitFullName()
{
    QFETCH(QString, fio);
    const NameLines lines = ::splitFullName(fio);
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

namespace {
QStringList dataDirFiles()
{
    return QDir(Paths::dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void readStore(const QString &text, GroupData &shared, FieldFonts &fonts, StoreOptions &options)
{
    IniFile ini;
    ini.parse(text);
    SettingsStore::read(ini, SettingsStore::Scope::Full, shared, fonts, options);
}
} // namespace

void TestData::storeValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("school with quotes") << "School1=ВПУ ^Лідер^" << "School1" << "ВПУ \"Лідер\"";
    QTest::newRow("profession in quotes") << "Profession1=\"Кухар\"" << "Profession1" << "Кухар";
    QTest::newRow("profession with leading blanks") << "Profession2=   Кондитер" << "Profession2" << "Кондитер";
    QTest::newRow("director") << "edDirector=Коваль О. П." << "edDirector" << "Коваль О. П.";
}

void TestData::storeValues()
{
    QFETCH(QString, stored);
    QFETCH(QString, key);
    QFETCH(QString, value);
    GroupData shared;
    FieldFonts fonts;
    StoreOptions options;
    readStore(QStringLiteral("[CommonData]\n") + stored, shared, fonts, options);
    const QMap<QString, QString> read = {{"School1", shared.schoolLine1},
                                         {"Profession1", shared.professionLine1},
                                         {"Profession2", shared.professionLine2},
                                         {"edDirector", shared.director}};
    QCOMPARE(read.value(key), value);

    // What is read back is written the same way again.
    IniFile out;
    SettingsStore::write(out, shared, fonts, options);
    GroupData again;
    FieldFonts fonts2;
    StoreOptions options2;
    readStore(out.toText(), again, fonts2, options2);
    QCOMPARE(again.schoolLine1, shared.schoolLine1);
    QCOMPARE(again.professionLine1, shared.professionLine1);
    QCOMPARE(again.director, shared.director);
}

void TestData::storeFonts()
{
    // Seven memo lines, the second empty: seven keys written, the non-empty ones among the first five read.
    GroupData shared;
    shared.qualificationLines = {"Кухар", "", "3", "4", "5", "6", "7"};
    shared.schoolLine1 = QStringLiteral("ліцеї \"Мрія\" ^");
    FieldFonts fonts;
    StoreOptions options;
    options.LastFileName = QStringLiteral("/home/u/Canon.blf");
    options.AutoNext = false;
    options.attestationAfterSubjects = true;
    IniFile out;
    SettingsStore::write(out, shared, fonts, options);
    QCOMPARE(out.rawValue("CommonData", "mmQual7"), QStringLiteral("7"));
    QCOMPARE(out.rawValue("CommonData", "mmQual2"), QString(""));
    QVERIFY(!out.rawValue("CommonData", "mmQual2").isNull());
    QCOMPARE(out.rawValue("CommonData", "School1"), QStringLiteral("ліцеї ^Мрія^ ^"));
    QCOMPARE(out.rawValue("FontFIO", "Italic"), QStringLiteral("1"));
    QCOMPARE(out.rawValue("Settings", "AutoNext"), QStringLiteral("0"));

    GroupData back;
    StoreOptions backOptions;
    FieldFonts backFonts;
    readStore(out.toText(), back, backFonts, backOptions);
    QCOMPARE(back.qualificationLines, QStringList({"Кухар", "3", "4", "5"}));
    QCOMPARE(back.schoolLine1, QStringLiteral("ліцеї \"Мрія\" \""));
    QCOMPARE(backOptions.LastFileName, options.LastFileName);
    QVERIFY(!backOptions.AutoNext);
    QVERIFY(backOptions.AutoCheckUpdate);
    QVERIFY(backOptions.attestationAfterSubjects);

    // A font section with only a name keeps the size and styles of its role; a section with a
    // size but no styles is bold with the role's italic; a missing section gets the whole role.
    FieldFonts partial;
    readStore("[FontFIO]\nName=DejaVu Serif\n[FontSchool]\nSize=9\n[FontSubjMark]\nBold=0\nItalic=0\n",
              back, partial, backOptions);
    QCOMPARE(partial.font(RoleFullName).family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(partial.font(RoleFullName).pointSize(), 13);
    QVERIFY(partial.font(RoleFullName).bold() && partial.font(RoleFullName).italic());
    QCOMPARE(partial.font(RoleSchool).pointSize(), 9);
    QVERIFY(partial.font(RoleSchool).bold() && !partial.font(RoleSchool).italic());
    QVERIFY(!partial.font(RoleSubjectMark).bold() && !partial.font(RoleSubjectMark).italic());
    QCOMPARE(partial.font(RoleBackSide), FieldFonts().font(RoleBackSide));
}

void TestData::firstStartAndRestart()
{
    clearDataDir();
    QFont bigName;
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(dataDirFiles(), QStringList());
        QCOMPARE(w.model().groupData.studyStart, QDate::currentDate());
        QVERIFY(w.findChild<QCheckBox *>("cbAutoNext")->isChecked());
        QVERIFY(w.findChild<QCheckBox *>("cbAutoCheckUpdate")->isChecked());
        QVERIFY(!w.action("mDpaAfterSubjects")->isChecked());

        SharedDataPanel *panel = w.sharedDataPanel();
        w.action("acSharedData")->trigger();
        panel->dtpBeginDate->setDate(QDate(2021, 9, 1));
        panel->edSchool1->setText(QStringLiteral("Вищому професійному училищі \"Лідер\""));
        panel->edSchool2->setText(QStringLiteral("м. Києва"));
        panel->edProfession1->setText(QStringLiteral("Кухар; кондитер"));
        w.backSharedDataPanel()->mmQualification->setPlainText(QStringLiteral("Кухар 4 розряду\n\nкондитер"));
        w.backSharedDataPanel()->edGolova->setText(QStringLiteral("Бондар І. В."));
        QTest::mouseClick(panel->btnOK, Qt::LeftButton);
        QCOMPARE(dataDirFiles(), QStringList({"common.dat"}));

        bigName = w.model().fonts.font(RoleFullName);
        bigName.setPointSize(16);
        w.model().fonts.setFont(RoleFullName, bigName);
        w.findChild<QCheckBox *>("cbAutoNext")->setChecked(false);
        w.action("mDpaAfterSubjects")->trigger();
        w.setLastFileName(QStringLiteral("/nowhere/Canon.blf"));
        QVERIFY(w.close());
    }
    QCOMPARE(dataDirFiles(), QStringList({"common.dat"}));

    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    const GroupData &s = again.model().groupData;
    QCOMPARE(s.studyStart, QDate(2021, 9, 1));
    QCOMPARE(s.schoolLine1, QStringLiteral("Вищому професійному училищі \"Лідер\""));
    QCOMPARE(again.sharedDataPanel()->edSchool2->text(), QStringLiteral("м. Києва"));
    QCOMPARE(s.professionLine1, QStringLiteral("Кухар; кондитер"));
    QCOMPARE(again.sharedDataPanel()->edProfession1->text(), QStringLiteral("Кухар; кондитер"));
    QCOMPARE(s.qualificationLines, QStringList({"Кухар 4 розряду", "кондитер"}));
    QCOMPARE(again.backSharedDataPanel()->edGolova->text(), QStringLiteral("Бондар І. В."));
    QCOMPARE(again.model().fonts.font(RoleFullName).pointSize(), 16);
    QVERIFY(!again.findChild<QCheckBox *>("cbAutoNext")->isChecked());
    QVERIFY(again.action("mDpaAfterSubjects")->isChecked());
    QCOMPARE(again.lastFileName(), QStringLiteral("/nowhere/Canon.blf"));
}

void TestData::damagedStoreIsKeptAside_data()
{
    QTest::addColumn<bool>("tamper");
    QTest::newRow("one byte changed") << true;
    QTest::newRow("not a store at all") << false;
}

void TestData::damagedStoreIsKeptAside()
{
    QFETCH(bool, tamper);
    clearDataDir();
    GroupData shared;
    shared.schoolLine1 = QStringLiteral("училищі");
    FieldFonts fonts;
    QVERIFY(SettingsStore::save(shared, fonts, StoreOptions()));
    QFile f(SettingsStore::storePath());
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    if (tamper)
        bytes[bytes.size() - 3] = char(bytes.at(bytes.size() - 3) ^ 0x20);
    else
        bytes = "[CommonData]\r\nSchool1=plain text\r\n";
    f.seek(0);
    f.resize(0);
    f.write(bytes);
    f.close();

    GroupData loaded;
    StoreOptions options;
    const auto result = SettingsStore::load(SettingsStore::Scope::Full, loaded, fonts, options, {});
    QVERIFY(result.damaged);
    QCOMPARE(loaded.schoolLine1, QString());
    QCOMPARE(loaded.issueDate, QDate::currentDate());
    QCOMPARE(dataDirFiles(), QStringList({"common.dat", "common.dat.bad"}));
    QFile bad(SettingsStore::damagedCopyPath());
    QVERIFY(bad.open(QIODevice::ReadOnly));
    QCOMPARE(bad.readAll(), bytes);
}

void TestData::oldStoreIsMigrated()
{
    clearDataDir();
    QTemporaryDir oldInstall;
    const QString plain = oldInstall.filePath("plain.ini");
    const QString old = oldInstall.filePath("common.dat");
    QFile p(plain);
    QVERIFY(p.open(QIODevice::WriteOnly));
    p.write("[CommonData]\r\nSchool1=\xF3\xF7\xE8\xEB\xE8\xF9\xB3\r\n[Settings]\r\nAutoNext=0\r\n");
    p.close();
    QVERIFY(encryptFile(plain, old, StoreKey::fromText(StoreKeyText)));

    GroupData shared;
    FieldFonts fonts;
    StoreOptions options;
    const auto result = SettingsStore::load(SettingsStore::Scope::Full, shared, fonts, options,
                                            {oldInstall.filePath("absent/common.dat"), old});
    QCOMPARE(result.migratedFrom, old);
    QCOMPARE(shared.schoolLine1, QStringLiteral("училищі"));
    QVERIFY(!options.AutoNext);
    QCOMPARE(dataDirFiles(), QStringList({"common.dat"}));
    QVERIFY(QFile::exists(old));
}

void TestData::encryptedStoreHidesItsValues()
{
    clearDataDir();
    GroupData shared;
    shared.schoolLine1 = QStringLiteral("Secret School Name");
    shared.director = QStringLiteral("Директор Таємний");
    FieldFonts fonts;
    QVERIFY(SettingsStore::save(shared, fonts, StoreOptions()));
    QFile f(SettingsStore::storePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(!bytes.contains("Secret School Name"));
    QVERIFY(!bytes.contains("CommonData"));
    QVERIFY(!bytes.contains(QStringLiteral("Таємний").toUtf8()));
    QVERIFY(!bytes.contains(TextCodec::toCp1251(QStringLiteral("Таємний"))));
    QCOMPARE(StoreKey::fromText(StoreKeyText).Word1, quint16(0x3C5B));
    QCOMPARE(StoreKey::fromText(StoreKeyText).Word2, quint16(0x91D4));
    QCOMPARE(StoreKey::fromText(StoreKeyText).Word3, quint16(0x2B0E));
}

void TestData::backDataRoundTrip_data()
{
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<int>("keysWritten");
    QTest::addColumn<QStringList>("reopened");
    QTest::newRow("three lines") << QStringList({"Кухар", "4 розряду", "кондитер"}) << 3
                                 << QStringList({"Кухар", "4 розряду", "кондитер", "", ""});
    QTest::newRow("seven lines") << QStringList({"1", "2", "3", "", "5", "6", "7"}) << 7
                                 << QStringList({"1", "2", "3", "", "5"});
}

void TestData::backDataRoundTrip()
{
    QFETCH(QStringList, memo);
    QFETCH(int, keysWritten);
    QFETCH(QStringList, reopened);
    QTemporaryDir dir;
    MainWindow w;
    w.show();
    w.action("acSideSwitch")->trigger();
    BackSharedDataPanel *back = w.backSharedDataPanel();
    back->setQualificationLines(memo);
    back->edGolova->setText(QStringLiteral("Бондар І. В."));
    back->edDirector->setText(QStringLiteral("Коваль О. П."));

    FileDialog::setNextFileName(dir.filePath("group31"));
    w.action("acSaveBackData")->trigger();
    QCOMPARE(FileDialog::lastFilter(), QStringLiteral("Файли даних задньої сторінки (*.bdf)|*.bdf"));
    const QString saved = dir.filePath("group31.bdf");
    IniFile file;
    QVERIFY(file.load(saved));
    QVERIFY(file.hasKey("mmQualification", QStringLiteral("Line%1").arg(keysWritten)));
    QVERIFY(!file.hasKey("mmQualification", QStringLiteral("Line%1").arg(keysWritten + 1)));

    back->setQualificationLines({"інше"});
    back->edGolova->clear();
    back->edDirector->clear();
    QSignalSpy redraws(w.preview(), &PreviewView::redrawn);
    FileDialog::setNextFileName(saved);
    w.action("acOpenBackData")->trigger();
    QCOMPARE(back->qualificationLines(), reopened);
    QCOMPARE(w.model().groupData.qualificationLines, reopened);
    QCOMPARE(w.model().groupData.commissionHead, QStringLiteral("Бондар І. В."));
    QCOMPARE(back->edDirector->text(), QStringLiteral("Коваль О. П."));
    QVERIFY(redraws.count() >= 1);
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestData::backDataFromAnOldInstallation()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.bdf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written by an existing Windows installation: Windows-1251, CRLF, and no "Fields" section.
    f.write(TextCodec::toCp1251(QStringLiteral("[mmQualification]\r\nLine1=Оператор комп'ютерного набору\r\n"
                                               "Line2=II категорії\r\n")));
    f.close();
    MainWindow w;
    w.show();
    w.action("acSideSwitch")->trigger();
    w.backSharedDataPanel()->edGolova->setText(QStringLiteral("стара назва"));
    FileDialog::setNextFileName(path);
    w.action("acOpenBackData")->trigger();
    QCOMPARE(w.backSharedDataPanel()->qualificationLines(),
             QStringList({"Оператор комп'ютерного набору", "II категорії", "", "", ""}));
    QCOMPARE(w.backSharedDataPanel()->edGolova->text(), QString());
    QCOMPARE(w.model().groupData.commissionHead, QString());
}

void TestData::backDataReplacesAnEarlierSet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("group.bdf");
    MainWindow w;
    w.show();
    w.action("acSideSwitch")->trigger();
    BackSharedDataPanel *back = w.backSharedDataPanel();
    back->setQualificationLines({"A1", "A2", "A3", "A4", "A5"});
    FileDialog::setNextFileName(path);
    w.action("acSaveBackData")->trigger();
    back->setQualificationLines({"B1", "B2"});
    FileDialog::setNextFileName(path);
    w.action("acSaveBackData")->trigger();
    FileDialog::setNextFileName(path);
    w.action("acOpenBackData")->trigger();
    // Nothing of the earlier group's qualification comes back.
    QCOMPARE(back->qualificationLines(), QStringList({"B1", "B2", "", "", ""}));
}

void TestData::backDataCommandsFollowTheSide()
{
    MainWindow w;
    QVERIFY(!w.action("acOpenBackData")->isEnabled());
    QVERIFY(!w.action("acSaveBackData")->isEnabled());
    w.action("acSideSwitch")->trigger();
    QVERIFY(w.action("acOpenBackData")->isEnabled());
    QVERIFY(w.action("acSaveBackData")->isEnabled());
    w.action("acSideSwitch")->trigger();
    QVERIFY(!w.action("acOpenBackData")->isEnabled());
    // Cancelling the dialog changes nothing.
    w.action("acSideSwitch")->trigger();
    w.backSharedDataPanel()->edDirector->setText(QStringLiteral("Коваль"));
    w.action("acOpenBackData")->trigger();
    QCOMPARE(w.backSharedDataPanel()->edDirector->text(), QStringLiteral("Коваль"));
}

void TestData::backDataUnwritable()
{
    QTemporaryDir dir;
    MainWindow w;
    w.show();
    w.action("acSideSwitch")->trigger();
    FileDialog::setNextFileName(dir.filePath("no/such/folder/x.bdf"));
    w.action("acSaveBackData")->trigger();
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MessageBox::Error);
    QVERIFY(MessageBox::shown().first().text.startsWith(QStringLiteral("Не вдалося зберегти файл")));
}

void TestData::confirmSchoolLines_data()
{
    QTest::addColumn<QString>("school1");
    QTest::addColumn<QString>("school2");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("both empty") << "" << "" << true;
    QTest::newRow("only the second") << "" << "училищі №5" << true;
    QTest::newRow("two lines") << "Вищому професійному" << "училищі №5" << true;
    QTest::newRow("identical") << "училищі №5" << "училищі №5" << false;
    QTest::newRow("differ in case only") << "училищі №5" << "Училищі №5" << true;
    QTest::newRow("differ by a trailing space") << "училищі №5" << "училищі №5 " << true;
}

void TestData::confirmSchoolLines()
{
    QFETCH(QString, school1);
    QFETCH(QString, school2);
    QFETCH(bool, accepted);
    MainWindow w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    MessageBox::clearShown();
    w.action(QStringLiteral("acSharedData"))->trigger();
    SharedDataPanel *panel = w.sharedDataPanel();
    QVERIFY(panel->isVisible());
    panel->edSchool1->setText(school1);
    panel->edSchool2->setText(school2);
    panel->edProfession1->setText(QStringLiteral("Кухар"));
    QTest::mouseClick(panel->btnOK, Qt::LeftButton);

    QCOMPARE(panel->isVisible(), !accepted);
    QCOMPARE(w.action(QStringLiteral("acSharedData"))->isChecked(), !accepted);
    QCOMPARE(w.model().groupData.schoolLine1, accepted ? school1 : QString());
    QCOMPARE(w.model().groupData.schoolLine2, accepted ? school2 : QString());
    QCOMPARE(w.model().groupData.professionLine1, accepted ? QStringLiteral("Кухар") : QString());
    if (accepted) {
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(w.helpText(), HelpTexts::HelpStart().constFirst() + QStringLiteral("\r\r"));
    } else {
        QCOMPARE(MessageBox::shown().size(), 1);
        QCOMPARE(MessageBox::shown().first().text,
                 QStringLiteral("Два рядки назви навчального закладу НЕ повинні дублюватися!\r"
                                "Вони потрібні для розділення назви на дві частини"));
        QVERIFY(panel->edSchool1->hasFocus());
    }
}

void TestData::cancelKeepsWhatTakesEffectAtOnce()
{
    MainWindow w;
    w.show();
    w.model().groupData.professionLine1 = QStringLiteral("Кухар");
    w.setSharedFields();
    w.action(QStringLiteral("acSharedData"))->trigger();
    SharedDataPanel *panel = w.sharedDataPanel();
    const QDate begin(2014, 3, 5);
    panel->dtpBeginDate->setDate(begin);
    panel->edProfession1->setText(QStringLiteral("Кондитер"));
    w.backSharedDataPanel()->edDirector->setText(QStringLiteral("Коваль О. П."));
    QTest::mouseClick(panel->btnCancel, Qt::LeftButton);

    QVERIFY(!panel->isVisible());
    QVERIFY(!w.action(QStringLiteral("acSharedData"))->isChecked());
    QCOMPARE(w.model().groupData.studyStart, begin);
    QCOMPARE(w.model().groupData.director, QStringLiteral("Коваль О. П."));
    QCOMPARE(w.model().groupData.professionLine1, QStringLiteral("Кухар"));
    QCOMPARE(panel->edProfession1->text(), QStringLiteral("Кондитер"));
}

void TestData::backPanelTogglesWithoutChangingValues()
{
    MainWindow w;
    w.show();
    w.model().groupData.qualificationLines = {QStringLiteral("Кухар"), QString(), QStringLiteral("3 розряду")};
    w.model().groupData.commissionHead = QStringLiteral("Петренко П. П.");
    w.setSharedFields();
    const GroupData before = w.model().groupData;
    w.action(QStringLiteral("acSharedData"))->trigger();
    BackSharedDataPanel *back = w.backSharedDataPanel();
    QVERIFY(!back->isVisible());
    QTest::mouseClick(w.sharedDataPanel()->btnBackSharedData, Qt::LeftButton);
    QVERIFY(back->isVisible());
    QCOMPARE(back->y() + back->height(), w.sharedDataPanel()->y() + w.sharedDataPanel()->height());
    QTest::mouseClick(w.sharedDataPanel()->btnBackSharedData, Qt::LeftButton);
    QVERIFY(!back->isVisible());
    QCOMPARE(w.model().groupData.qualificationLines, before.qualificationLines);
    QCOMPARE(w.model().groupData.commissionHead, before.commissionHead);
    QCOMPARE(back->qualificationLines(), before.qualificationLines);
}

void TestData::initTestCase()
{
    // Cell texts follow the user's locale: the sheets' users are Ukrainian.
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
}

// ---------------------------------------------------------------------------
// Workbook reader

void TestData::readerActiveSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("firstSubject");
    // In every file the first sheet has "*" in F2: reading it would show.
    QTest::newRow("xlsx, LibreOffice") << "graduates.xlsx"
                                       << "Українська мова";
    QTest::newRow("xls, LibreOffice") << "graduates.xls"
                                      << "Українська мова";
    QTest::newRow("ods, LibreOffice") << "graduates.ods"
                                      << "Українська мова";
    QTest::newRow("xlsx, openpyxl") << "openpyxl_active.xlsx"
                                    << "Математика";
    QTest::newRow("xls, xlwt") << "xlwt_active.xls"
                               << "Математика";
}

void TestData::readerActiveSheet()
{
    QFETCH(QString, file);
    WorkbookReader reader;
    QVERIFY2(reader.openWorkbook(testDataPath(file)), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetName(), QStringLiteral("Відомість"));
    QTEST(reader.cellText(2, 6), "firstSubject");
}

void TestData::readerCellText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    struct Probe
    {
        const char *what;
        int row;
        int column;
        QString expected;
    };
    const Probe probes[] = {
        {"number", 3, 6, "10"},
        {"decimal", 3, 7, "10,5"},
        {"number that lost its leading zero", 3, 5, "12345"},
        {"text keeps its leading zero", 4, 5, "012346"},
        {"formula, number result", 3, 9, "12"},
        {"formula, text result", 4, 8, "зарах."},
        {"formula, error result", 5, 6, "0"},
        {"formula, empty text result", 10, 10, ""},
        {"formula, boolean result", 10, 4, "True"},
        {"date", 4, 11, "30.06.2024"},
        {"date and time", 10, 8, "30.06.2024 10:15"},
        {"time", 10, 7, "12:30"},
        {"spaces only", 4, 6, "   "},
        {"spaces around text", 10, 12, " пробіли навколо "},
        {"several spaces inside", 10, 3, "a   b"},
        {"tab", 10, 1, "a\tb"},
        {"two lines", 10, 2, "рядок1\nрядок2"},
        {"rich text", 4, 2, "Коваль Марія Петрівна"},
        {"Cyrillic", 3, 2, "Іваненко Петро Олексійович"},
        {"0.1 + 0.2 as the sheet shows it", 10, 5, "0,3"},
        {"no group separator", 10, 6, "1234567,891"},
        {"negative", 10, 9, "-5"},
        {"percentage is its value", 10, 11, "0,25"},
        {"fraction", 11, 1, "0,1"},
        {"15 significant digits", 11, 2, "123456789012346000"},
        {"empty cell", 4, 12, ""},
        {"beyond the sheet", 200, 200, ""},
    };
    for (const char *file : {"graduates.xlsx", "graduates.xls", "graduates.ods"}) {
        for (const Probe &p : probes)
            QTest::addRow("%s: %s", file, p.what) << file << p.row << p.column << p.expected;
    }
    QTest::newRow("openpyxl: inline string")
        << "openpyxl_active.xlsx" << 3 << 2 << "Шевченко Тарас Григорович";
    QTest::newRow("openpyxl: date in the 1904 system") << "openpyxl_active.xlsx" << 3 << 9 << "30.06.2024";
    QTest::newRow("openpyxl: decimal") << "openpyxl_active.xlsx" << 3 << 7 << "10,25";
    QTest::newRow("openpyxl: text with leading zeros") << "openpyxl_active.xlsx" << 4 << 5 << "00077";
    QTest::newRow("xlwt: date") << "xlwt_active.xls" << 3 << 9 << "28.06.2024";
    QTest::newRow("xlwt: decimal") << "xlwt_active.xls" << 3 << 7 << "7,5";
    QTest::newRow("xlwt: number") << "xlwt_active.xls" << 3 << 5 << "10001";
}

void TestData::readerCellText()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(int, column);
    WorkbookReader reader;
    QVERIFY2(reader.openWorkbook(testDataPath(file)), qPrintable(reader.errorString()));
    QTEST(reader.cellText(row, column), "expected");
}

void TestData::readerLongStringTable()
{
    // The generator's filler: one-byte and two-byte strings alternate, so the
    // string table's record boundaries fall inside both kinds.
    QStringList expected;
    for (int i = 0; i < 1500; ++i) {
        if (i % 3 == 0)
            expected << QStringLiteral("Latin filler %1 %2").arg(i).arg(QString(i % 37, QLatin1Char('x')));
        else
            expected << QStringLiteral("Рядок %1 %2").arg(i).arg(QString(i % 41, QChar(u'ж')));
    }
    WorkbookReader reader;
    QVERIFY2(reader.openWorkbook(testDataPath("xlwt_active.xls")), qPrintable(reader.errorString()));
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(reader.cellText(21 + i, 26), expected.at(i));
    QCOMPARE(reader.lastUsedColumn(), 26);
}

void TestData::readerNumberFormats_data()
{
    using WorkbookFormats::NumberKind;
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("kind");
    QTest::newRow("General") << "General" << int(NumberKind::Number);
    QTest::newRow("decimals") << "0.00" << int(NumberKind::Number);
    QTest::newRow("percent") << "0%" << int(NumberKind::Number);
    QTest::newRow("scientific") << "0.00E+00" << int(NumberKind::Number);
    QTest::newRow("quoted letters") << "0\" днів\"" << int(NumberKind::Number);
    QTest::newRow("escaped letter") << "0\\m" << int(NumberKind::Number);
    QTest::newRow("colour") << "[Red]0.0" << int(NumberKind::Number);
    QTest::newRow("date") << "DD.MM.YYYY" << int(NumberKind::Date);
    QTest::newRow("month name") << "mmmm yyyy" << int(NumberKind::Date);
    QTest::newRow("locale prefix") << "[$-422]dd mmmm yyyy" << int(NumberKind::Date);
    QTest::newRow("minutes after hours") << "h:mm" << int(NumberKind::Time);
    QTest::newRow("minutes before seconds") << "mm:ss" << int(NumberKind::Time);
    QTest::newRow("elapsed hours") << "[h]:mm" << int(NumberKind::Time);
    QTest::newRow("AM/PM") << "h AM/PM" << int(NumberKind::Time);
    QTest::newRow("date and time") << "dd.mm.yyyy hh:mm" << int(NumberKind::DateTime);
}

void TestData::readerNumberFormats()
{
    QFETCH(QString, code);
    QTEST(int(WorkbookFormats::formatCodeKind(code)), "kind");
}

void TestData::readerBrokenFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("truncated zip") << "truncated.xlsx"
                                   << "пошкоджений або неповний";
    QTest::newRow("zip that is not a workbook") << "not_a_workbook.xlsx"
                                                << "не книга Excel чи OpenDocument";
    QTest::newRow("text named .xls") << "not_a_workbook.xls"
                                     << "формат файлу невідомий";
    QTest::newRow("truncated xls") << "truncated.xls"
                                   << "пошкоджена";
    QTest::newRow("sheet beyond the stream") << "damaged_sheet_offset.xls"
                                             << "поза межами файлу";
    QTest::newRow("string table cut short") << "damaged_sst.xls"
                                            << "таблицю рядків обірвано";
    QTest::newRow("password") << "encrypted.xls"
                              << "захищена паролем";
    QTest::newRow("missing") << "no such file.xlsx"
                             << "не знайдено";
}

void TestData::readerBrokenFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    WorkbookReader reader;
    QVERIFY(!reader.openWorkbook(testDataPath(file)));
    QVERIFY2(reader.errorString().contains(reason), qPrintable(reader.errorString()));
    QCOMPARE(reader.lastUsedColumn(), 0);
}

void TestData::readerMutatedFilesEndWithAMessage_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << "graduates.xls";
    QTest::newRow("xls with a long string table") << "xlwt_active.xls";
    QTest::newRow("xlsx") << "graduates.xlsx";
    QTest::newRow("ods") << "graduates.ods";
}

void TestData::readerMutatedFilesEndWithAMessage()
{
    // Damage of any kind ends in a sheet or in a message: never a crash, a
    // hang or a failure without words.
    QFETCH(QString, file);
    const QByteArray original = fileContents(testDataPath(file));
    QVERIFY(!original.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mutated.") + QFileInfo(file).suffix());
    QRandomGenerator random(2024);
    int failures = 0;
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = original;
        if (round % 10 == 9) {
            bytes.truncate(random.bounded(int(bytes.size())));
        } else {
            const int changes = 1 + random.bounded(6);
            for (int i = 0; i < changes; ++i)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        }
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();

        WorkbookReader reader;
        SheetImport sheetImport;
        const SheetImport::Result result = sheetImport.run(reader, path);
        if (result.outcome != SheetImport::Outcome::Imported) {
            ++failures;
            QVERIFY2(!result.message.isEmpty(), qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }
    QVERIFY(failures > 0); // the damage did reach the reader
}

// ---------------------------------------------------------------------------
// Import

void TestData::importMainSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << "graduates.xlsx";
    QTest::newRow("xls") << "graduates.xls";
    QTest::newRow("ods") << "graduates.ods";
}

void TestData::importMainSheet()
{
    QFETCH(QString, file);
    const SheetImport::Result result = importFixture(file);
    QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
    QVERIFY(result.message.isEmpty());
    QVERIFY(!result.sheet.manyMarks);
    // The name row 7 holds comes after the empty name of row 6: not read.
    QCOMPARE(QString::fromUtf8(SheetDump::toJson(result.sheet)),
             QString::fromUtf8(fileContents(testDataPath("graduates.expected.json"))));
}

void TestData::importShapes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("subjects");
    QTest::addColumn<int>("attestation");
    QTest::addColumn<QList<int>>("subjCounts");
    QTest::addColumn<bool>("manyMarks");
    QTest::newRow("no subjects") << "no_subjects.xlsx" << 0 << 1 << QList<int>{0} << false;
    QTest::newRow("empty B3") << "empty_b3.xlsx" << 1 << 1 << QList<int>{} << false;
    QTest::newRow("32 marks") << "marks32.xlsx" << 33 << 0 << QList<int>{32, 32} << false;
    QTest::newRow("33 marks") << "marks33.xlsx" << 33 << 0 << QList<int>{32, 33, 33} << true;
}

void TestData::importShapes()
{
    QFETCH(QString, file);
    QFETCH(int, subjects);
    QFETCH(int, attestation);
    QFETCH(QList<int>, subjCounts);
    const SheetImport::Result result = importFixture(file);
    QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
    QCOMPARE(result.sheet.subjectNames.size(), subjects);
    QCOMPARE(result.sheet.attestationNames.size(), attestation);
    QCOMPARE(result.sheet.graduates.size(), subjCounts.size());
    for (int i = 0; i < subjCounts.size(); ++i) {
        const Graduate &p = result.sheet.graduates.at(i);
        QCOMPARE(p.subjectCount, subjCounts.at(i));
        QCOMPARE(p.marks.size(), subjects);
        QCOMPARE(p.attestationResults.size(), attestation);
    }
    QTEST(result.sheet.manyMarks, "manyMarks");
}

void TestData::importHeaderWithoutEnd_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("says");
    QTest::newRow("16384 subjects, no \"*\"")
        << "header_no_end.xlsx"
        << "після назв предметів немає клітинки \"*\" (перевірено до стовпця XFD)";
    QTest::newRow("attestation without its \"*\"") << "dpa_no_end.xlsx"
                                                   << "немає другої клітинки \"*\"";
}

void TestData::importHeaderWithoutEnd()
{
    QFETCH(QString, file);
    QFETCH(QString, says);
    const SheetImport::Result result = importFixture(file);
    QCOMPARE(result.outcome, SheetImport::Outcome::HeaderUnended);
    QVERIFY2(result.message.contains(says), qPrintable(result.message));
    QVERIFY(result.message.contains(file));
    QVERIFY(result.sheet.graduates.isEmpty());
}

void TestData::importReadsEachCellOnce()
{
    ScriptedSheet sheet;
    fillScripted(sheet, 3);
    SheetImport sheetImport;
    int idles = 0;
    sheetImport.processEvents = [&idles] { ++idles; };
    const SheetImport::Result result = sheetImport.run(sheet, QStringLiteral("/tmp/група.xls"));
    QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
    QCOMPARE(result.sheet.graduates.size(), 3);
    QCOMPARE(result.sheet.graduates.at(2).attestationResults, QStringList{"12"});
    QCOMPARE(result.sheet.rows, (QVector<int>{3, 4, 5}));
    // Header cells with their two "*", the first name, then per graduate the
    // five fixed columns (the next name included), two marks and one result.
    QCOMPARE(sheet.cellReads, 5 + 1 + 3 * (5 + 2 + 1));
    // After opening, after each header name, before the rows, after each row.
    QCOMPARE(idles, 1 + 3 + 1 + 3);
    QCOMPARE(sheet.quits, 1);
}

void TestData::importStops()
{
    {
        ScriptedSheet sheet;
        fillScripted(sheet, 5);
        SheetImport sheetImport;
        sheetImport.stopRequested = [] { return true; };
        const SheetImport::Result result = sheetImport.run(sheet, QStringLiteral("a.xls"));
        QCOMPARE(result.outcome, SheetImport::Outcome::Stopped);
        QCOMPARE(sheet.cellReads, 0);
        QCOMPARE(sheet.quits, 1);
    }
    {
        // Asked after opening and before each row: the third graduate is not read.
        ScriptedSheet sheet;
        fillScripted(sheet, 5);
        SheetImport sheetImport;
        int asked = 0;
        sheetImport.stopRequested = [&asked] { return ++asked == 4; };
        const SheetImport::Result result = sheetImport.run(sheet, QStringLiteral("a.xls"));
        QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
        QCOMPARE(result.sheet.graduates.size(), 2);
        QCOMPARE(sheet.quits, 1);
    }
}

void TestData::importCannotStartOrOpen()
{
    ScriptedSheet notStarting;
    notStarting.canStart = false;
    SheetImport sheetImport;
    QCOMPARE(sheetImport.run(notStarting, QStringLiteral("a.xls")).outcome, SheetImport::Outcome::NotStarted);
    QCOMPARE(notStarting.quits, 1);

    ScriptedSheet notOpening;
    notOpening.canOpen = false;
    const SheetImport::Result result = sheetImport.run(notOpening, QStringLiteral("/home/u/група 31.xls"));
    QCOMPARE(result.outcome, SheetImport::Outcome::NotOpened);
    QVERIFY(result.message.contains(QDir::toNativeSeparators(QStringLiteral("/home/u/група 31.xls"))));
    QVERIFY(result.message.contains(notOpening.errorString()));
    QCOMPARE(notOpening.cellReads, 0);
    QCOMPARE(notOpening.quits, 1);
}

void TestData::importTemplate()
{
    // The shipped template, where the program looks for it, imports as a
    // sheet with example subjects and no graduates.
    const QString path = Paths::findProgramFile(MainWindow::templateFileName());
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    WorkbookReader reader;
    SheetImport sheetImport;
    const SheetImport::Result result = sheetImport.run(reader, path);
    QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
    QVERIFY(result.sheet.subjectNames.size() >= 3);
    QVERIFY(result.sheet.subjectNames.contains(QStringLiteral("Фізична*культура")));
    QCOMPARE(result.sheet.attestationNames.size(), 1);
    QVERIFY(result.sheet.graduates.isEmpty());
    QVERIFY(reader.openWorkbook(path));
    const QStringList headings = {reader.cellText(2, 1), reader.cellText(2, 2), reader.cellText(2, 3),
                                  reader.cellText(2, 4), reader.cellText(2, 5)};
    QVERIFY(!headings.contains(QString()));
}

void TestData::dumpSheetCommand()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the dump must need no display
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("uk_UA.UTF-8"));

    QProcess blankar;
    blankar.setProcessEnvironment(env);
    blankar.start(QStringLiteral(BLANKAR_EXECUTABLE), {"--dump-sheet", testDataPath("graduates.ods")});
    QVERIFY(blankar.waitForFinished(60000));
    QCOMPARE(blankar.exitStatus(), QProcess::NormalExit);
    QCOMPARE(blankar.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(blankar.readAllStandardOutput()),
             QString::fromUtf8(fileContents(testDataPath("graduates.expected.json"))));

    blankar.start(QStringLiteral(BLANKAR_EXECUTABLE), {"--dump-sheet", testDataPath("truncated.xlsx")});
    QVERIFY(blankar.waitForFinished(60000));
    QVERIFY(blankar.exitCode() != 0);
    QVERIFY(blankar.readAllStandardOutput().isEmpty());
    QVERIFY(QString::fromUtf8(blankar.readAllStandardError()).contains(QStringLiteral("truncated.xlsx")));
}

// ---------------------------------------------------------------------------
// Import in the main window

namespace {

std::unique_ptr<MainWindow> shownWindow()
{
    auto w = std::make_unique<MainWindow>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    MessageBox::clearShown();
    return w;
}

QString ribbonPage(const MainWindow &w)
{
    return w.findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->currentWidget()->objectName();
}

QStringList listItems(const MainWindow &w)
{
    QStringList items;
    for (int i = 0; i < w.pupilList()->count(); ++i)
        items << w.pupilList()->item(i)->text();
    return items;
}

} // namespace

void TestData::windowImportFromDropAndCommandLine()
{
    // A file named on the command line is imported once the window has been shown.
    {
        MainWindow w;
        w.openWhenShown(testDataPath("graduates.ods"));
        QCOMPARE(w.importedFileName(), QString());
        w.show();
        QTRY_COMPARE(w.importedFileName(), testDataPath("graduates.ods"));
        QCOMPARE(w.pupilList()->count(), 3);
    }
    // Two sheets dropped at once: only the first is imported.
    auto w = shownWindow();
    QVERIFY(w);
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(testDataPath("no_subjects.xlsx")),
                   QUrl::fromLocalFile(testDataPath("graduates.xlsx"))});
    const QPoint at = w->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &drop);
    QTRY_COMPARE(w->importedFileName(), testDataPath("no_subjects.xlsx"));
    QTest::qWait(50);
    QCOMPARE(listItems(*w), QStringList{"Перший Учень"});
    delete mime;
}

void TestData::windowImport()
{
    auto w = shownWindow();
    QVERIFY(w);
    const QString first = testDataPath("graduates.xlsx");
    FileDialog::setNextFileName(first);
    w->action(QStringLiteral("acImportFromExcel"))->trigger();

    QVERIFY(
        FileDialog::lastFilter().startsWith(QStringLiteral("Файли MS Excel (*.xls; *.xlsx)|*.xls;*.xlsx")));
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
    QCOMPARE(listItems(*w), QStringList({"Іваненко Петро Олексійович", "Коваль Марія Петрівна",
                                         "Сидоренко-Бойко_Анна Іванівна"}));
    QCOMPARE(w->pupilList()->currentRow(), 0);
    QCOMPARE(w->viewState()->currentRow(), 0);
    QCOMPARE(w->model().subjectNames.size(), 4);
    QCOMPARE(w->model().attestationNames.size(), 2);
    QCOMPARE(w->model().graduates.at(1).marks.at(0), QStringLiteral("   "));
    QCOMPARE(w->importedFileName(), first);
    QCOMPARE(w->windowTitle(), MainWindow::windowCaption(QString(), first));
    QVERIFY(w->windowTitle().contains(QStringLiteral("\"graduates\"")));
    QVERIFY(w->action(QStringLiteral("acPrint"))->isEnabled());
    QVERIFY(w->action(QStringLiteral("acSelectPrinter"))->isEnabled());
    QCOMPARE(w->helpText(), HelpTexts::HelpGraduates().join(QStringLiteral("\r\r")) + QStringLiteral("\r\r"));
    QVERIFY(!w->findChild<QFrame *>(QStringLiteral("WaitPanel"))->isVisible());
    QVERIFY(!w->stopRequested());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ribbonPage(*w), QStringLiteral("tshPrint"));

    // A second sheet, this time dropped: it replaces the first completely.
    const QString second = testDataPath("no_subjects.xlsx");
    w->openFile(second);
    QCOMPARE(listItems(*w), QStringList{"Перший Учень"});
    QVERIFY(w->model().subjectNames.isEmpty());
    QCOMPARE(w->model().graduates.size(), 1);
    QVERIFY(w->model().graduates.at(0).marks.isEmpty());
    QCOMPARE(w->importedFileName(), second);
    QVERIFY(w->windowTitle().contains(QStringLiteral("\"no_subjects\"")));

    // A sheet without graduates empties the list; printing stays enabled.
    w->openFile(testDataPath("empty_b3.xlsx"));
    QCOMPARE(w->pupilList()->count(), 0);
    QVERIFY(w->model().graduates.isEmpty());
    QCOMPARE(w->viewState()->currentRow(), -1);
    QVERIFY(w->action(QStringLiteral("acPrint"))->isEnabled());
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestData::windowImportFailureKeepsList_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("truncated zip") << "truncated.xlsx";
    QTest::newRow("damaged xls") << "damaged_sst.xls";
    QTest::newRow("header without \"*\"") << "header_no_end.xlsx";
}

void TestData::windowImportFailureKeepsList()
{
    QFETCH(QString, file);
    auto w = shownWindow();
    QVERIFY(w);
    const QString good = testDataPath("graduates.ods");
    w->ImportWorkbook(good);
    w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(1);
    const QStringList before = listItems(*w);
    QCOMPARE(before.size(), 3);

    w->ImportWorkbook(testDataPath(file));
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MessageBox::Error);
    QVERIFY(MessageBox::shown().first().text.contains(QDir::toNativeSeparators(testDataPath(file))));
    QCOMPARE(listItems(*w), before);
    QCOMPARE(w->model().graduates.size(), 3);
    QCOMPARE(w->model().subjectNames.size(), 4);
    QCOMPARE(w->importedFileName(), good);
    QCOMPARE(w->windowTitle(), MainWindow::windowCaption(QString(), good));
    QVERIFY(!w->findChild<QFrame *>(QStringLiteral("WaitPanel"))->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(ribbonPage(*w), QStringLiteral("tshPrint"));
}

void TestData::windowManyMarksMenu_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("menus");
    QTest::newRow("two graduates with 33 marks: one menu") << "marks33.xlsx" << QStringList{"MainPopupMenu"};
    QTest::newRow("32 marks") << "marks32.xlsx" << QStringList{};
}

void TestData::windowManyMarksMenu()
{
    QFETCH(QString, file);
    auto w = shownWindow();
    QVERIFY(w);
    PopupCloser closer;
    w->ImportWorkbook(testDataPath(file));
    QTEST(closer.shown, "menus");
    // The import went on once the menu closed.
    QCOMPARE(w->pupilList()->currentRow(), 0);
    QCOMPARE(w->importedFileName(), testDataPath(file));
}

void TestData::windowStopBeforeReading()
{
    auto w = shownWindow();
    QVERIFY(w);
    w->ImportWorkbook(testDataPath("graduates.xls"));
    w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(1);

    // "Зупинити" is clicked as soon as the wait panel lets events through.
    auto *stop = w->findChild<QPushButton *>(QStringLiteral("btnStop"));
    QTimer::singleShot(0, stop, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
    w->ImportWorkbook(testDataPath("no_subjects.xlsx"));

    QCOMPARE(w->pupilList()->count(), 3);
    QCOMPARE(w->importedFileName(), testDataPath("graduates.xls"));
    QVERIFY(!w->stopRequested());
    QVERIFY(!w->findChild<QFrame *>(QStringLiteral("WaitPanel"))->isVisible());
    QCOMPARE(ribbonPage(*w), QStringLiteral("tshData")); // a stop leaves the page alone
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestData::windowOpenTemplate()
{
    auto w = shownWindow();
    QVERIFY(w);
    UrlCatcher desktop;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    w->action(QStringLiteral("acOpenTemplate"))->trigger();
    QCOMPARE(desktop.urls.size(), 1);
    const QString opened = desktop.urls.first().toLocalFile();
    QCOMPARE(QFileInfo(opened).fileName(), QStringLiteral("Шаблон вiдомостi.xlt"));
    QVERIFY(!opened.contains(QChar(0x0456))); // both "i" are Latin
    QVERIFY(QFileInfo(opened).isFile());
    QVERIFY(MessageBox::shown().isEmpty());

    // Without the file beside the program the user is told so.
    const QString beside = Paths::programDir() + MainWindow::templateFileName();
    const QString aside = beside + QStringLiteral(".aside");
    QVERIFY(QFile::rename(beside, aside));
    const bool installedElsewhere = QFileInfo::exists(Paths::findProgramFile(MainWindow::templateFileName()));
    if (!installedElsewhere)
        w->action(QStringLiteral("acOpenTemplate"))->trigger();
    QVERIFY(QFile::rename(aside, beside));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (installedElsewhere)
        QSKIP("an installed template is found instead");
    QCOMPARE(desktop.urls.size(), 1);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MessageBox::Error);
    QCOMPARE(MessageBox::shown().first().text, QStringLiteral("Файл шаблону не знайдений!"));
}

BLANKAR_TEST_MAIN(TestData)
#include "tst_data.moc"
