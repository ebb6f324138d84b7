/*
 * Exercises the core utility layer with Qt Test: IniFile parsing, typed reads and writes, text
 * output and file save/load; the TextCodec Windows-1251 round trip; Numbers rounding and decimal
 * formatting; and Paths lookup of program data files. Most checks are data-driven: each *_data
 * slot declares columns and adds rows, and its partner slot runs once per row, fetching that row's
 * values and comparing results. Several expected values, such as comma decimals and day.month.year
 * dates, depend on the locale set in initTestCase.
 */
#include "coretest.h"

#include "core/util/ini.h"
#include "core/util/numbers.h"
#include "core/util/paths.h"
#include "core/util/textcodec.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

// Each private slot is run by QTest as a test function, and a slot with a matching *_data slot
// runs once for every row that slot adds.
class TestUtil : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls initTestCase before any other slot, so every default-locale formatting and
    // parsing below sees Ukrainian conventions.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine)); }

    void readString_data();
    void readString();
    void readNumbers_data();
    void readNumbers();
    void readDate_data();
    void readDate();
    void writeKeepsOtherContent();
    void saveLoadRoundTrip_data();
    void saveLoadRoundTrip();
    void readsWindows1251WithCrLf();
    void saveToUnwritablePlaceFails();
    void saveRefusesReadOnlyFile();
    void nearestRoundsHalfToEven_data();
    void nearestRoundsHalfToEven();
    void shortestDecimal_data();
    void shortestDecimal();
    void findsDataFilesOfAnInstalledTree();
};

void TestUtil::readString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // The rows fix the lookup rules. Blanks around the value are trimmed unless it sits inside a
    // matching pair of double or single quotes. An unpaired quote or inner quotes stay as written.
    // Section and key names match regardless of case, and only the first '=' splits the key from
    // the value.
    QTest::newRow("plain") << "[S]\nk=value"
                           << "S"
                           << "k"
                           << "value";
    QTest::newRow("blanks around") << "[S]\nk=   value  "
                                   << "S"
                                   << "k"
                                   << "value";
    QTest::newRow("double quotes") << "[S]\nk=\"  quoted  \""
                                   << "S"
                                   << "k"
                                   << "  quoted  ";
    QTest::newRow("single quotes") << "[S]\nk='x'"
                                   << "S"
                                   << "k"
                                   << "x";
    QTest::newRow("one quote only") << "[S]\nk=\"x"
                                    << "S"
                                    << "k"
                                    << "\"x";
    QTest::newRow("inner quotes kept") << "[S]\nk=ВПУ \"Лідер\""
                                       << "S"
                                       << "k"
                                       << "ВПУ \"Лідер\"";
    QTest::newRow("key case") << "[S]\nSchool1=a"
                              << "S"
                              << "SCHOOL1"
                              << "a";
    QTest::newRow("section case") << "[CommonData]\nk=a"
                                  << "commondata"
                                  << "k"
                                  << "a";
    QTest::newRow("blank around key") << "[S]\n  k  =a"
                                      << "S"
                                      << "k"
                                      << "a";
    QTest::newRow("missing key") << "[S]\nk=a"
                                 << "S"
                                 << "other"
                                 << "<def>";
    QTest::newRow("key in other section") << "[S]\nk=a\n[T]\nx=1"
                                          << "T"
                                          << "k"
                                          << "<def>";
    QTest::newRow("empty value") << "[S]\nk="
                                 << "S"
                                 << "k"
                                 << "";
    QTest::newRow("equals in value") << "[S]\nk=a=b"
                                     << "S"
                                     << "k"
                                     << "a=b";
}

void TestUtil::readString()
{
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    IniFile ini;
    ini.parse(text);
    // The "<def>" marker tells a missing key apart from a present but empty value: the "empty
    // value" row expects "", not the default.
    QCOMPARE(ini.readString(section, key, QStringLiteral("<def>")), expected);
}

void TestUtil::readNumbers_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<bool>("asBool");
    QTest::addColumn<double>("asReal");

    // Defaults used below: int 7, bool true, real -1.
    QTest::newRow("decimal") << "12" << 12 << true << 12.0;
    QTest::newRow("zero") << "0" << 0 << false << 0.0;
    QTest::newRow("negative") << "-5" << -5 << true << -5.0;
    QTest::newRow("hex 0x") << "0x1E" << 30 << true << -1.0;
    QTest::newRow("hex dollar") << "$1E" << 30 << true << -1.0;
    QTest::newRow("trailing letters") << "12abc" << 7 << true << -1.0;
    QTest::newRow("letters") << "abc" << 7 << true << -1.0;
    QTest::newRow("empty") << "" << 7 << true << -1.0;
    QTest::newRow("point") << "22.5" << 7 << true << 22.5;
    QTest::newRow("comma") << "22,5" << 7 << true << 22.5;
}

void TestUtil::readNumbers()
{
    QFETCH(QString, value);
    IniFile ini;
    ini.parse(QStringLiteral("[S]\nk=") + value);
    // QTEST compares the result with the named column of the current row, so a single parse serves
    // all three typed reads.
    QTEST(ini.readInt(QStringLiteral("S"), QStringLiteral("k"), 7), "asInt");
    QTEST(ini.readBool(QStringLiteral("S"), QStringLiteral("k"), true), "asBool");
    QTEST(ini.readReal(QStringLiteral("S"), QStringLiteral("k"), -1.0), "asReal");
}

void TestUtil::readDate_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QDate>("expected");
    // def mirrors the default passed to readDate in the test, so rows expecting it are the ones
    // whose text fails to parse.
    const QDate def(2000, 1, 1);
    QTest::newRow("locale short, four-digit year") << "05.07.2024" << QDate(2024, 7, 5);
    QTest::newRow("without leading zeros") << "5.7.2024" << QDate(2024, 7, 5);
    QTest::newRow("iso") << "2024-07-05" << QDate(2024, 7, 5);
    QTest::newRow("not a date") << "вчора" << def;
    // An impossible calendar day is rejected and does not roll over into March.
    QTest::newRow("impossible day") << "31.02.2024" << def;
    QTest::newRow("missing") << QString() << def;
}

void TestUtil::readDate()
{
    QFETCH(QString, value);
    QFETCH(QDate, expected);
    IniFile ini;
    // A null value leaves the file unparsed, so the section itself is missing, not just the key.
    if (!value.isNull())
        ini.parse(QStringLiteral("[S]\nd=") + value);
    QCOMPARE(ini.readDate(QStringLiteral("S"), QStringLiteral("d"), QDate(2000, 1, 1)), expected);

    IniFile written;
    // This part does not depend on the row and repeats for each one; under the Ukrainian default
    // locale the date is stored as dd.MM.yyyy.
    written.writeDate(QStringLiteral("S"), QStringLiteral("d"), QDate(2024, 7, 5));
    QCOMPARE(written.rawValue(QStringLiteral("S"), QStringLiteral("d")), QStringLiteral("05.07.2024"));
    // Written under the Ukrainian locale, read under an American one: nothing is lost.
    QCOMPARE(written.readDate(QStringLiteral("S"), QStringLiteral("d"), QDate(2000, 1, 1),
                              QLocale(QLocale::English, QLocale::UnitedStates)),
             QDate(2024, 7, 5));
}

void TestUtil::writeKeepsOtherContent()
{
    IniFile ini;
    // The section S is written as "s" and the key B as "b": matching is case-insensitive, the
    // stored spelling "B" is kept and only its value changes. A new key goes at the end of its
    // section, and a new section goes at the end of the text. The comment and blank line survive,
    // and output lines end in CRLF even though the input used LF.
    ini.parse(QStringLiteral("; comment\n[Other]\nkeep=1\n\n[S]\nA=1\nB=2\n"));
    ini.writeString(QStringLiteral("s"), QStringLiteral("b"), QStringLiteral("22"));
    ini.writeString(QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("3"));
    ini.writeString(QStringLiteral("New"), QStringLiteral("X"), QStringLiteral("y"));
    QCOMPARE(ini.toText(),
             QStringLiteral("; comment\r\n[Other]\r\nkeep=1\r\n\r\n[S]\r\nA=1\r\nB=22\r\nC=3\r\n"
                            "[New]\r\nX=y\r\n"));
}

void TestUtil::saveLoadRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("expectedStart");
    // The first value fits Windows-1251, so the file begins straight with the section header. The
    // second does not, and three extra bytes come before the header.
    QTest::newRow("cyrillic fits Windows-1251")
        << QStringLiteral("Вище професійне училище №5") << QByteArray("[S]\r\nk=\xC2\xE8\xF9\xE5");
    QTest::newRow("needs UTF-8") << QStringLiteral("Ёлка ♥ Ω") << QByteArray("\xEF\xBB\xBF[S]\r\nk=");
}

void TestUtil::saveLoadRoundTrip()
{
    QFETCH(QString, value);
    QFETCH(QByteArray, expectedStart);
    // The temporary folder and everything in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.ini"));
    IniFile ini;
    ini.writeString(QStringLiteral("S"), QStringLiteral("k"), value);
    QString error;
    // QVERIFY2 prints the error text that save filled in if saving fails.
    QVERIFY2(ini.save(path, &error), qPrintable(error));

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith(expectedStart));

    IniFile back;
    // The same load call reads both encodings back to the original string, so it tells them apart
    // from the file's bytes.
    QVERIFY(back.load(path));
    QCOMPARE(back.readString(QStringLiteral("S"), QStringLiteral("k")), value);
}

void TestUtil::readsWindows1251WithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("old.bdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // "Голова" and "Кваліфікований робітник" as an old Windows installation wrote them.
    f.write(TextCodec::toCp1251(QStringLiteral("[Fields]\r\nedGolova=Голова\r\n[mmQualification]\r\n"
                                               "Line1=Кваліфікований робітник\r\n")));
    f.close();
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.readString(QStringLiteral("Fields"), QStringLiteral("edGolova")), QStringLiteral("Голова"));
    QCOMPARE(ini.readString(QStringLiteral("mmQualification"), QStringLiteral("Line1")),
             QStringLiteral("Кваліфікований робітник"));
    // Decoding works without a file too, and covers the Ukrainian letters Ґ, Є, Ї and І.
    QCOMPARE(TextCodec::decode(TextCodec::toCp1251(QStringLiteral("Ґанок ЄЇІ"))), QStringLiteral("Ґанок ЄЇІ"));
}

void TestUtil::saveToUnwritablePlaceFails()
{
    QTemporaryDir dir;
    IniFile ini;
    ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
    QString error;
    // Missing parent folders are not created: save returns false and fills in a non-empty error.
    QVERIFY(!ini.save(dir.filePath(QStringLiteral("no/such/folder/a.ini")), &error));
    QVERIFY(!error.isEmpty());

    IniFile missing;
    // A file that does not exist loads successfully as an empty file with no sections.
    QVERIFY(missing.load(dir.filePath(QStringLiteral("absent.ini"))));
    QVERIFY(missing.sectionNames().isEmpty());
}

void TestUtil::saveRefusesReadOnlyFile()
{
    // Marked read-only by its owner: refused even where the user's rights
    // (root, an administrator) would let a replacement through.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("locked.blf"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[SeriaLine]\r\nX=30\r\n");
    }
    // Only read bits remain, so the owner's write bit is off.
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
    IniFile ini;
    QVERIFY(ini.load(path));
    ini.writeInt(QStringLiteral("SeriaLine"), QStringLiteral("X"), 31);
    QString error;
    QVERIFY(!ini.save(path, &error));
    // The exact message is checked, and it is in Ukrainian.
    QCOMPARE(error, QStringLiteral("Файл доступний лише для читання."));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The refused save leaves the original bytes untouched.
    QCOMPARE(f.readAll(), QByteArray("[SeriaLine]\r\nX=30\r\n"));
    QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1);  // no stray temporary file
    // Write permission is restored so that QTemporaryDir can delete the file during cleanup.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

void TestUtil::nearestRoundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    // Exact halves go to the even neighbour: 0.5→0, 1.5→2, 2.5→2, −17.5→−18. Other values round
    // normally, for example 124.72→125.
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("-17.5") << -17.5 << -18;
    QTest::newRow("124.72") << 124.72 << 125;
    // −14 × 1.25 is exactly −17.5, so the product rounds like the literal half to −18.
    QTest::newRow("-14 x 1.25") << -14 * 1.25 << -18;
}

void TestUtil::nearestRoundsHalfToEven()
{
    QFETCH(double, value);
    QTEST(Numbers::nearest(value), "expected");
}

void TestUtil::shortestDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // With the Ukrainian default locale the decimal separator is a comma and no thousands grouping
    // appears. The binary error in 0.1 + 0.2 does not show: the result is "0,3".
    QTest::newRow("whole") << 10.0 << "10";
    QTest::newRow("half") << 10.5 << "10,5";
    QTest::newRow("no group separator") << 123456.0 << "123456";
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0,3";
    QTest::newRow("negative") << -2.25 << "-2,25";
    QTest::newRow("y of a line") << 22.4 << "22,4";
}

void TestUtil::shortestDecimal()
{
    QFETCH(double, value);
    QTEST(Numbers::shortest(value), "expected");
    // An explicit C locale switches the separator to a point.
    QCOMPARE(Numbers::shortest(10.5, QLocale::c()), QStringLiteral("10.5"));
}

void TestUtil::findsDataFilesOfAnInstalledTree()
{
    // Installed, the program sits in bin/ and its data in share/blankar/
    // beside it, whatever the prefix: the Debian package is made from the
    // same binary that a local install puts under another prefix.
    const QString fileName = QStringLiteral("probe-%1.txt").arg(QCoreApplication::applicationPid());
    const QString beside = Paths::programDir() + fileName;
    // With no copy anywhere, the lookup falls back to the path beside the program. programDir ends
    // in a separator, since the name is appended directly.
    QCOMPARE(Paths::findProgramFile(fileName), beside);  // found nowhere: where it would be looked for first

    // cleanPath resolves "..", so this is the share/blankar folder beside the program's own
    // folder.
    const QString dataDir = QDir::cleanPath(Paths::programDir() + QStringLiteral("../share/blankar"));
    // The folders are removed in cleanup only if this test created them, so an existing data tree
    // is left alone.
    const bool madeDataDir = !QFileInfo::exists(dataDir);
    const QString installed = dataDir + QLatin1Char('/') + fileName;
    // The guard runs on every exit, including the early return of a failed QVERIFY, so probe files
    // never outlive the test.
    const auto cleanUp = qScopeGuard([&] {
        QFile::remove(installed);
        QFile::remove(beside);
        if (madeDataDir) {
            QDir().rmdir(dataDir);
            // QDir::rmdir removes only empty folders, so the share folder goes only if nothing
            // else is in it.
            QDir().rmdir(QFileInfo(dataDir).path());
        }
    });
    QVERIFY(QDir().mkpath(dataDir));
    auto touch = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x") == 1;
    };
    QVERIFY(touch(installed));
    // With no copy beside the program, the installed data folder is found.
    QCOMPARE(Paths::findProgramFile(fileName), installed);

    // A copy beside the program (a build folder) still comes first.
    QVERIFY(touch(beside));
    QCOMPARE(Paths::findProgramFile(fileName), beside);
}

// The macro supplies main() for this test class, and the moc include compiles the Q_OBJECT code
// generated for this file.
BLANKAR_CORE_TEST_MAIN(TestUtil)
#include "tst_util.moc"
