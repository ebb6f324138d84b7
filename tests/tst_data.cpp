#include "testsupport.h"

#include "app/helptexts.h"
#include "app/mainwindow.h"
#include "data/filecrypt.h"
#include "data/pupil.h"
#include "data/settingsstore.h"
#include "data/shareddatapanels.h"
#include "data/vocabulary.h"
#include "util/textcodec.h"

#include <QAction>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

class TestData : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        clearDataDir();
        MessageBox::clearShown();
    }
    void markWordLookup_data();
    void markWordLookup();
    void genderEnding_data();
    void genderEnding();
    void vocabularyTables();
    void splitFio_data();
    void splitFio();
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
    void backDataCommandsFollowTheSide();
    void backDataUnwritable();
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

namespace {
QStringList dataDirFiles()
{
    return QDir(Paths::DataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

void readStore(const QString &text, SharedData &shared, FieldFonts &fonts, StoreOptions &options)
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
    SharedData shared;
    FieldFonts fonts;
    StoreOptions options;
    readStore(QStringLiteral("[CommonData]\n") + stored, shared, fonts, options);
    const QMap<QString, QString> read = {{"School1", shared.SchoolName1},
                                         {"Profession1", shared.Profession1},
                                         {"Profession2", shared.Profession2},
                                         {"edDirector", shared.Director}};
    QCOMPARE(read.value(key), value);

    // What is read back is written the same way again.
    IniFile out;
    SettingsStore::write(out, shared, fonts, options);
    SharedData again;
    FieldFonts fonts2;
    StoreOptions options2;
    readStore(out.toText(), again, fonts2, options2);
    QCOMPARE(again.SchoolName1, shared.SchoolName1);
    QCOMPARE(again.Profession1, shared.Profession1);
    QCOMPARE(again.Director, shared.Director);
}

void TestData::storeFonts()
{
    // Seven memo lines, the second empty: seven keys written, the non-empty ones among the first five read.
    SharedData shared;
    shared.Qualification = {"Кухар", "", "3", "4", "5", "6", "7"};
    shared.SchoolName1 = QStringLiteral("ліцеї \"Мрія\" ^");
    FieldFonts fonts;
    StoreOptions options;
    options.LastFileName = QStringLiteral("/home/u/Canon.blf");
    options.AutoNext = false;
    options.DpaAfterSubjects = true;
    IniFile out;
    SettingsStore::write(out, shared, fonts, options);
    QCOMPARE(out.rawValue("CommonData", "mmQual7"), QStringLiteral("7"));
    QCOMPARE(out.rawValue("CommonData", "mmQual2"), QString(""));
    QVERIFY(!out.rawValue("CommonData", "mmQual2").isNull());
    QCOMPARE(out.rawValue("CommonData", "School1"), QStringLiteral("ліцеї ^Мрія^ ^"));
    QCOMPARE(out.rawValue("FontFIO", "Italic"), QStringLiteral("1"));
    QCOMPARE(out.rawValue("Settings", "AutoNext"), QStringLiteral("0"));

    SharedData back;
    StoreOptions backOptions;
    FieldFonts backFonts;
    readStore(out.toText(), back, backFonts, backOptions);
    QCOMPARE(back.Qualification, QStringList({"Кухар", "3", "4", "5"}));
    QCOMPARE(back.SchoolName1, QStringLiteral("ліцеї \"Мрія\" \""));
    QCOMPARE(backOptions.LastFileName, options.LastFileName);
    QVERIFY(!backOptions.AutoNext);
    QVERIFY(backOptions.AutoCheckUpdate);
    QVERIFY(backOptions.DpaAfterSubjects);

    // A font section with only a name keeps the size and styles of its role; a section with a
    // size but no styles is bold with the role's italic; a missing section gets the whole role.
    FieldFonts partial;
    readStore("[FontFIO]\nName=DejaVu Serif\n[FontSchool]\nSize=9\n[FontSubjMark]\nBold=0\nItalic=0\n",
              back, partial, backOptions);
    QCOMPARE(partial.font(RoleFIO).family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(partial.font(RoleFIO).pointSize(), 13);
    QVERIFY(partial.font(RoleFIO).bold() && partial.font(RoleFIO).italic());
    QCOMPARE(partial.font(RoleSchool).pointSize(), 9);
    QVERIFY(partial.font(RoleSchool).bold() && !partial.font(RoleSchool).italic());
    QVERIFY(!partial.font(RoleSubjMark).bold() && !partial.font(RoleSubjMark).italic());
    QCOMPARE(partial.font(RoleBackSide), FieldFonts().font(RoleBackSide));
}

void TestData::firstStartAndRestart()
{
    clearDataDir();
    QFont bigName;
    {
        TMainF w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(dataDirFiles(), QStringList());
        QCOMPARE(w.model().shared.BeginDate, QDate::currentDate());
        QVERIFY(w.findChild<QCheckBox *>("cbAutoNext")->isChecked());
        QVERIFY(w.findChild<QCheckBox *>("cbAutoCheckUpdate")->isChecked());
        QVERIFY(!w.action("mDpaAfterSubjects")->isChecked());

        TSharedDataPanel *panel = w.sharedDataPanel();
        w.action("acSharedData")->trigger();
        panel->dtpBeginDate->setDate(QDate(2021, 9, 1));
        panel->edSchool1->setText(QStringLiteral("Вищому професійному училищі \"Лідер\""));
        panel->edSchool2->setText(QStringLiteral("м. Києва"));
        panel->edProfession1->setText(QStringLiteral("Кухар; кондитер"));
        w.backSharedDataPanel()->mmQualification->setPlainText(QStringLiteral("Кухар 4 розряду\n\nкондитер"));
        w.backSharedDataPanel()->edGolova->setText(QStringLiteral("Бондар І. В."));
        QTest::mouseClick(panel->btnOK, Qt::LeftButton);
        QCOMPARE(dataDirFiles(), QStringList({"common.dat"}));

        bigName = w.model().fonts.font(RoleFIO);
        bigName.setPointSize(16);
        w.model().fonts.setFont(RoleFIO, bigName);
        w.findChild<QCheckBox *>("cbAutoNext")->setChecked(false);
        w.action("mDpaAfterSubjects")->trigger();
        w.setLastFileName(QStringLiteral("/nowhere/Canon.blf"));
        QVERIFY(w.close());
    }
    QCOMPARE(dataDirFiles(), QStringList({"common.dat"}));

    TMainF again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    const SharedData &s = again.model().shared;
    QCOMPARE(s.BeginDate, QDate(2021, 9, 1));
    QCOMPARE(s.SchoolName1, QStringLiteral("Вищому професійному училищі \"Лідер\""));
    QCOMPARE(again.sharedDataPanel()->edSchool2->text(), QStringLiteral("м. Києва"));
    QCOMPARE(s.Profession1, QStringLiteral("Кухар; кондитер"));
    QCOMPARE(again.sharedDataPanel()->edProfession1->text(), QStringLiteral("Кухар; кондитер"));
    QCOMPARE(s.Qualification, QStringList({"Кухар 4 розряду", "кондитер"}));
    QCOMPARE(again.backSharedDataPanel()->edGolova->text(), QStringLiteral("Бондар І. В."));
    QCOMPARE(again.model().fonts.font(RoleFIO).pointSize(), 16);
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
    SharedData shared;
    shared.SchoolName1 = QStringLiteral("училищі");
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

    SharedData loaded;
    StoreOptions options;
    const auto result = SettingsStore::load(SettingsStore::Scope::Full, loaded, fonts, options, {});
    QVERIFY(result.damaged);
    QCOMPARE(loaded.SchoolName1, QString());
    QCOMPARE(loaded.IssueDate, QDate::currentDate());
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
    QVERIFY(FileEncrypt(plain, old, TStoreKey::fromText(StoreKeyText)));

    SharedData shared;
    FieldFonts fonts;
    StoreOptions options;
    const auto result = SettingsStore::load(SettingsStore::Scope::Full, shared, fonts, options,
                                            {oldInstall.filePath("absent/common.dat"), old});
    QCOMPARE(result.migratedFrom, old);
    QCOMPARE(shared.SchoolName1, QStringLiteral("училищі"));
    QVERIFY(!options.AutoNext);
    QCOMPARE(dataDirFiles(), QStringList({"common.dat"}));
    QVERIFY(QFile::exists(old));
}

void TestData::encryptedStoreHidesItsValues()
{
    clearDataDir();
    SharedData shared;
    shared.SchoolName1 = QStringLiteral("Secret School Name");
    shared.Director = QStringLiteral("Директор Таємний");
    FieldFonts fonts;
    QVERIFY(SettingsStore::save(shared, fonts, StoreOptions()));
    QFile f(SettingsStore::storePath());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(!bytes.contains("Secret School Name"));
    QVERIFY(!bytes.contains("CommonData"));
    QVERIFY(!bytes.contains(QStringLiteral("Таємний").toUtf8()));
    QVERIFY(!bytes.contains(TextCodec::toCp1251(QStringLiteral("Таємний"))));
    QCOMPARE(TStoreKey::fromText(StoreKeyText).Word1, quint16(0x3C5B));
    QCOMPARE(TStoreKey::fromText(StoreKeyText).Word2, quint16(0x91D4));
    QCOMPARE(TStoreKey::fromText(StoreKeyText).Word3, quint16(0x2B0E));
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
    TMainF w;
    w.show();
    w.action("acSideSwitch")->trigger();
    TBackSharedDataPanel *back = w.backSharedDataPanel();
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
    QSignalSpy redraws(&w, &TMainF::previewRedrawn);
    FileDialog::setNextFileName(saved);
    w.action("acOpenBackData")->trigger();
    QCOMPARE(back->qualificationLines(), reopened);
    QCOMPARE(w.model().shared.Qualification, reopened);
    QCOMPARE(w.model().shared.Golova, QStringLiteral("Бондар І. В."));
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
    TMainF w;
    w.show();
    w.action("acSideSwitch")->trigger();
    w.backSharedDataPanel()->edGolova->setText(QStringLiteral("стара назва"));
    FileDialog::setNextFileName(path);
    w.action("acOpenBackData")->trigger();
    QCOMPARE(w.backSharedDataPanel()->qualificationLines(),
             QStringList({"Оператор комп'ютерного набору", "II категорії", "", "", ""}));
    QCOMPARE(w.backSharedDataPanel()->edGolova->text(), QString());
    QCOMPARE(w.model().shared.Golova, QString());
}

void TestData::backDataCommandsFollowTheSide()
{
    TMainF w;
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
    TMainF w;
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
    TMainF w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    MessageBox::clearShown();
    w.action(QStringLiteral("acSharedData"))->trigger();
    TSharedDataPanel *panel = w.sharedDataPanel();
    QVERIFY(panel->isVisible());
    panel->edSchool1->setText(school1);
    panel->edSchool2->setText(school2);
    panel->edProfession1->setText(QStringLiteral("Кухар"));
    QTest::mouseClick(panel->btnOK, Qt::LeftButton);

    QCOMPARE(panel->isVisible(), !accepted);
    QCOMPARE(w.action(QStringLiteral("acSharedData"))->isChecked(), !accepted);
    QCOMPARE(w.model().shared.SchoolName1, accepted ? school1 : QString());
    QCOMPARE(w.model().shared.SchoolName2, accepted ? school2 : QString());
    QCOMPARE(w.model().shared.Profession1, accepted ? QStringLiteral("Кухар") : QString());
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
    TMainF w;
    w.show();
    w.model().shared.Profession1 = QStringLiteral("Кухар");
    w.setSharedFields();
    w.action(QStringLiteral("acSharedData"))->trigger();
    TSharedDataPanel *panel = w.sharedDataPanel();
    const QDate begin(2014, 3, 5);
    panel->dtpBeginDate->setDate(begin);
    panel->edProfession1->setText(QStringLiteral("Кондитер"));
    w.backSharedDataPanel()->edDirector->setText(QStringLiteral("Коваль О. П."));
    QTest::mouseClick(panel->btnCancel, Qt::LeftButton);

    QVERIFY(!panel->isVisible());
    QVERIFY(!w.action(QStringLiteral("acSharedData"))->isChecked());
    QCOMPARE(w.model().shared.BeginDate, begin);
    QCOMPARE(w.model().shared.Director, QStringLiteral("Коваль О. П."));
    QCOMPARE(w.model().shared.Profession1, QStringLiteral("Кухар"));
    QCOMPARE(panel->edProfession1->text(), QStringLiteral("Кондитер"));
}

void TestData::backPanelTogglesWithoutChangingValues()
{
    TMainF w;
    w.show();
    w.model().shared.Qualification = {QStringLiteral("Кухар"), QString(), QStringLiteral("3 розряду")};
    w.model().shared.Golova = QStringLiteral("Петренко П. П.");
    w.setSharedFields();
    const SharedData before = w.model().shared;
    w.action(QStringLiteral("acSharedData"))->trigger();
    TBackSharedDataPanel *back = w.backSharedDataPanel();
    QVERIFY(!back->isVisible());
    QTest::mouseClick(w.sharedDataPanel()->btnBackSharedData, Qt::LeftButton);
    QVERIFY(back->isVisible());
    QCOMPARE(back->y() + back->height(), w.sharedDataPanel()->y() + w.sharedDataPanel()->height());
    QTest::mouseClick(w.sharedDataPanel()->btnBackSharedData, Qt::LeftButton);
    QVERIFY(!back->isVisible());
    QCOMPARE(w.model().shared.Qualification, before.Qualification);
    QCOMPARE(w.model().shared.Golova, before.Golova);
    QCOMPARE(back->qualificationLines(), before.Qualification);
}

BLANKAR_TEST_MAIN(TestData)
#include "tst_data.moc"
