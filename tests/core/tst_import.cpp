/*
 * Checks the workbook reader and the sheet import built on it. The reader tests open fixture
 * workbooks in xlsx, xls and ods form. They compare single cells and the active sheet, and check
 * how number-format codes are classified. They also check the messages for broken or randomly
 * damaged files. The import tests run SheetImport over a real WorkbookReader or over
 * ScriptedSheet, an in-memory SpreadsheetAccess that counts cell reads and quits, so they can
 * check how many cells are read, when the rowRead and stopRequested hooks fire and that the
 * spreadsheet is quit once. The last test runs the built program with --dump-sheet and compares
 * its output with the JSON that importMainSheet uses.
 */
#include "coretest.h"

#include "core/document/graduate.h"
#include "core/import/sheetdump.h"
#include "core/import/sheetimport.h"
#include "core/import/spreadsheet.h"
#include "core/import/workbookformats.h"
#include "core/import/workbookreader.h"
#include "core/util/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// A sheet given cell by cell, counting what the import asks of it.
class ScriptedSheet : public SpreadsheetAccess
{
public:
    // Returned by startSpreadsheet; a test sets it false to make the import fail before any
    // workbook is opened, and canOpen below does the same for the opening step.
    bool canStart = true;
    bool canOpen = true;
    // Counters the tests compare afterwards: cellReads grows on every cellText call, including
    // reads of cells never set, and quits grows on every quitSpreadsheet call.
    int cellReads = 0;
    int quits = 0;

    // Replaces any text already at (row, column) and widens the last used column to the largest
    // column ever set; the bound never shrinks, even if a cell is set again.
    void set(int row, int column, const QString &text)
    {
        m_cells.insert({row, column}, text);
        m_lastColumn = qMax(m_lastColumn, column);
    }
    bool startSpreadsheet() override { return canStart; }
    bool openWorkbook(const QString &) override { return canOpen; }
    // Counts the read first, then returns the stored text, or an empty string for a cell that was
    // never set, so reading past the filled area is not an error.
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
    // Starts at 0, so a sheet with no cells set reports column 0.
    int lastUsedColumn() const override { return m_lastColumn; }
    // A fixed message; importCannotStartOrOpen checks that the import's failure message contains
    // it word for word.
    QString errorString() const override { return QStringLiteral("Файл зайнятий іншою програмою."); }

private:
    // Keyed by the (row, column) pair; both numbers start at 1 as in the reader tests, where (2,
    // 6) is F2.
    QHash<QPair<int, int>, QString> m_cells;
    int m_lastColumn = 0;
};

// Two subjects, one attestation subject and `graduates` graduates in rows 3 on.
void fillScripted(ScriptedSheet &sheet, int graduates)
{
    // Row 2 from column 6 (F): two subject names, the "*" that ends the subjects, one attestation
    // name, and the "*" that ends the attestation block, so "ДКА" falls in column 9.
    const QStringList header = {"Математика", "Фізика", "*", "ДКА", "*"};
    for (int i = 0; i < header.size(); ++i)
        sheet.set(2, 6 + i, header.at(i));
    // Each graduate fills column 1 (number), column 2 (name), marks under the two subjects in
    // columns 6 and 7 and the result under "ДКА" in column 9; for g = 0 that is row 3 with number
    // "100" and name "Учень 1". Columns 8 and 10, under the two "*", stay empty.
    for (int g = 0; g < graduates; ++g) {
        const int row = 3 + g;
        sheet.set(row, 1, QString::number(100 + g));
        sheet.set(row, 2, QStringLiteral("Учень %1").arg(g + 1));
        sheet.set(row, 6, QStringLiteral("10"));
        sheet.set(row, 7, QStringLiteral("11"));
        sheet.set(row, 9, QStringLiteral("12"));
    }
}

// Runs a fresh SheetImport over a fresh WorkbookReader, so no state carries from one fixture to
// the next.
SheetImport::Result importFixture(const QString &name)
{
    WorkbookReader reader;
    SheetImport sheetImport;
    return sheetImport.run(reader, testDataPath(name));
}

// Returns an empty array when the file cannot be opened, so a missing expected file fails the
// comparison rather than aborting the test.
QByteArray fileContents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

class TestImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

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
};

void TestImport::initTestCase()
{
    // Cell texts follow the user's locale: the sheets' users are Ukrainian.
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
    // The test case stops here if Paths::init fails, since importTemplate looks the template up
    // through Paths.
    QString error;
    QVERIFY2(Paths::init(&error), qPrintable(error));
}

void TestImport::readerActiveSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("firstSubject");
    // In every file the first sheet has "*" in F2: reading it would show.
    QTest::newRow("xlsx, LibreOffice") << "graduates.xlsx"
                                       << "Українська мова";
    // These fixtures are saved with another sheet active than the first. Reading F2 of the first
    // sheet would give "*" instead of the subject name expected.
    QTest::newRow("xls, LibreOffice") << "graduates.xls"
                                      << "Українська мова";
    QTest::newRow("ods, LibreOffice") << "graduates.ods"
                                      << "Українська мова";
    QTest::newRow("xlsx, openpyxl") << "openpyxl_active.xlsx"
                                    << "Математика";
    QTest::newRow("xls, xlwt") << "xlwt_active.xls"
                               << "Математика";
}

// Both the sheet name and F2 must come from the same, active sheet; the reader picks it by itself,
// with no sheet argument.
void TestImport::readerActiveSheet()
{
    QFETCH(QString, file);
    WorkbookReader reader;
    QVERIFY2(reader.openWorkbook(testDataPath(file)), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetName(), QStringLiteral("Відомість"));
    QTEST(reader.cellText(2, 6), "firstSubject");
}

void TestImport::readerCellText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    // One cell to read and the text it must give; the same probe list is checked against each of
    // the three LibreOffice-made files, so the formats must agree cell by cell.
    struct Probe
    {
        const char *what;
        int row;
        int column;
        QString expected;
    };
    // Decimals come back with a comma ("10,5", "0,3") because initTestCase made the Ukrainian
    // locale the default. A formula with an error result reads as "0", and a cell past the used
    // area, such as (200, 200), reads as empty text rather than failing.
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
    // Row names join file and probe, for example "graduates.xls: decimal", so a failure names both
    // the format and the case.
    for (const char *file : {"graduates.xlsx", "graduates.xls", "graduates.ods"}) {
        for (const Probe &p : probes)
            QTest::addRow("%s: %s", file, p.what) << file << p.row << p.column << p.expected;
    }
    // The openpyxl and xlwt fixtures have other contents, so their cells are listed one by one
    // instead of through the shared probes.
    QTest::newRow("openpyxl: inline string") << "openpyxl_active.xlsx" << 3 << 2 << "Шевченко Тарас Григорович";
    QTest::newRow("openpyxl: date in the 1904 system") << "openpyxl_active.xlsx" << 3 << 9 << "30.06.2024";
    QTest::newRow("openpyxl: decimal") << "openpyxl_active.xlsx" << 3 << 7 << "10,25";
    QTest::newRow("openpyxl: text with leading zeros") << "openpyxl_active.xlsx" << 4 << 5 << "00077";
    QTest::newRow("xlwt: date") << "xlwt_active.xls" << 3 << 9 << "28.06.2024";
    QTest::newRow("xlwt: decimal") << "xlwt_active.xls" << 3 << 7 << "7,5";
    QTest::newRow("xlwt: number") << "xlwt_active.xls" << 3 << 5 << "10001";
}

void TestImport::readerCellText()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(int, column);
    WorkbookReader reader;
    QVERIFY2(reader.openWorkbook(testDataPath(file)), qPrintable(reader.errorString()));
    QTEST(reader.cellText(row, column), "expected");
}

void TestImport::readerLongStringTable()
{
    // The generator's filler: one-byte and two-byte strings alternate, so the
    // string table's record boundaries fall inside both kinds.
    QStringList expected;
    // Rebuilds the generator's strings. For i = 3 this gives "Latin filler 3 xxx" (3 % 37 = 3
    // letters x), and for i = 1 it gives "Рядок 1 ж".
    for (int i = 0; i < 1500; ++i) {
        if (i % 3 == 0)
            expected << QStringLiteral("Latin filler %1 %2").arg(i).arg(QString(i % 37, QLatin1Char('x')));
        else
            expected << QStringLiteral("Рядок %1 %2").arg(i).arg(QString(i % 41, QChar(u'ж')));
    }
    WorkbookReader reader;
    QVERIFY2(reader.openWorkbook(testDataPath("xlwt_active.xls")), qPrintable(reader.errorString()));
    // The strings start in row 21 of column 26 (Z), one per row, so the last one is in row 1520.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(reader.cellText(21 + i, 26), expected.at(i));
    // Column Z is the rightmost cell in use; nothing of the string block spills past it.
    QCOMPARE(reader.lastUsedColumn(), 26);
}

void TestImport::readerNumberFormats_data()
{
    using WorkbookFormats::NumberKind;
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("kind");
    // Quoted or escaped letters and a colour tag leave a code a number. "m" counts as minutes
    // after "h" or before "s" and as month otherwise. A code with both date and time parts is
    // DateTime.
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

void TestImport::readerNumberFormats()
{
    QFETCH(QString, code);
    QTEST(int(WorkbookFormats::formatCodeKind(code)), "kind");
}

void TestImport::readerBrokenFiles_data()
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

void TestImport::readerBrokenFiles()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    WorkbookReader reader;
    // A failed open must also leave the reader empty: lastUsedColumn reports 0 afterwards.
    QVERIFY(!reader.openWorkbook(testDataPath(file)));
    QVERIFY2(reader.errorString().contains(reason), qPrintable(reader.errorString()));
    QCOMPARE(reader.lastUsedColumn(), 0);
}

void TestImport::readerMutatedFilesEndWithAMessage_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xls") << "graduates.xls";
    QTest::newRow("xls with a long string table") << "xlwt_active.xls";
    QTest::newRow("xlsx") << "graduates.xlsx";
    QTest::newRow("ods") << "graduates.ods";
}

void TestImport::readerMutatedFilesEndWithAMessage()
{
    // Damage of any kind ends in a sheet or in a message: never a crash, a
    // hang or a failure without words.
    QFETCH(QString, file);
    // The original must be readable, or every round would fail for the wrong reason.
    const QByteArray original = fileContents(testDataPath(file));
    QVERIFY(!original.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mutated.") + QFileInfo(file).suffix());
    // A fixed seed gives the same 500 rounds on every run, so a failing round number can be
    // replayed.
    QRandomGenerator random(2024);
    int failures = 0;
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = original;
        // Every tenth round (9, 19, …) cuts the file to a random length in [0, size). The others
        // overwrite 1 to 6 random bytes with random values.
        if (round % 10 == 9) {
            bytes.truncate(random.bounded(int(bytes.size())));
        } else {
            const int changes = 1 + random.bounded(6);
            for (int i = 0; i < changes; ++i)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
        }
        // Truncate on each round makes sure no bytes from a longer earlier round remain in the
        // file.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();

        WorkbookReader reader;
        SheetImport sheetImport;
        const SheetImport::Result result = sheetImport.run(reader, path);
        // A damaged file may still import; only outcomes other than Imported must carry a message.
        if (result.outcome != SheetImport::Outcome::Imported) {
            ++failures;
            QVERIFY2(!result.message.isEmpty(), qPrintable(QStringLiteral("round %1").arg(round)));
        }
    }
    // Without any failure the mutations would not have reached the parts the reader checks.
    QVERIFY(failures > 0);  // the damage did reach the reader
}

void TestImport::importMainSheet_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("xlsx") << "graduates.xlsx";
    QTest::newRow("xls") << "graduates.xls";
    QTest::newRow("ods") << "graduates.ods";
}

void TestImport::importMainSheet()
{
    QFETCH(QString, file);
    const SheetImport::Result result = importFixture(file);
    QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
    QVERIFY(result.message.isEmpty());
    // The fixture has no graduate with too many marks, so the flag must stay false.
    QVERIFY(!result.sheet.manyMarks);
    // The name row 7 holds comes after the empty name of row 6: not read.
    QCOMPARE(QString::fromUtf8(SheetDump::toJson(result.sheet)),
             QString::fromUtf8(fileContents(testDataPath("graduates.expected.json"))));
}

void TestImport::importShapes_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("subjects");
    QTest::addColumn<int>("attestation");
    QTest::addColumn<QList<int>>("subjCounts");
    QTest::addColumn<bool>("manyMarks");
    // The columns give subject and attestation counts, each graduate's subjectCount (its size is
    // the number of graduates) and the expected manyMarks flag. With 33 subjects, two graduates
    // with 32 leave manyMarks false, and one more with 33 sets it.
    QTest::newRow("no subjects") << "no_subjects.xlsx" << 0 << 1 << QList<int> {0} << false;
    QTest::newRow("empty B3") << "empty_b3.xlsx" << 1 << 1 << QList<int> {} << false;
    QTest::newRow("32 marks") << "marks32.xlsx" << 33 << 0 << QList<int> {32, 32} << false;
    QTest::newRow("33 marks") << "marks33.xlsx" << 33 << 0 << QList<int> {32, 33, 33} << true;
}

void TestImport::importShapes()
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
    // Every graduate carries one mark per subject and one result per attestation subject, whatever
    // its own subjectCount; in "no subjects" that is 0 marks and 1 result.
    for (int i = 0; i < subjCounts.size(); ++i) {
        const Graduate &p = result.sheet.graduates.at(i);
        QCOMPARE(p.subjectCount, subjCounts.at(i));
        QCOMPARE(p.marks.size(), subjects);
        QCOMPARE(p.attestationResults.size(), attestation);
    }
    QTEST(result.sheet.manyMarks, "manyMarks");
}

void TestImport::importHeaderWithoutEnd_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("says");
    // 16384 subject columns run up to XFD, the last column, without a closing "*". The message
    // names that column.
    QTest::newRow("16384 subjects, no \"*\"")
        << "header_no_end.xlsx"
        << "після назв предметів немає клітинки \"*\" (перевірено до стовпця XFD)";
    QTest::newRow("attestation without its \"*\"") << "dpa_no_end.xlsx"
                                                   << "немає другої клітинки \"*\"";
}

void TestImport::importHeaderWithoutEnd()
{
    QFETCH(QString, file);
    QFETCH(QString, says);
    const SheetImport::Result result = importFixture(file);
    // An unended header ends the import with the file name in the message and no graduates read.
    QCOMPARE(result.outcome, SheetImport::Outcome::HeaderUnended);
    QVERIFY2(result.message.contains(says), qPrintable(result.message));
    QVERIFY(result.message.contains(file));
    QVERIFY(result.sheet.graduates.isEmpty());
}

void TestImport::importReadsEachCellOnce()
{
    ScriptedSheet sheet;
    fillScripted(sheet, 3);
    SheetImport sheetImport;
    int idles = 0;
    // rowRead is called each time the import reaches one of its progress points; the lambda counts
    // the calls.
    sheetImport.rowRead = [&idles] { ++idles; };
    const SheetImport::Result result = sheetImport.run(sheet, QStringLiteral("/tmp/група.xls"));
    QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
    QCOMPARE(result.sheet.graduates.size(), 3);
    QCOMPARE(result.sheet.graduates.at(2).attestationResults, QStringList {"12"});
    // rows keeps the sheet row each graduate came from, here 3, 4 and 5 as fillScripted placed
    // them.
    QCOMPARE(result.sheet.rows, (QVector<int> {3, 4, 5}));
    // Header cells with their two "*", the first name, then per graduate the
    // five fixed columns (the next name included), two marks and one result.
    QCOMPARE(sheet.cellReads, 5 + 1 + 3 * (5 + 2 + 1));
    // After opening, after each header name, before the rows, after each row.
    QCOMPARE(idles, 1 + 3 + 1 + 3);
    // The spreadsheet is quit once at the end of a successful run.
    QCOMPARE(sheet.quits, 1);
}

void TestImport::importStops()
{
    {
        ScriptedSheet sheet;
        fillScripted(sheet, 5);
        SheetImport sheetImport;
        // Stopping at the first question gives Stopped with no cell read, and the spreadsheet is
        // still quit.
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
        // The calls go 1 after opening, 2 before graduate 1, 3 before graduate 2, and 4 (true)
        // before graduate 3. A stop during the rows keeps the two graduates read, and the outcome
        // stays Imported.
        sheetImport.stopRequested = [&asked] { return ++asked == 4; };
        const SheetImport::Result result = sheetImport.run(sheet, QStringLiteral("a.xls"));
        QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
        QCOMPARE(result.sheet.graduates.size(), 2);
        QCOMPARE(sheet.quits, 1);
    }
}

void TestImport::importCannotStartOrOpen()
{
    ScriptedSheet notStarting;
    notStarting.canStart = false;
    SheetImport sheetImport;
    // Even when starting fails, quitSpreadsheet is still called once.
    QCOMPARE(sheetImport.run(notStarting, QStringLiteral("a.xls")).outcome, SheetImport::Outcome::NotStarted);
    QCOMPARE(notStarting.quits, 1);

    ScriptedSheet notOpening;
    notOpening.canOpen = false;
    // The same SheetImport object is used for a second run, so nothing from the first run may
    // affect it.
    const SheetImport::Result result = sheetImport.run(notOpening, QStringLiteral("/home/u/група 31.xls"));
    QCOMPARE(result.outcome, SheetImport::Outcome::NotOpened);
    // The message shows the path in the platform's native separators and includes the reader's own
    // error text.
    QVERIFY(result.message.contains(QDir::toNativeSeparators(QStringLiteral("/home/u/група 31.xls"))));
    QVERIFY(result.message.contains(notOpening.errorString()));
    QCOMPARE(notOpening.cellReads, 0);
    QCOMPARE(notOpening.quits, 1);
}

void TestImport::importTemplate()
{
    // The shipped template, where the program looks for it, imports as a
    // sheet with example subjects and no graduates.
    const QString path = Paths::findProgramFile(QStringLiteral("Шаблон вiдомостi.xlt"));
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    WorkbookReader reader;
    SheetImport sheetImport;
    const SheetImport::Result result = sheetImport.run(reader, path);
    QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
    QVERIFY(result.sheet.subjectNames.size() >= 3);
    // A "*" inside a name, as here, does not end the subject list.
    QVERIFY(result.sheet.subjectNames.contains(QStringLiteral("Фізична*культура")));
    QCOMPARE(result.sheet.attestationNames.size(), 1);
    QVERIFY(result.sheet.graduates.isEmpty());
    // The reader can be opened again after a run. The template's row 2 has headings in all of A to
    // E.
    QVERIFY(reader.openWorkbook(path));
    const QStringList headings = {reader.cellText(2, 1), reader.cellText(2, 2), reader.cellText(2, 3),
                                  reader.cellText(2, 4), reader.cellText(2, 5)};
    QVERIFY(!headings.contains(QString()));
}

void TestImport::dumpSheetCommand()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));  // the dump must need no display
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The child process gets the Ukrainian locale too, so its numbers print as in the expected
    // JSON.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("uk_UA.UTF-8"));

    QProcess blankar;
    blankar.setProcessEnvironment(env);
    // BLANKAR_EXECUTABLE is the program's path as a string macro; the dump must match the expected
    // JSON that importMainSheet compares against.
    blankar.start(QStringLiteral(BLANKAR_EXECUTABLE), {"--dump-sheet", testDataPath("graduates.ods")});
    // Sixty seconds at most, so a hang fails the test instead of stalling it.
    QVERIFY(blankar.waitForFinished(60000));
    QCOMPARE(blankar.exitStatus(), QProcess::NormalExit);
    QCOMPARE(blankar.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(blankar.readAllStandardOutput()),
             QString::fromUtf8(fileContents(testDataPath("graduates.expected.json"))));

    // A broken file must end with a non-zero exit code, nothing on stdout and the file name on
    // stderr.
    blankar.start(QStringLiteral(BLANKAR_EXECUTABLE), {"--dump-sheet", testDataPath("truncated.xlsx")});
    QVERIFY(blankar.waitForFinished(60000));
    QVERIFY(blankar.exitCode() != 0);
    QVERIFY(blankar.readAllStandardOutput().isEmpty());
    QVERIFY(QString::fromUtf8(blankar.readAllStandardError()).contains(QStringLiteral("truncated.xlsx")));
}

BLANKAR_CORE_TEST_MAIN(TestImport)
#include "tst_import.moc"
