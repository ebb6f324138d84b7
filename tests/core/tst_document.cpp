/*
 * Exercises the document core: the vocabulary that turns short mark keys into words and adds
 * gender endings, the split of a full name into two print lines, the settings store that is saved
 * encrypted in the per-user data folder and read back, and the back-page data file. initTestCase
 * sets a Ukrainian default locale and prepares the paths once. init empties the data folder before
 * every test, so each store test starts as on a first start. Store tests go either through IniFile
 * text or through save and load, then check both the parsed values and the raw keys or bytes left
 * on disk.
 */
#include "coretest.h"

#include "core/document/backdatafile.h"
#include "core/document/filecrypt.h"
#include "core/document/graduate.h"
#include "core/document/settingsstore.h"
#include "core/document/vocabulary.h"
#include "core/util/ini.h"
#include "core/util/paths.h"
#include "core/util/textcodec.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Leaves the per-user data folder empty, as on a first start.
void clearDataDir()
{
    // Paths::dataDir() is only usable after Paths::init has succeeded in initTestCase. Hidden
    // files are listed too, so dot-files are removed as well; only files are removed, and
    // subfolders stay.
    QDir dir(Paths::dataDir());
    for (const QString &f : dir.entryList(QDir::Files | QDir::Hidden))
        dir.remove(f);
}

// A file that cannot be opened reads as an empty array, so a missing file shows up as a failed
// comparison instead of an error.
QByteArray fileContents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls init before every test function and before every data row, so store files
    // written by one test never reach the next.
    void init() { clearDataDir(); }

    // Vocabulary and names
    void markWordLookup_data();
    void markWordLookup();
    void genderEnding_data();
    void genderEnding();
    void vocabularyTables();
    void splitFullName_data();
    void splitFullName();
    void gender_data();
    void gender();

    // Settings store
    void storeValues_data();
    void storeValues();
    void storeFonts();
    void damagedStoreIsKeptAside_data();
    void damagedStoreIsKeptAside();
    void laterDamageNeverOverwritesAnEarlierCopy();
    void oldStoreIsMigrated();
    void encryptedStoreHidesItsValues();

    // Back-page data file
    void backDataRoundTrip_data();
    void backDataRoundTrip();
    void backDataBytes();
    void backDataFromAnOldInstallation();
    void backDataReplacesAnEarlierSet();
    void backDataErrors();
};

void TestDocument::initTestCase()
{
    // The locale is set before any test runs. If Paths::init fails, initTestCase fails with its
    // message and QtTest skips the remaining tests, which would otherwise have no data folder.
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    QString error;
    QVERIFY2(Paths::init(&error), qPrintable(error));
}

// Lookup ignores letter case ("ЗВ", "Зв" and "зв" all match) but is otherwise exact. A trailing
// space, "10.0", "010", "10,5" and the prefix "зарахов" find nothing, so keys compare as text, not
// as numbers. An unknown or empty key gives an empty string.
void TestDocument::markWordLookup_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ЗВ") << "ЗВ"
                        << "звільнен";
    QTest::newRow("Зв") << "Зв"
                        << "звільнен";
    QTest::newRow("зв") << "зв"
                        << "звільнен";
    QTest::newRow("зв with a trailing space") << "зв "
                                              << "";
    QTest::newRow("10") << "10"
                        << "десять";
    QTest::newRow("10.0") << "10.0"
                          << "";
    QTest::newRow("010") << "010"
                         << "";
    QTest::newRow("10,5") << "10,5"
                          << "";
    QTest::newRow("зарах.") << "зарах."
                            << "зараховано";
    QTest::newRow("ЗАРАХ.") << "ЗАРАХ."
                            << "зараховано";
    QTest::newRow("зарахов") << "зарахов"
                             << "";
    QTest::newRow("на") << "на"
                        << "не атестован";
    QTest::newRow("НА") << "НА"
                        << "не атестован";
    // Here the row tag is the word while the key is the digit "5".
    QTest::newRow("п'ять") << "5"
                           << "п'ять";
    QTest::newRow("empty") << ""
                           << "";
}

void TestDocument::markWordLookup()
{
    QFETCH(QString, key);
    // Each row uses a fresh Vocabulary, and QTEST compares the result with the row's "expected"
    // column.
    QTEST(Vocabulary().markWord(key), "expected");
}

// Only the exact lowercase stems are completed: female adds "а" and male adds "ий", so "звільнен"
// with female true becomes "звільнена". A stem in other casing, or any other word, comes back
// unchanged.
void TestDocument::genderEnding_data()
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

void TestDocument::genderEnding()
{
    QFETCH(QString, text);
    QFETCH(bool, female);
    QTEST(Vocabulary::withGenderEnding(text, female), "expected");
}

// Pins the tables by size and position: 21 "key=word" entries, with "1=один" first, "на=не
// атестован" at index 12 and "звільн.=звільнен" last. The month table has 13 names with a single
// space at index 0, so months 1 to 12 index it directly.
void TestDocument::vocabularyTables()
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

// The first space separates the surname from the rest. Underscores inside the surname become
// spaces, while underscores after it stay, and hyphens are kept. With no space the whole text goes
// to line1 and line2 is empty; empty input gives two empty lines.
void TestDocument::splitFullName_data()
{
    QTest::addColumn<QString>("fio");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("line2");
    QTest::newRow("three words") << "Перше-Друге Третє Четверте"
                                 << "Перше-Друге"
                                 << "Третє Четверте";
    QTest::newRow("underscore in surname") << "Перше_Друге Третє"
                                           << "Перше Друге"
                                           << "Третє";
    QTest::newRow("no space") << "Перше_Друге"
                              << "Перше Друге"
                              << "";
    QTest::newRow("underscore after the surname stays") << "Перше Друге_Третє"
                                                        << "Перше"
                                                        << "Друге_Третє";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestDocument::splitFullName()
{
    QFETCH(QString, fio);
    // The leading :: selects the free function rather than this slot of the same name.
    const NameLines lines = ::splitFullName(fio);
    QTEST(lines.line1, "line1");
    QTEST(lines.line2, "line2");
}

// Only the Cyrillic "ж", in either case, counts as female. "ч", a Latin "M" and an empty value all
// count as male.
void TestDocument::gender_data()
{
    QTest::addColumn<QString>("gender");
    QTest::addColumn<bool>("female");
    QTest::newRow("ж") << "ж" << true;
    QTest::newRow("Ж") << "Ж" << true;
    QTest::newRow("ч") << "ч" << false;
    QTest::newRow("Latin M") << "M" << false;
    QTest::newRow("empty") << "" << false;
}

void TestDocument::gender()
{
    QFETCH(QString, gender);
    QFETCH(bool, female);
    QCOMPARE(isFemale(gender), female);
    // Both ending helpers take the result of isFemale, so each row also checks the past-tense
    // endings chosen for that gender.
    QCOMPARE(topGenderEnding(isFemale(gender)), female ? QStringLiteral("лась") : QStringLiteral("вся"));
    QCOMPARE(lowerGenderEnding(isFemale(gender)), female ? QStringLiteral("ла") : QStringLiteral("в"));
}

namespace {
// The list is sorted by name, so comparisons with a fixed list do not depend on directory order.
// Hidden files are included so that any stray file also fails the comparison.
QStringList dataDirFiles()
{
    return QDir(Paths::dataDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Parses INI text and reads it with Full scope, skipping the file and its encryption. The round
// trips below feed it the output of IniFile::toText.
void readStore(const QString &text, GroupData &shared, FieldFonts &fonts, StoreOptions &options)
{
    IniFile ini;
    ini.parse(text);
    SettingsStore::read(ini, SettingsStore::Scope::Full, shared, fonts, options);
}
}  // namespace

// Each row gives one stored line and the field it must fill. Inside a value "^" stands for a
// double quote, a value wrapped in quotes loses them, and leading blanks are dropped.
void TestDocument::storeValues_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("school with quotes") << "School1=ВПУ ^Лідер^"
                                        << "School1"
                                        << "ВПУ \"Лідер\"";
    QTest::newRow("profession in quotes") << "Profession1=\"Кухар\""
                                          << "Profession1"
                                          << "Кухар";
    QTest::newRow("profession with leading blanks") << "Profession2=   Кондитер"
                                                    << "Profession2"
                                                    << "Кондитер";
    QTest::newRow("director") << "edDirector=Коваль О. П."
                              << "edDirector"
                              << "Коваль О. П.";
}

void TestDocument::storeValues()
{
    QFETCH(QString, stored);
    QFETCH(QString, key);
    QFETCH(QString, value);
    GroupData shared;
    FieldFonts fonts;
    StoreOptions options;
    // All four keys live in [CommonData], so the section header is prepended to the row's single
    // line.
    readStore(QStringLiteral("[CommonData]\n") + stored, shared, fonts, options);
    // Maps each key to the field it fills, so one data column can name which field a row checks.
    const QMap<QString, QString> read = {{"School1", shared.schoolLine1},
                                         {"Profession1", shared.professionLine1},
                                         {"Profession2", shared.professionLine2},
                                         {"edDirector", shared.director}};
    QCOMPARE(read.value(key), value);

    // What is read back is written the same way again.
    IniFile out;
    // Writing the read values and reading them again must give the same fields. This shows that
    // quotes turned into "^" on write turn back into quotes on read.
    SettingsStore::write(out, shared, fonts, options);
    GroupData again;
    FieldFonts fonts2;
    StoreOptions options2;
    readStore(out.toText(), again, fonts2, options2);
    QCOMPARE(again.schoolLine1, shared.schoolLine1);
    QCOMPARE(again.professionLine1, shared.professionLine1);
    QCOMPARE(again.director, shared.director);
}

void TestDocument::storeFonts()
{
    // Seven memo lines, the second empty: seven keys written, the non-empty ones among the first five read.
    GroupData shared;
    shared.qualificationLines = {"Кухар", "", "3", "4", "5", "6", "7"};
    shared.schoolLine1 = QStringLiteral("ліцеї \"Мрія\" ^");
    FieldFonts fonts;
    StoreOptions options;
    options.layoutFileName = QStringLiteral("/home/u/Canon.blf");
    options.autoNext = false;
    options.attestationAfterSubjects = true;
    options.fitLongTexts = false;
    IniFile out;
    SettingsStore::write(out, shared, fonts, options);
    // mmQual keys are numbered from 1. The empty second line is still written as a present,
    // non-null empty value, which tells it apart from a key that is absent.
    QCOMPARE(out.rawValue("CommonData", "mmQual7"), QStringLiteral("7"));
    QCOMPARE(out.rawValue("CommonData", "mmQual2"), QString(""));
    QVERIFY(!out.rawValue("CommonData", "mmQual2").isNull());
    // Every double quote is written as "^", and a literal caret is written unchanged. So at the
    // read-back below the trailing caret returns as a quote, because both characters share one
    // encoding.
    QCOMPARE(out.rawValue("CommonData", "School1"), QStringLiteral("ліцеї ^Мрія^ ^"));
    // A default FieldFonts writes the full-name role as italic, and booleans are stored as "1" and
    // "0".
    QCOMPARE(out.rawValue("FontFIO", "Italic"), QStringLiteral("1"));
    QCOMPARE(out.rawValue("Settings", "AutoNext"), QStringLiteral("0"));
    QCOMPARE(out.rawValue("Settings", "FitLongTexts"), QStringLiteral("0"));

    GroupData back;
    StoreOptions backOptions;
    FieldFonts backFonts;
    readStore(out.toText(), back, backFonts, backOptions);
    QCOMPARE(back.qualificationLines, QStringList({"Кухар", "3", "4", "5"}));
    QCOMPARE(back.schoolLine1, QStringLiteral("ліцеї \"Мрія\" \""));
    QCOMPARE(backOptions.layoutFileName, options.layoutFileName);
    QVERIFY(!backOptions.autoNext);
    // autoCheckUpdate was never changed here, so it keeps its default of true through the round
    // trip.
    QVERIFY(backOptions.autoCheckUpdate);
    QVERIFY(backOptions.attestationAfterSubjects);
    QVERIFY(!backOptions.fitLongTexts);

    // A font section with only a name keeps the size and styles of its role; a section with a
    // size but no styles is bold with the role's italic; a missing section gets the whole role.
    FieldFonts partial;
    // A fresh FieldFonts receives only these three sections; every other role keeps its defaults.
    readStore("[FontFIO]\nName=DejaVu Serif\n[FontSchool]\nSize=9\n[FontSubjMark]\nBold=0\nItalic=0\n", back, partial,
              backOptions);
    QCOMPARE(partial.font(RoleFullName).family(), QStringLiteral("DejaVu Serif"));
    // 13 is the full-name role's default size, and that role is bold and italic by default.
    QCOMPARE(partial.font(RoleFullName).pointSize(), 13);
    QVERIFY(partial.font(RoleFullName).bold() && partial.font(RoleFullName).italic());
    QCOMPARE(partial.font(RoleSchool).pointSize(), 9);
    QVERIFY(partial.font(RoleSchool).bold() && !partial.font(RoleSchool).italic());
    QVERIFY(!partial.font(RoleSubjectMark).bold() && !partial.font(RoleSubjectMark).italic());
    // No [FontBackSide] section is given, so that role equals a default-constructed one.
    QCOMPARE(partial.font(RoleBackSide), FieldFonts().font(RoleBackSide));
}

// Two kinds of damage: one bit flipped near the end of a saved encrypted store, or the store
// replaced by plain unencrypted INI text. Both must be detected.
void TestDocument::damagedStoreIsKeptAside_data()
{
    QTest::addColumn<bool>("tamper");
    QTest::newRow("one byte changed") << true;
    QTest::newRow("not a store at all") << false;
}

void TestDocument::damagedStoreIsKeptAside()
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
    // XOR with 0x20 changes exactly one bit of the third byte from the end. The saved store must
    // be at least three bytes long for this.
    if (tamper)
        bytes[bytes.size() - 3] = char(bytes.at(bytes.size() - 3) ^ 0x20);
    else
        bytes = "[CommonData]\r\nSchool1=plain text\r\n";
    // Seek, truncate and write rewrite the file in place through the same open handle.
    f.seek(0);
    f.resize(0);
    f.write(bytes);
    f.close();

    GroupData loaded;
    StoreOptions options;
    // The list of earlier installation paths is empty, so no migration is attempted.
    const auto result = SettingsStore::load(SettingsStore::Scope::Full, loaded, fonts, options, {});
    QVERIFY(result.damaged);
    // Nothing from the damaged file is used: the school line stays empty and the issue date takes
    // its default of today.
    QCOMPARE(loaded.schoolLine1, QString());
    QCOMPARE(loaded.issueDate, QDate::currentDate());
    // The damaged bytes are kept as common.dat.bad, with common.dat beside it, and the copy
    // matches what was written byte for byte.
    QCOMPARE(dataDirFiles(), QStringList({"common.dat", "common.dat.bad"}));
    QFile bad(SettingsStore::damagedCopyPath());
    QVERIFY(bad.open(QIODevice::ReadOnly));
    QCOMPARE(bad.readAll(), bytes);
}

// Each new damage gets its own copy: .bad first, then .bad.1 and .bad.2. Meeting the same damage
// again returns the existing copy's path without making a new file, and earlier copies keep their
// contents.
void TestDocument::laterDamageNeverOverwritesAnEarlierCopy()
{
    clearDataDir();
    // Truncate replaces the whole store with the given bytes before each load.
    auto damage = [](const QByteArray &bytes) {
        QFile f(SettingsStore::storePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    auto load = [] {
        GroupData shared;
        FieldFonts fonts;
        StoreOptions options;
        return SettingsStore::load(SettingsStore::Scope::Full, shared, fonts, options, {});
    };
    damage("first damage");
    QCOMPARE(load().damagedCopy, SettingsStore::damagedCopyPath());
    // The same damage found again at the next start is not copied twice.
    QCOMPARE(load().damagedCopy, SettingsStore::damagedCopyPath());
    damage("second damage");
    // The content differs from the first damage, so the next free suffix, ".1", is used.
    QCOMPARE(load().damagedCopy, SettingsStore::damagedCopyPath() + QStringLiteral(".1"));
    damage("third damage");
    QCOMPARE(load().damagedCopy, SettingsStore::damagedCopyPath() + QStringLiteral(".2"));
    QCOMPARE(dataDirFiles(), QStringList({"common.dat", "common.dat.bad", "common.dat.bad.1", "common.dat.bad.2"}));
    QCOMPARE(fileContents(SettingsStore::damagedCopyPath()), QByteArray("first damage"));
    QCOMPARE(fileContents(SettingsStore::damagedCopyPath() + QStringLiteral(".1")), QByteArray("second damage"));
}

// An old installation's store is a plain INI with CRLF line ends and single-byte text, encrypted
// with the same StoreKey. It is offered as the second candidate after a path that does not exist.
void TestDocument::oldStoreIsMigrated()
{
    clearDataDir();
    QTemporaryDir oldInstall;
    const QString plain = oldInstall.filePath("plain.ini");
    const QString old = oldInstall.filePath("common.dat");
    QFile p(plain);
    QVERIFY(p.open(QIODevice::WriteOnly));
    // The school value is written as raw single-byte Windows-1251 bytes, the way an old
    // installation stored text.
    p.write("[CommonData]\r\nSchool1=\xF3\xF7\xE8\xEB\xE8\xF9\xB3\r\n[Settings]\r\nAutoNext=0\r\n");
    p.close();
    QVERIFY(encryptFile(plain, old, StoreKey::fromText(StoreKeyText)));

    GroupData shared;
    FieldFonts fonts;
    StoreOptions options;
    // The candidates are tried in order and the missing one is skipped. The first one found is
    // read and reported in migratedFrom, only common.dat appears in the data folder, and the old
    // file stays where it was.
    const auto result = SettingsStore::load(SettingsStore::Scope::Full, shared, fonts, options,
                                            {oldInstall.filePath("absent/common.dat"), old});
    QCOMPARE(result.migratedFrom, old);
    QCOMPARE(shared.schoolLine1, QStringLiteral("училищі"));
    QVERIFY(!options.autoNext);
    QCOMPARE(dataDirFiles(), QStringList({"common.dat"}));
    QVERIFY(QFile::exists(old));
}

// After saving, the file must contain no value text, no section name and no director name, whether
// in UTF-8 or in Windows-1251 bytes.
void TestDocument::encryptedStoreHidesItsValues()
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
    // Pins the three 16-bit words that StoreKey::fromText derives from StoreKeyText, so a change
    // in how the key is derived fails here.
    QCOMPARE(StoreKey::fromText(StoreKeyText).word1, quint16(0x3C5B));
    QCOMPARE(StoreKey::fromText(StoreKeyText).word2, quint16(0x91D4));
    QCOMPARE(StoreKey::fromText(StoreKeyText).word3, quint16(0x2B0E));
}

// ---------------------------------------------------------------------------
// Back-page data file

void TestDocument::backDataRoundTrip_data()
{
    // Each row gives the memo lines written, the number of LineN keys expected on disk, and the
    // lines read back. Reading always yields exactly five lines, padded with empty strings; lines
    // past the fifth are dropped.
    QTest::addColumn<QStringList>("memo");
    QTest::addColumn<int>("keysWritten");
    QTest::addColumn<QStringList>("reopened");
    QTest::newRow("three lines") << QStringList({"Кухар", "4 розряду", "кондитер"}) << 3
                                 << QStringList({"Кухар", "4 розряду", "кондитер", "", ""});
    // All seven lines are written, including the empty fourth. Reading returns the first five and
    // keeps the empty one, unlike the settings store.
    QTest::newRow("seven lines") << QStringList({"1", "2", "3", "", "5", "6", "7"}) << 7
                                 << QStringList({"1", "2", "3", "", "5"});
    QTest::newRow("none") << QStringList() << 0 << QStringList({"", "", "", "", ""});
}

void TestDocument::backDataRoundTrip()
{
    QFETCH(QStringList, memo);
    QFETCH(int, keysWritten);
    QFETCH(QStringList, reopened);
    QTemporaryDir dir;
    const QString path = dir.filePath("group31.bdf");
    const BackPageData written {memo, QStringLiteral("Бондар І. В."), QStringLiteral("Коваль О. П.")};
    QString error;
    QVERIFY2(BackDataFile::write(path, written, &error), qPrintable(error));

    IniFile file;
    QVERIFY(file.load(path));
    // A key exists up to Line<keysWritten> and never past it. With zero lines, neither "Line0" nor
    // "Line1" is present.
    QCOMPARE(file.hasKey("mmQualification", QStringLiteral("Line%1").arg(keysWritten)), keysWritten > 0);
    QVERIFY(!file.hasKey("mmQualification", QStringLiteral("Line%1").arg(keysWritten + 1)));

    // Filled with other values beforehand, to show that read sets every field instead of merging
    // into what was there.
    BackPageData read {{"інше"}, QStringLiteral("x"), QStringLiteral("y")};
    QVERIFY(BackDataFile::read(path, read, &error));
    QCOMPARE(read.qualificationLines, reopened);
    QCOMPARE(read.commissionHead, written.commissionHead);
    QCOMPARE(read.director, written.director);
}

void TestDocument::backDataBytes()
{
    // Sections and keys as the file has always had them; Windows-1251 and
    // CRLF while every character fits, UTF-8 with its mark otherwise.
    QTemporaryDir dir;
    const QString path = dir.filePath("group.bdf");
    // The brace order follows BackPageData: qualification lines, commission head, director. The
    // head is stored under edGolova, and a null director is written as an empty value.
    QVERIFY(BackDataFile::write(path, {{"Кухар", "II категорії"}, QStringLiteral("Бондар"), QString()}));
    QCOMPARE(fileContents(path),
             TextCodec::toCp1251(QStringLiteral("[mmQualification]\r\nLine1=Кухар\r\n"
                                                "Line2=II категорії\r\n[Fields]\r\n"
                                                "edGolova=Бондар\r\nedDirector=\r\n")));
    // The check mark has no Windows-1251 form, so the whole file switches to UTF-8 and starts with
    // the byte order mark EF BB BF.
    QVERIFY(BackDataFile::write(path, {{"Кухар ✓"}, QString(), QString()}));
    QCOMPARE(fileContents(path),
             QByteArray("\xEF\xBB\xBF[mmQualification]\r\nLine1=") + QStringLiteral("Кухар ✓").toUtf8() +
                 QByteArray("\r\n[Fields]\r\nedGolova=\r\nedDirector=\r\n"));
    // The filter uses the "description|pattern" form.
    QCOMPARE(BackDataFile::filter(), QStringLiteral("Файли даних задньої сторінки (*.bdf)|*.bdf"));
}

// A file from an old installation has only the qualification section. Reading it clears the preset
// head and director and pads the lines to five.
void TestDocument::backDataFromAnOldInstallation()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("old.bdf");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Written by an existing Windows installation: Windows-1251, CRLF, and no "Fields" section.
    f.write(TextCodec::toCp1251(QStringLiteral("[mmQualification]\r\nLine1=Оператор комп'ютерного набору\r\n"
                                               "Line2=II категорії\r\n")));
    f.close();
    BackPageData data {{}, QStringLiteral("стара назва"), QStringLiteral("старий директор")};
    QVERIFY(BackDataFile::read(path, data));
    QCOMPARE(data.qualificationLines, QStringList({"Оператор комп'ютерного набору", "II категорії", "", "", ""}));
    QCOMPARE(data.commissionHead, QString());
    QCOMPARE(data.director, QString());
}

// The second write replaces the whole file, so A3 to A5 from the longer first set are gone.
void TestDocument::backDataReplacesAnEarlierSet()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("group.bdf");
    QVERIFY(BackDataFile::write(path, {{"A1", "A2", "A3", "A4", "A5"}, QString(), QString()}));
    QVERIFY(BackDataFile::write(path, {{"B1", "B2"}, QString(), QString()}));
    BackPageData data;
    QVERIFY(BackDataFile::read(path, data));
    // Nothing of the earlier group's qualification comes back.
    QCOMPARE(data.qualificationLines, QStringList({"B1", "B2", "", "", ""}));
}

// Writing into a folder that does not exist fails. The error starts with a fixed sentence naming
// the path in native separators, and no file is left behind.
void TestDocument::backDataErrors()
{
    QTemporaryDir dir;
    const QString unwritable = dir.filePath("no/such/folder/x.bdf");
    QString error;
    QVERIFY(!BackDataFile::write(unwritable, {{"Кухар"}, QString(), QString()}, &error));
    QVERIFY2(
        error.startsWith(QStringLiteral("Не вдалося зберегти файл \"%1\". ").arg(QDir::toNativeSeparators(unwritable))),
        qPrintable(error));
    QVERIFY(!QFileInfo::exists(unwritable));

    // A missing file reads as empty: it is no error.
    BackPageData data {{"x"}, QStringLiteral("y"), QStringLiteral("z")};
    // Reading a file that does not exist succeeds and clears every field, leaving five empty lines
    // and an empty head.
    QVERIFY(BackDataFile::read(dir.filePath("absent.bdf"), data, &error));
    QCOMPARE(data.qualificationLines, QStringList({"", "", "", "", ""}));
    QCOMPARE(data.commissionHead, QString());
}

BLANKAR_CORE_TEST_MAIN(TestDocument)
#include "tst_document.moc"
