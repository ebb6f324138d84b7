/*
 * Qt Test suite that checks the mark and gender vocabulary, the workbook reader on xlsx, xls and
 * ods files, the sheet import, and importing in the main window. Data-driven slots pair an X_data
 * function that fills named columns with an X function that reads them through QFETCH and QTEST.
 * ScriptedSheet is a SpreadsheetAccess whose cells are set in code and which counts cell reads and
 * quits, so the import's reading order and cleanup can be checked exactly. The window tests build
 * a shown TMainF through shownWindow and inspect what FileDialog and MessageBox recorded instead
 * of real dialogs, plus the list, model, title and ribbon page.
 */
#include "testsupport.h"

#include "app/helptexts.h"
#include "app/mainwindow.h"
#include "data/pupil.h"
#include "data/sheetdump.h"
#include "data/sheetimport.h"
#include "data/spreadsheet.h"
#include "data/vocabulary.h"
#include "data/workbookformats.h"
#include "data/workbookreader.h"

#include <QAction>
#include <QDesktopServices>
#include <QFrame>
#include <QListWidget>
#include <QMenu>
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
    // Switches for what StartSpreadsheet and OpenWorkbook return, so the import's NotStarted and
    // NotOpened paths can be forced.
    bool canStart = true;
    bool canOpen = true;
    // Raised by every CellText and QuitSpreadsheet call, empty cells included, so the tests can
    // count exactly what the import asked for.
    int cellReads = 0;
    int quits = 0;

    // Cells never set read back as an empty QString through QHash::value, and the last used column
    // only ever widens; for example, setting columns 6 to 10 makes it 10.
    void set(int row, int column, const QString &text)
    {
        m_cells.insert({row, column}, text);
        m_lastColumn = qMax(m_lastColumn, column);
    }
    bool StartSpreadsheet() override { return canStart; }
    bool OpenWorkbook(const QString &) override { return canOpen; }
    // Counts the call before the lookup, so a read of an empty or unset cell is counted as well.
    QString CellText(int row, int column) override
    {
        ++cellReads;
        return m_cells.value({row, column});
    }
    bool QuitSpreadsheet() override
    {
        ++quits;
        return true;
    }
    // Zero when nothing was set, otherwise the largest column ever passed to set.
    int lastUsedColumn() const override { return m_lastColumn; }
    // Fixed text whatever happened; importCannotStartOrOpen expects it inside the NotOpened
    // message.
    QString errorString() const override { return QStringLiteral("Файл зайнятий іншою програмою."); }

private:
    QHash<QPair<int, int>, QString> m_cells;
    int m_lastColumn = 0;
};

// Two subjects, one attestation subject and `graduates` graduates in rows 3 on.
void fillScripted(ScriptedSheet &sheet, int graduates)
{
    // Header row 2 from column 6: two subject names, the "*" that ends the subjects, one
    // attestation name and the "*" that ends attestation, so columns 6 to 10.
    const QStringList header = {"Математика", "Фізика", "*", "ДКА", "*"};
    for (int i = 0; i < header.size(); ++i)
        sheet.set(2, 6 + i, header.at(i));
    // Graduate g goes to row 3 + g with a number in column 1, a name in column 2, marks in columns
    // 6 and 7 and the attestation result in column 9, under its header; g = 0 gives row 3, "100",
    // "Учень 1".
    for (int g = 0; g < graduates; ++g) {
        const int row = 3 + g;
        sheet.set(row, 1, QString::number(100 + g));
        sheet.set(row, 2, QStringLiteral("Учень %1").arg(g + 1));
        sheet.set(row, 6, QStringLiteral("10"));
        sheet.set(row, 7, QStringLiteral("11"));
        sheet.set(row, 9, QStringLiteral("12"));
    }
}

// Runs the whole import with a real WorkbookReader on a file from the test data folder.
SheetImport::Result importFixture(const QString &name)
{
    WorkbookReader reader;
    SheetImport sheetImport;
    return sheetImport.run(reader, testDataPath(name));
}

// Gives an empty array when the file cannot be opened, so callers that need contents check isEmpty
// or compare against an expected text.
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
    // Every URL passed to open, in the order it came.
    QList<QUrl> urls;
public slots:
    // A slot, since QDesktopServices reaches it by the name "open" given to setUrlHandler; that is
    // why the class carries Q_OBJECT.
    void open(const QUrl &url) { urls << url; }
};

// Closes every pop-up menu as soon as it shows, noting which it was.
class PopupCloser : public QObject
{
public:
    QStringList shown;
    // Polls every 10 ms for an active QMenu. A menu shown with exec runs its own event loop, in
    // which this timer still fires, so closing the menu lets the blocked call return; the menu's
    // objectName is noted first, and a menu without one adds an empty string.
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

// Qt Test runs initTestCase before the other private slots, and each X_data slot supplies the rows
// for X.
class TestData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void markWordLookup_data();
    void markWordLookup();
    void genderEnding_data();
    void genderEnding();
    void vocabularyTables();
    void splitFio_data();
    void splitFio();
    void gender_data();
    void gender();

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
    void windowImportFailureKeepsList_data();
    void windowImportFailureKeepsList();
    void windowManyMarksMenu_data();
    void windowManyMarksMenu();
    void windowStopBeforeReading();
    void windowOpenTemplate();
};

// Lookup ignores letter case ("ЗВ", "Зв", "зв") but nothing else: a trailing space, "10.0", "010",
// "10,5" or the prefix "зарахов" all find no word and give an empty string, as does an empty key.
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
    // A fresh Vocabulary per row, so no row depends on another's lookups.
    QTEST(Vocabulary().markWord(key), "expected");
}

// withGenderEnding adds a gendered ending only to an exact lowercase stem; a capitalised stem or
// any other word comes back unchanged.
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

// MarkWords holds "key=word" strings, 21 of them with "на" at index 12; MonthNames has 13 entries
// whose index 0 is a single space, so month numbers 1 to 12 index it directly.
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

// The first space parts line1 from line2; underscores before it become spaces, those after it
// stay, hyphens are kept, and with no space everything lands in line1.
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

// Only "ж" in either case counts as female; a Latin letter or an empty string does not.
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
    // Both ending helpers take the bool from isFemale, so the two checks follow whatever the
    // gender row decided.
    QCOMPARE(topGenderEnding(isFemale(gender)), female ? QStringLiteral("лась") : QStringLiteral("вся"));
    QCOMPARE(lowerGenderEnding(isFemale(gender)), female ? QStringLiteral("ла") : QStringLiteral("в"));
}

// Expected texts such as "10,5" or "0,3" use a decimal comma, so this default must be in place
// before any reader test runs.
void TestData::initTestCase()
{
    // Cell texts follow the user's locale: the sheets' users are Ukrainian.
    QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
}

// ---------------------------------------------------------------------------
// Workbook reader

void TestData::readerActiveSheet_data()
{
    // firstSubject is the text the active sheet holds at row 2, column 6 (F2).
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

// Reading F2 as (2, 6) shows that CellText takes 1-based row and column; the sheet name proves the
// reader picked the active sheet rather than the first one.
void TestData::readerActiveSheet()
{
    QFETCH(QString, file);
    WorkbookReader reader;
    QVERIFY2(reader.OpenWorkbook(testDataPath(file)), qPrintable(reader.errorString()));
    QCOMPARE(reader.sheetName(), QStringLiteral("Відомість"));
    QTEST(reader.CellText(2, 6), "firstSubject");
}

// Every probe runs against all three graduates files, so each cell has to read identically in
// xlsx, xls and ods; the rows after the loop check cells that exist only in the two other
// generated files.
void TestData::readerCellText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    // what only names the test row; row and column are 1-based, as CellText takes them.
    struct Probe
    {
        const char *what;
        int row;
        int column;
        QString expected;
    };
    // Among the probes: a formula error reads as "0", a boolean result as "True", a 25% cell as
    // its value "0,25", a 0.1 + 0.2 sum as the "0,3" the sheet shows, and a long number with 15
    // significant digits then zeros, with neither exponent nor group separator; a cell far past
    // the data reads empty.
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
    // addRow names each row "file: probe", so a failure shows both the format and the cell.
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
    QVERIFY2(reader.OpenWorkbook(testDataPath(file)), qPrintable(reader.errorString()));
    QTEST(reader.CellText(row, column), "expected");
}

// Column 26 holds 1500 strings from row 21, long enough that the xls string table is split across
// several records.
void TestData::readerLongStringTable()
{
    // The generator's filler: one-byte and two-byte strings alternate, so the
    // string table's record boundaries fall inside both kinds.
    QStringList expected;
    // The expected strings are rebuilt with the generator's pattern: i = 3 gives "Latin filler 3
    // xxx" (3 % 37 x's), i = 4 gives "Рядок 4 жжжж" (4 % 41 ж's).
    for (int i = 0; i < 1500; ++i) {
        if (i % 3 == 0)
            expected << QStringLiteral("Latin filler %1 %2").arg(i).arg(QString(i % 37, QLatin1Char('x')));
        else
            expected << QStringLiteral("Рядок %1 %2").arg(i).arg(QString(i % 41, QChar(u'ж')));
    }
    WorkbookReader reader;
    QVERIFY2(reader.OpenWorkbook(testDataPath("xlwt_active.xls")), qPrintable(reader.errorString()));
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(reader.CellText(21 + i, 26), expected.at(i));
    // The filler sits in the rightmost used column, so lastUsedColumn must reach it.
    QCOMPARE(reader.lastUsedColumn(), 26);
}

// Quoted text, escaped letters and a colour in brackets leave a format numeric; "m" counts as
// minutes after an hour or before seconds and as a month otherwise; a bracketed locale prefix does
// not hide a date.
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

// reason is a fragment of the error text, matched with contains rather than equality.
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
    QVERIFY(!reader.OpenWorkbook(testDataPath(file)));
    QVERIFY2(reader.errorString().contains(reason), qPrintable(reader.errorString()));
    // A failed open also leaves lastUsedColumn at 0.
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
    // The fixed seed makes all 500 rounds the same on every run, so a failing round number
    // reported below can be replayed.
    QRandomGenerator random(2024);
    int failures = 0;
    for (int round = 0; round < 500; ++round) {
        QByteArray bytes = original;
        // Every tenth round (round % 10 == 9) truncates, and since bounded(size) returns 0 to size
        // - 1 it removes at least one byte and may remove all; the other rounds overwrite 1 to 6
        // bytes at random positions, which may repeat or keep a byte's value.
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
        // The whole import runs, not just OpenWorkbook, so damage that shows up only while cells
        // are read is caught too.
        const SheetImport::Result result = sheetImport.run(reader, path);
        // Only rounds that did not import must carry a message; a round whose damage still
        // produced a sheet passes.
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

// The import's JSON dump is compared as text with the same expected file dumpSheetCommand uses, so
// the window import and the command line dump must agree.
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

// subjCounts holds each pupil's SubjCount and its size is the pupil count: "no subjects" gives one
// pupil with count 0, "empty B3" gives no pupils; 32 marks leave manyMarks off, while a pupil with
// 33 turns it on.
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
    QCOMPARE(result.sheet.SubjectNames.size(), subjects);
    QCOMPARE(result.sheet.DpaNames.size(), attestation);
    QCOMPARE(result.sheet.Pupils.size(), subjCounts.size());
    // Each pupil's Marks and DPA are sized to the header's subject and attestation counts, even
    // when they are zero.
    for (int i = 0; i < subjCounts.size(); ++i) {
        const TPupil &p = result.sheet.Pupils.at(i);
        QCOMPARE(p.SubjCount, subjCounts.at(i));
        QCOMPARE(p.Marks.size(), subjects);
        QCOMPARE(p.DPA.size(), attestation);
    }
    QTEST(result.sheet.manyMarks, "manyMarks");
}

void TestData::importHeaderWithoutEnd_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("says");
    // With subject names filling every column up to XFD, the 16384th, the search for "*" ends
    // there and names that limit in its message.
    QTest::newRow("16384 subjects, no \"*\"")
        << "header_no_end.xlsx"
        << "після назв предметів немає клітинки \"*\" (перевірено до стовпця XFD)";
    QTest::newRow("attestation without its \"*\"") << "dpa_no_end.xlsx"
                                                   << "немає другої клітинки \"*\"";
}

// An unended header ends with HeaderUnended, no pupils, and a message that names the file.
void TestData::importHeaderWithoutEnd()
{
    QFETCH(QString, file);
    QFETCH(QString, says);
    const SheetImport::Result result = importFixture(file);
    QCOMPARE(result.outcome, SheetImport::Outcome::HeaderUnended);
    QVERIFY2(result.message.contains(says), qPrintable(result.message));
    QVERIFY(result.message.contains(file));
    QVERIFY(result.sheet.Pupils.isEmpty());
}

void TestData::importReadsEachCellOnce()
{
    ScriptedSheet sheet;
    fillScripted(sheet, 3);
    SheetImport sheetImport;
    int idles = 0;
    // processEvents is the import's hook for letting events through; here it only counts the
    // calls.
    sheetImport.processEvents = [&idles] { ++idles; };
    const SheetImport::Result result = sheetImport.run(sheet, QStringLiteral("/tmp/група.xls"));
    QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
    QCOMPARE(result.sheet.Pupils.size(), 3);
    QCOMPARE(result.sheet.Pupils.at(2).DPA, QStringList{"12"});
    // rows holds the sheet row each pupil came from.
    QCOMPARE(result.sheet.rows, (QVector<int>{3, 4, 5}));
    // Header cells with their two "*", the first name, then per graduate the
    // five fixed columns (the next name included), two marks and one result.
    QCOMPARE(sheet.cellReads, 5 + 1 + 3 * (5 + 2 + 1));
    // After opening, after each header name, before the rows, after each row.
    QCOMPARE(idles, 1 + 3 + 1 + 3);
    // QuitSpreadsheet is called once per run.
    QCOMPARE(sheet.quits, 1);
}

void TestData::importStops()
{
    {
        ScriptedSheet sheet;
        fillScripted(sheet, 5);
        SheetImport sheetImport;
        // Stopping at the first question reads no cells and still ends with one QuitSpreadsheet.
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
        // Asks 1 (after opening), 2 and 3 (before rows 3 and 4) return false and ask 4 returns
        // true, so two pupils remain; a stop once rows have been read still reports Imported.
        sheetImport.stopRequested = [&asked] { return ++asked == 4; };
        const SheetImport::Result result = sheetImport.run(sheet, QStringLiteral("a.xls"));
        QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
        QCOMPARE(result.sheet.Pupils.size(), 2);
        QCOMPARE(sheet.quits, 1);
    }
}

void TestData::importCannotStartOrOpen()
{
    ScriptedSheet notStarting;
    notStarting.canStart = false;
    SheetImport sheetImport;
    // Even when the sheet never started, QuitSpreadsheet still runs once.
    QCOMPARE(sheetImport.run(notStarting, QStringLiteral("a.xls")).outcome, SheetImport::Outcome::NotStarted);
    QCOMPARE(notStarting.quits, 1);

    ScriptedSheet notOpening;
    notOpening.canOpen = false;
    const SheetImport::Result result = sheetImport.run(notOpening, QStringLiteral("/home/u/група 31.xls"));
    QCOMPARE(result.outcome, SheetImport::Outcome::NotOpened);
    // The NotOpened message shows the path with native separators and the sheet's own errorString,
    // and no cell is read.
    QVERIFY(result.message.contains(QDir::toNativeSeparators(QStringLiteral("/home/u/група 31.xls"))));
    QVERIFY(result.message.contains(notOpening.errorString()));
    QCOMPARE(notOpening.cellReads, 0);
    QCOMPARE(notOpening.quits, 1);
}

void TestData::importTemplate()
{
    // The shipped template, where the program looks for it, imports as a
    // sheet with example subjects and no graduates.
    const QString path = Paths::findProgramFile(TMainF::templateFileName());
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    WorkbookReader reader;
    SheetImport sheetImport;
    const SheetImport::Result result = sheetImport.run(reader, path);
    QCOMPARE(result.outcome, SheetImport::Outcome::Imported);
    QVERIFY(result.sheet.SubjectNames.size() >= 3);
    QVERIFY(result.sheet.SubjectNames.contains(QStringLiteral("Фізична*культура")));
    QCOMPARE(result.sheet.DpaNames.size(), 1);
    QVERIFY(result.sheet.Pupils.isEmpty());
    // The workbook is opened again before the headings are read, since run has already called
    // QuitSpreadsheet on this reader.
    QVERIFY(reader.OpenWorkbook(path));
    // Row 2 columns 1 to 5 must all hold heading text.
    const QStringList headings = {reader.CellText(2, 1), reader.CellText(2, 2), reader.CellText(2, 3),
                                  reader.CellText(2, 4), reader.CellText(2, 5)};
    QVERIFY(!headings.contains(QString()));
}

void TestData::dumpSheetCommand()
{
    // The child gets no display variables, and its locale is uk_UA so its decimal commas match the
    // expected JSON.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM")); // the dump must need no display
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("uk_UA.UTF-8"));

    QProcess blankar;
    blankar.setProcessEnvironment(env);
    // BLANKAR_EXECUTABLE is the built program; with --dump-sheet it prints the imported sheet as
    // JSON on standard output.
    blankar.start(QStringLiteral(BLANKAR_EXECUTABLE), {"--dump-sheet", testDataPath("graduates.ods")});
    QVERIFY(blankar.waitForFinished(60000));
    QCOMPARE(blankar.exitStatus(), QProcess::NormalExit);
    QCOMPARE(blankar.exitCode(), 0);
    QCOMPARE(QString::fromUtf8(blankar.readAllStandardOutput()),
             QString::fromUtf8(fileContents(testDataPath("graduates.expected.json"))));

    // The same QProcess is reused with the same environment; a broken file must give a nonzero
    // exit, no output, and an error on stderr that names the file.
    blankar.start(QStringLiteral(BLANKAR_EXECUTABLE), {"--dump-sheet", testDataPath("truncated.xlsx")});
    QVERIFY(blankar.waitForFinished(60000));
    QVERIFY(blankar.exitCode() != 0);
    QVERIFY(blankar.readAllStandardOutput().isEmpty());
    QVERIFY(QString::fromUtf8(blankar.readAllStandardError()).contains(QStringLiteral("truncated.xlsx")));
}

// ---------------------------------------------------------------------------
// Import in the main window

namespace {

// Gives nullptr if the window never appears, so each caller QVERIFYs the result;
// MessageBox::clearShown drops anything shown during startup so the tests see only their own
// messages.
std::unique_ptr<TMainF> shownWindow()
{
    auto w = std::make_unique<TMainF>();
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    MessageBox::clearShown();
    return w;
}

// Dereferences the tab widget and its current page without a check, so sPageControl1 must exist
// and have a page.
QString ribbonPage(const TMainF &w)
{
    return w.findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->currentWidget()->objectName();
}

// The list's texts in display order.
QStringList listItems(const TMainF &w)
{
    QStringList items;
    for (int i = 0; i < w.pupilList()->count(); ++i)
        items << w.pupilList()->item(i)->text();
    return items;
}

} // namespace

void TestData::windowImport()
{
    auto w = shownWindow();
    QVERIFY(w);
    const QString first = testDataPath("graduates.xlsx");
    // Queues the name the next file dialog returns, so triggering the action opens this file
    // without waiting for input.
    FileDialog::setNextFileName(first);
    w->action(QStringLiteral("acImportFromExcel"))->trigger();

    QVERIFY(
        FileDialog::lastFilter().startsWith(QStringLiteral("Файли MS Excel (*.xls; *.xlsx)|*.xls;*.xlsx")));
    QVERIFY2(MessageBox::shown().isEmpty(), qPrintable(MessageBox::shown().value(0).text));
    QCOMPARE(listItems(*w), QStringList({"Іваненко Петро Олексійович", "Коваль Марія Петрівна",
                                         "Сидоренко-Бойко_Анна Іванівна"}));
    QCOMPARE(w->pupilList()->currentRow(), 0);
    QCOMPARE(w->model().current, 0);
    QCOMPARE(w->model().SubjectNames.size(), 4);
    QCOMPARE(w->model().DpaNames.size(), 2);
    // The second pupil's first mark is the three spaces of row 4, column 6, kept untrimmed as the
    // reader gives them.
    QCOMPARE(w->model().Pupils.at(1).Marks.at(0), QStringLiteral("   "));
    QCOMPARE(w->importedFileName(), first);
    QCOMPARE(w->windowTitle(), TMainF::windowCaption(QString(), first));
    QVERIFY(w->windowTitle().contains(QStringLiteral("\"graduates\"")));
    QVERIFY(w->action(QStringLiteral("acPrint"))->isEnabled());
    QVERIFY(w->action(QStringLiteral("acSelectPrinter"))->isEnabled());
    // The help text is the graduates help paragraphs joined by "\r\r" plus a trailing "\r\r".
    QCOMPARE(w->helpText(), HelpTexts::HelpGraduates().join(QStringLiteral("\r\r")) + QStringLiteral("\r\r"));
    QVERIFY(!w->findChild<QFrame *>(QStringLiteral("WaitPanel"))->isVisible());
    QVERIFY(!w->stopRequested());
    QVERIFY(!QApplication::overrideCursor());
    // A finished import switches the ribbon to the print page and leaves no wait panel, stop
    // request or override cursor behind.
    QCOMPARE(ribbonPage(*w), QStringLiteral("tshPrint"));

    // A second sheet, this time dropped: it replaces the first completely.
    const QString second = testDataPath("no_subjects.xlsx");
    w->openFile(second);
    QCOMPARE(listItems(*w), QStringList{"Перший Учень"});
    QVERIFY(w->model().SubjectNames.isEmpty());
    QCOMPARE(w->model().Pupils.size(), 1);
    QVERIFY(w->model().Pupils.at(0).Marks.isEmpty());
    QCOMPARE(w->importedFileName(), second);
    QVERIFY(w->windowTitle().contains(QStringLiteral("\"no_subjects\"")));

    // A sheet without graduates empties the list; printing stays enabled.
    w->openFile(testDataPath("empty_b3.xlsx"));
    QCOMPARE(w->pupilList()->count(), 0);
    QVERIFY(w->model().Pupils.isEmpty());
    // With no pupils, current becomes -1.
    QCOMPARE(w->model().current, -1);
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
    // Index 1 is the data page (tshData, as windowStopBeforeReading shows), so the ribbon check at
    // the end shows which page a failed import leaves.
    w->findChild<QTabWidget *>(QStringLiteral("sPageControl1"))->setCurrentIndex(1);
    const QStringList before = listItems(*w);
    QCOMPARE(before.size(), 3);

    w->ImportWorkbook(testDataPath(file));
    // Exactly one error message, naming the failing path; the list, model, file name and title
    // keep the earlier sheet, yet the ribbon still ends on tshPrint.
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MessageBox::Error);
    QVERIFY(MessageBox::shown().first().text.contains(QDir::toNativeSeparators(testDataPath(file))));
    QCOMPARE(listItems(*w), before);
    QCOMPARE(w->model().Pupils.size(), 3);
    QCOMPARE(w->model().SubjectNames.size(), 4);
    QCOMPARE(w->importedFileName(), good);
    QCOMPARE(w->windowTitle(), TMainF::windowCaption(QString(), good));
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
    // Created before the import, so its timer is already running when the import opens the menu.
    PopupCloser closer;
    w->ImportWorkbook(testDataPath(file));
    // Only the 33-marks file opens a menu, and only once even though two graduates go past 32.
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
    // A zero-delay timer cannot fire until events are processed, which first happens inside the
    // second import's wait panel, so the click lands during that import.
    QTimer::singleShot(0, stop, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
    w->ImportWorkbook(testDataPath("no_subjects.xlsx"));

    // The stopped import changes nothing: the earlier sheet and file name stay, the stop flag is
    // cleared, the panel is hidden and no message appears.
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
    // Sends every file URL the program opens to desktop.open instead of the real desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &desktop, "open");
    w->action(QStringLiteral("acOpenTemplate"))->trigger();
    QCOMPARE(desktop.urls.size(), 1);
    const QString opened = desktop.urls.first().toLocalFile();
    QCOMPARE(QFileInfo(opened).fileName(), QStringLiteral("Шаблон вiдомостi.xlt"));
    // U+0456 is the Cyrillic "і".
    QVERIFY(!opened.contains(QChar(0x0456))); // both "i" are Latin
    QVERIFY(QFileInfo(opened).isFile());
    QVERIFY(MessageBox::shown().isEmpty());

    // Without the file beside the program the user is told so.
    const QString beside = Paths::ProgramDir() + TMainF::templateFileName();
    const QString aside = beside + QStringLiteral(".aside");
    QVERIFY(QFile::rename(beside, aside));
    // If another installed copy is still found, the action is not triggered, since it would open
    // that copy instead.
    const bool installedElsewhere = QFileInfo::exists(Paths::findProgramFile(TMainF::templateFileName()));
    if (!installedElsewhere)
        w->action(QStringLiteral("acOpenTemplate"))->trigger();
    // The file is renamed back and the handler removed before any QSKIP, so a skipped test still
    // leaves both as they were.
    QVERIFY(QFile::rename(aside, beside));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    if (installedElsewhere)
        QSKIP("an installed template is found instead");
    // Still one URL: the missing template opened nothing and gave one error message instead.
    QCOMPARE(desktop.urls.size(), 1);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().icon, MessageBox::Error);
    QCOMPARE(MessageBox::shown().first().text, QStringLiteral("Файл шаблону не знайдений!"));
}

BLANKAR_TEST_MAIN(TestData)
#include "tst_data.moc"
