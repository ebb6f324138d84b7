// Hostile inputs: small files made to exhaust memory, the stack or time.
// Each must end in a clear refusal or a sane result. The test runs under a
// cap on its address space, so a reader that regresses to spending memory
// before it checks a limit fails here instead of taking the machine.

#include "coretest.h"

#include "core/document/document.h"
#include "core/document/fonts.h"
#include "core/document/settingsstore.h"
#include "core/import/workbookformats.h"
#include "core/import/workbookreader.h"
#include "core/layout/blanklayout.h"
#include "core/util/ini.h"

#include <QElapsedTimer>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <cmath>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

// A part written piece by piece, so that a part that unpacks to a great
// many bytes is never held whole while the file is made.
using PartWriter = std::function<void(QIODevice &)>;
using Parts = QList<QPair<QString, PartWriter>>;

// The bytes are captured by value, so the writer stays valid after the caller's temporary is gone.
PartWriter text(const QByteArray &bytes)
{
    return [bytes](QIODevice &out) { out.write(bytes); };
}

// Writes head, then unit count times, then tail, in batches of about one mebibyte. perChunk is
// max(1, 1048576 / unit.size()). With unit "a" and count 8 << 20 that gives 1,048,576 units per
// batch and eight full batches.
PartWriter repeated(const QByteArray &head, const QByteArray &unit, qint64 count, const QByteArray &tail)
{
    return [=](QIODevice &out) {
        out.write(head);
        QByteArray chunk;
        // A unit larger than one mebibyte still gets one unit per batch, because of the qMax with
        // 1.
        const qint64 perChunk = qMax<qint64>(1, (1 << 20) / unit.size());
        for (qint64 i = 0; i < perChunk; ++i)
            chunk += unit;
        qint64 left = count;
        while (left > 0) {
            const qint64 n = qMin(left, perChunk);
            // Full batches reuse the chunk built once above, so memory stays at one chunk. The
            // last, shorter batch has fewer than perChunk units, so it fits the int given to
            // repeated.
            out.write(n == perChunk ? chunk : unit.repeated(int(n)));
            left -= n;
        }
        out.write(tail);
    };
}

// Creates a zip with each part streamed into its own entry, in the given order. It returns false
// at the first entry that fails to open or reports an error after closing, and also when the
// archive itself does not close cleanly.
bool writeZip(const QString &path, const Parts &parts)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto &part : parts) {
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(part.first)))
            return false;
        part.second(file);
        file.close();
        if (file.getZipError() != UNZ_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

// Opens content.xml down to a single table; the rows go between odsHead and odsTail.
const QByteArray odsHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<office:document-content "
                           "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">"
                           "<office:body><office:spreadsheet><table:table table:name=\"Аркуш1\">";
const QByteArray odsTail = "</table:table></office:spreadsheet></office:body></office:document-content>";

// The mimetype entry is written first, then content.xml.
Parts ods(const PartWriter &content)
{
    return {{QStringLiteral("mimetype"), text("application/vnd.oasis.opendocument.spreadsheet")},
            {QStringLiteral("content.xml"), content}};
}

// An .ods whose one table holds `rows` (table rows in the file's XML).
Parts odsRows(const QByteArray &rows)
{
    return ods(text(odsHead + rows + odsTail));
}

// One string cell holding "x", used as filler in the rows below.
const QByteArray cellX = "<table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>";

const QByteArray sheetHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                             "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                             "<sheetData>";
const QByteArray sheetTail = "</sheetData></worksheet>";

// An .xlsx of one sheet; the workbook, the sheet, the shared strings and the
// styles can each be replaced.
Parts xlsx(const PartWriter &sheet, const PartWriter &strings = {}, const PartWriter &styles = {},
           const PartWriter &book = {})
{
    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
    QByteArray rels = "<?xml version=\"1.0\"?><Relationships " + ns +
        "><Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"worksheets/sheet1.xml\"/>";
    // An empty PartWriter leaves out both the relationship and the part, so only the parts a row
    // supplies exist.
    if (strings)
        rels += "<Relationship Id=\"rId2\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
                "Target=\"sharedStrings.xml\"/>";
    if (styles)
        rels += "<Relationship Id=\"rId3\" "
                "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
                "Target=\"styles.xml\"/>";
    rels += "</Relationships>";
    // When book is empty, the workbook declares one sheet named "A" with r:id rId1, which the
    // relationships point to worksheets/sheet1.xml.
    Parts parts {{QStringLiteral("xl/_rels/workbook.xml.rels"), text(rels)},
                 {QStringLiteral("xl/workbook.xml"),
                  book ? book
                       : text("<?xml version=\"1.0\"?><workbook "
                              "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                              "<sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")},
                 {QStringLiteral("xl/worksheets/sheet1.xml"), sheet}};
    if (strings)
        parts.append({QStringLiteral("xl/sharedStrings.xml"), strings});
    if (styles)
        parts.append({QStringLiteral("xl/styles.xml"), styles});
    return parts;
}

Parts xlsxCells(const QByteArray &rows)
{
    return xlsx(text(sheetHead + rows + sheetTail));
}

// Opens the shared-strings part; a row appends its <si> items and the closing tag.
const QByteArray ssHead =
    "<?xml version=\"1.0\"?><sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";

}  // namespace

class TestHostile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine)); }
    void workbooks_data();
    void workbooks();
    void notRegularFiles_data();
    void notRegularFiles();
    void stopInsideAPart();
    void layoutValues_data();
    void layoutValues();
    void fontSizes();

private:
    // One temporary folder for the whole test object, shared by every row. Each row's file name
    // comes from its data tag.
    QTemporaryDir m_dir;
};

void TestHostile::workbooks_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<Parts>("parts");
    // Empty: the workbook must open and A1 hold `a1`; else the reason.
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("a1");

    // The cell-text limit formatted in the default Ukrainian locale, as the refusal message is
    // expected to contain it.
    const QString cellLimit = QLocale().toString(WorkbookFormats::MaxCellText);
    // 100,000 levels of nesting are enough to exhaust the stack of a reader that recurses once per
    // element. Both rows must open, and A1 must still read "x".
    const int deep = 100'000;
    QTest::newRow("ods: deeply nested spans")
        << "ods"
        << odsRows("<table:table-row><table:table-cell><text:p>" + QByteArray("<text:span>").repeated(deep) + "x" +
                   QByteArray("</text:span>").repeated(deep) + "</text:p></table:table-cell></table:table-row>")
        << QString() << "x";
    QTest::newRow("ods: deeply nested row groups")
        << "ods"
        << odsRows(QByteArray("<table:table-row-group>").repeated(deep) + "<table:table-row>" + cellX +
                   "</table:table-row>" + QByteArray("</table:table-row-group>").repeated(deep))
        << QString() << "x";
    // 20,000 runs of 65,536 spaces would expand to 1,310,720,000 characters. The row expects the
    // refusal that names the cell-text limit.
    QTest::newRow("ods: space runs past a cell's text")
        << "ods"
        << odsRows("<table:table-row><table:table-cell><text:p>" +
                   QByteArray("<text:s text:c=\"65536\"/>").repeated(20000) +
                   "</text:p></table:table-cell></table:table-row>")
        << cellLimit << QString();
    // A 20-digit count fits no 64-bit integer. The workbook must still open, and A1 is not checked
    // because a1 is empty.
    QTest::newRow("ods: space count beyond any integer")
        << "ods"
        << odsRows("<table:table-row><table:table-cell><text:p><text:s text:c=\"99999999999999999999\"/>"
                   "</text:p></table:table-cell></table:table-row>")
        << QString() << QString();
    // Forty thousand empty paragraphs add no text, yet they are refused by the same cell-text
    // limit, so each paragraph counts toward it.
    QTest::newRow("ods: many paragraphs in one cell")
        << "ods"
        << odsRows("<table:table-row><table:table-cell>" + QByteArray("<text:p/>").repeated(40000) +
                   "</table:table-cell></table:table-row>")
        << cellLimit << QString();
    // 1,048,576 rows of 16,384 cells would be 17,179,869,184 filled cells. The refusal must
    // mention "заповнених клітинок".
    QTest::newRow("ods: repeats that multiply to billions of cells")
        << "ods"
        << odsRows("<table:table-row table:number-rows-repeated=\"1048576\">"
                   "<table:table-cell table:number-columns-repeated=\"16384\" office:value-type=\"string\">"
                   "<text:p>x</text:p></table:table-cell></table:table-row>")
        << "заповнених клітинок" << QString();
    // Each repeat count is the largest 64-bit value, so their sum overflows. The file must open
    // with no refusal.
    QTest::newRow("ods: repeat counts that overflow")
        << "ods"
        << odsRows("<table:table-row table:number-rows-repeated=\"9223372036854775807\"/>"
                   "<table:table-row table:number-rows-repeated=\"9223372036854775807\">" +
                   cellX + "</table:table-row>")
        << QString() << QString();

    // 40,000 characters in one value exceed the cell-text limit.
    QTest::newRow("xlsx: a value longer than a cell")
        << "xlsx" << xlsxCells("<row r=\"1\"><c r=\"A1\" t=\"str\"><v>" + QByteArray(40000, 'a') + "</v></c></row>")
        << cellLimit << QString();
    // 8 << 20 bytes of "a" with no markup in between. They are streamed by repeated, and the
    // refusal must mention "без розмітки".
    QTest::newRow("xlsx: text without markup for megabytes")
        << "xlsx"
        << xlsx(repeated(sheetHead + "<row r=\"1\"><c r=\"A1\" t=\"str\"><v>", "a", 8 << 20,
                         "</v></c></row>" + sheetTail))
        << "без розмітки" << QString();
    // A1 refers to shared string 0, made of 10,000 runs of eight characters, so 80,000 characters
    // once joined.
    QTest::newRow("xlsx: a shared string of many runs")
        << "xlsx"
        << xlsx(text(sheetHead + "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>" + sheetTail),
                repeated(ssHead + "<si>", "<r><t>abcdefgh</t></r>", 10000, "</si></sst>"))
        << cellLimit << QString();
    QTest::newRow("xlsx: inline string of many runs")
        << "xlsx"
        << xlsxCells("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>" +
                     QByteArray("<r><t>abcdefgh</t></r>").repeated(10000) + "</is></c></row>")
        << cellLimit << QString();
    // The workbook part is replaced by one that declares 200,000 sheets; the refusal must mention
    // "аркушів".
    QTest::newRow("xlsx: too many sheets")
        << "xlsx"
        << xlsx(text(sheetHead + sheetTail), {}, {},
                repeated("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheets>",
                         "<sheet/>", 200'000, "</sheets></workbook>"))
        << "аркушів" << QString();
    QTest::newRow("xlsx: too many styles")
        << "xlsx"
        << xlsx(text(sheetHead + sheetTail), {},
                repeated("<styleSheet><cellXfs>", "<xf/>", 200'000, "</cellXfs></styleSheet>"))
        << "стилів клітинок" << QString();
    // 7,000,000 ten-byte elements come to 70,000,000 bytes, more than 64 × 1,048,576 = 67,108,864.
    // The refusal must quote "64 МБ".
    QTest::newRow("xlsx: a styles part of unknown elements past its size")
        << "xlsx"
        << xlsx(text(sheetHead + sheetTail), {}, repeated("<styleSheet>", "<unknown/>", 7'000'000, "</styleSheet>"))
        << "64 МБ" << QString();
    // A row number at the 64-bit limit and a column reference far past XFD must not stop the read.
    // A1's 1e308 must read as numberText formats it in the default locale.
    QTest::newRow("xlsx: cells far outside the sheet")
        << "xlsx"
        << xlsxCells("<row r=\"9223372036854775807\"><c r=\"XFD1\"><v>1</v></c></row>"
                     "<row r=\"1\"><c r=\"ZZZZZZZZZZZZZZ1\"><v>1</v></c><c r=\"A1\"><v>1e308</v></c></row>")
        << QString() << WorkbookFormats::numberText(1e308, QLocale());
}

void TestHostile::workbooks()
{
    QFETCH(QString, suffix);
    QFETCH(Parts, parts);
    QFETCH(QString, refusal);
    // The file is named from the data tag and suffix. Colons become underscores so the tag is
    // usable as a file name.
    const QString path =
        m_dir.filePath(QStringLiteral("%1.%2").arg(QTest::currentDataTag()).arg(suffix).replace(':', '_'));
    QVERIFY(writeZip(path, parts));

    WorkbookReader reader;
    const bool opened = reader.openWorkbook(path);
    if (refusal.isEmpty()) {
        QVERIFY2(opened, qPrintable(reader.errorString()));
        QFETCH(QString, a1);
        // The comparison ignores case, through toUpper on both sides.
        if (!a1.isEmpty())
            QCOMPARE(reader.cellText(1, 1).toUpper(), a1.toUpper());
    } else {
        QVERIFY(!opened);
        QVERIFY2(reader.errorString().contains(refusal), qPrintable(reader.errorString()));
    }
}

// Each row is a path that is not a regular file but is named or placed like one. On Unix the rows
// add a FIFO, whose mkfifo with mode 0600 must succeed, and /dev/zero, which never ends.
void TestHostile::notRegularFiles_data()
{
    QTest::addColumn<QString>("path");
    const QString folder = m_dir.filePath(QStringLiteral("folder.xlsx"));
    QDir().mkpath(folder);
    QTest::newRow("folder") << folder;
#ifdef Q_OS_UNIX
    const QString fifo = m_dir.filePath(QStringLiteral("pipe.xlsx"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QTest::newRow("fifo") << fifo;
    QTest::newRow("device") << QStringLiteral("/dev/zero");
#endif
}

void TestHostile::notRegularFiles()
{
    // Opening a pipe for reading would wait for a writer forever.
    QFETCH(QString, path);
    WorkbookReader reader;
    // The reader must refuse before reading, and its message must contain "не звичайний файл".
    QVERIFY(!reader.openWorkbook(path));
    QVERIFY2(reader.errorString().contains(QStringLiteral("не звичайний файл")), qPrintable(reader.errorString()));
}

void TestHostile::stopInsideAPart()
{
    // A sheet of nothing but unknown elements: no row, no cell, yet the stop
    // must be heard while it is read.
    const QString path = m_dir.filePath(QStringLiteral("unknown.xlsx"));
    // 20,000,000 unknown elements fill a sheet of well over a hundred megabytes once unpacked.
    QVERIFY(writeZip(path, xlsx(repeated(sheetHead, "<unknown a=\"b\"/>", 20'000'000, sheetTail))));
    WorkbookReader reader;
    int calls = 0;
    // The hook returns true on its first call and false on its second. Exactly two calls means the
    // reader polled the hook while inside the sheet and stopped at the first refusal, making no
    // further call.
    reader.setProgressHook([&calls] { return ++calls < 2; });
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!reader.openWorkbook(path));
    QCOMPARE(calls, 2);
    QCOMPARE(reader.errorString(), QStringLiteral("Читання перервано."));
}

// Each row gives the bytes of a layout file and the "[Section] Key" entries expected to be
// replaced, in reading order. Values that are not finite, huge, out of the page range, or a zero
// length are replaced. Negative and fractional values that fit are kept.
void TestHostile::layoutValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("replaced");
    QTest::newRow("not a number") << QByteArray("[NumberLine]\r\nY=nan\r\nX=50\r\n") << QStringList {"[NumberLine] Y"};
    QTest::newRow("infinite") << QByteArray("[Fio2Line]\r\nY=inf\r\n[NonLinesData]\r\nLeftLastY=-inf\r\n")
                              << QStringList {"[Fio2Line] Y", "[NonLinesData] LeftLastY"};
    QTest::newRow("a page of a kilometre") << QByteArray("[NonLinesData]\r\nPageWidth=1000000\r\nPageHeight=-5\r\n")
                                           << QStringList {"[NonLinesData] PageWidth", "[NonLinesData] PageHeight"};
    QTest::newRow("largest integers") << QByteArray("[SeriaLine]\r\nX=2147483647\r\nL=-2147483648\r\n")
                                      << QStringList {"[SeriaLine] X", "[SeriaLine] L"};
    QTest::newRow("huge real") << QByteArray("[EndDayLine]\r\nY=1e308\r\nL=0\r\n")
                               << QStringList {"[EndDayLine] Y", "[EndDayLine] L"};
    QTest::newRow("sane values stay") << QByteArray("[NumberLine]\r\nX=-20\r\nY=140.5\r\nL=200\r\n") << QStringList();
}

void TestHostile::layoutValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, replaced);
    const QString path = m_dir.filePath(QStringLiteral("hostile.blf"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(file);
    out.close();

    QStringList found;
    // fromFile lists in found every key it replaced with its default.
    const BlankLayout layout = BlankLayout::fromFile(path, &found);
    QCOMPARE(found, replaced);
    // What was replaced reads as if the key were missing.
    const BlankLayout defaults = BlankLayout::defaults();
    // Page width and height must lie between 50 and 500 in every row, including rows that change
    // nothing.
    QVERIFY(layout.pageWidth >= 50 && layout.pageWidth <= 500);
    QVERIFY(layout.pageHeight >= 50 && layout.pageHeight <= 500);
    // Every line must have a finite y within the page height, an x within the page width, and a
    // length from 1 to the page width. A key that was replaced must equal its default exactly.
    for (const LineSpec &spec : lineSpecs()) {
        const LinePos &p = layout.lines[size_t(spec.id)];
        QVERIFY(std::isfinite(p.y));
        QVERIFY(qAbs(p.y) <= layout.pageHeight);
        QVERIFY(qAbs(p.x) <= layout.pageWidth);
        QVERIFY(p.length >= 1 && p.length <= layout.pageWidth);
        for (const QString &key : std::as_const(replaced)) {
            // The section prefix is built from the spec's name, so it matches entries such as
            // "[NumberLine] Y".
            const QString section = QStringLiteral("[%1] ").arg(QLatin1String(spec.name));
            if (key == section + QLatin1Char('X'))
                QCOMPARE(p.x, defaults.lines[size_t(spec.id)].x);
            else if (key == section + QLatin1Char('Y'))
                QCOMPARE(p.y, defaults.lines[size_t(spec.id)].y);
            else if (key == section + QLatin1Char('L'))
                QCOMPARE(p.length, defaults.lines[size_t(spec.id)].length);
        }
    }
    if (replaced.contains(QStringLiteral("[NonLinesData] PageWidth")))
        QCOMPARE(layout.pageWidth, defaults.pageWidth);
    // The message built for the user must name every replaced key.
    const QString message = replacedKeysMessage(path, found);
    for (const QString &key : std::as_const(replaced))
        QVERIFY(message.contains(key));
}

// A size of 2,147,483,647 and a size of 3 are both replaced with their role's default, while 72 is
// kept. replaced lists them in reading order, FontFIO before FontSchool.
void TestHostile::fontSizes()
{
    IniFile ini;
    ini.writeInt(FieldFonts::sectionName(RoleFullName), QStringLiteral("Size"), 2147483647);
    ini.writeInt(FieldFonts::sectionName(RoleSchool), QStringLiteral("Size"), 3);
    ini.writeInt(FieldFonts::sectionName(RoleBackSide), QStringLiteral("Size"), 72);
    GroupData shared;
    FieldFonts fonts;
    StoreOptions options;
    QStringList replaced;
    SettingsStore::read(ini, SettingsStore::Scope::Full, shared, fonts, options, &replaced);
    QCOMPARE(replaced, QStringList({QStringLiteral("[FontFIO] Size"), QStringLiteral("[FontSchool] Size")}));
    QCOMPARE(fonts.font(RoleFullName).pointSize(), FieldFonts::createDefault(RoleFullName)->pointSize());
    QCOMPARE(fonts.font(RoleSchool).pointSize(), FieldFonts::createDefault(RoleSchool)->pointSize());
    QCOMPARE(fonts.font(RoleBackSide).pointSize(), 72);
}

// A cap on the address space (not under the sanitizers, which reserve
// terabytes of it): a regression fails with an allocation failure.
int main(int argc, char **argv)
{
#if defined(Q_OS_UNIX) && !defined(__SANITIZE_ADDRESS__) && !defined(BLANKAR_SANITIZED)
    // 1536 << 20 is 1,610,612,736 bytes, set as both the soft and the hard address-space limit.
    const rlimit limit {rlim_t(1536) << 20, rlim_t(1536) << 20};
    setrlimit(RLIMIT_AS, &limit);
#endif
    // HOME points into a temporary folder and the XDG variables are cleared, so per-user paths
    // resolve inside it and not in the real home. The folder lives until main returns.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    // A QGuiApplication is created because fontSizes builds QFont values, and the application name
    // takes part in the per-user paths.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Blankar"));
    QStandardPaths::setTestModeEnabled(true);
    TestHostile tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_hostile.moc"
