// Excel 97-2003 workbooks (BIFF8): a record stream inside an OLE2 compound
// file, which libgsf opens.
//
// The whole reader is ours rather than a cell library's: we need the sheet
// that was active when the file was saved and the cached results of
// formulas, which the cell libraries do not give, and reading the records
// once ourselves keeps a damaged file from reaching code we cannot check.

// glib's headers must come before Qt's, whose keyword macros they clash with.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include "core/import/workbookformats.h"

#include <QHash>
#include <QVector>

#include <cstring>
#include <memory>
#include <mutex>

namespace WorkbookFormats {

namespace {

// Record identifiers.
enum : quint16 {
    // Only records with these identifiers are acted on. Every other record is stepped over by the
    // default branches.
    rtFormula = 0x0006,
    rtEof = 0x000A,
    rtDateMode = 0x0022,
    rtFilePass = 0x002F,
    rtContinue = 0x003C,
    rtWindow1 = 0x003D,
    rtBoundSheet = 0x0085,
    rtMulRk = 0x00BD,
    rtRString = 0x00D6,
    rtXf = 0x00E0,
    rtSst = 0x00FC,
    rtLabelSst = 0x00FD,
    rtNumber = 0x0203,
    rtLabel = 0x0204,
    rtBoolErr = 0x0205,
    rtString = 0x0207,
    rtRk = 0x027E,
    rtFormat = 0x041E,
    rtBof = 0x0809,
};

// Substream types in BOF.
enum : quint16 { bofGlobals = 0x0005, bofChart = 0x0020 };

// The stream of an .xls is a few megabytes; anything far larger is damage.
constexpr gsf_off_t MaxStreamSize = 256LL * 1024 * 1024;

// Wraps a detail into the message for a damaged Excel workbook.
QString damaged(const QString &what)
{
    return QStringLiteral("Книга Excel пошкоджена: %1.").arg(what);
}

struct GObjectUnref
{
    // Null is tolerated, so a GPtr may hold the result of a creation that failed.
    void operator()(void *object) const
    {
        if (object)
            g_object_unref(object);
    }
};
// Releases the libgsf object on every exit from a scope, including when fail throws.
template<typename T> using GPtr = std::unique_ptr<T, GObjectUnref>;

// One record's payload, every read checked against its length.
class Payload
{
public:
    // Points into the stream without copying, so the QByteArray must outlive the payload and stay
    // unchanged. The offset and size come from RecordStream, which has already checked them
    // against the stream.
    Payload(const QByteArray &stream, int offset, int size)
        : m_data(reinterpret_cast<const uchar *>(stream.constData()) + offset), m_size(size)
    {
    }
    int size() const { return m_size; }
    const uchar *data() const { return m_data; }
    quint8 u8(int at) const { return check(at, 1), m_data[at]; }
    // Little-endian: the low byte comes first.
    quint16 u16(int at) const { return check(at, 2), quint16(m_data[at] | (m_data[at + 1] << 8)); }
    // Built from two u16 reads, each of which is checked on its own.
    quint32 u32(int at) const { return check(at, 4), quint32(u16(at)) | (quint32(u16(at + 2)) << 16); }
    double f64(int at) const
    {
        check(at, 8);
        quint64 bits = 0;
        // Bytes are assembled from the last to the first, so the IEEE double is read little-endian
        // whatever the host's byte order.
        for (int i = 7; i >= 0; --i)
            bits = (bits << 8) | m_data[at + i];
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

private:
    void check(int at, int n) const
    {
        // Any read past the payload throws, so a short record never reads its neighbour's bytes.
        // For example, u32(4) on a 6-byte payload fails because 4 + 4 > 6.
        if (at < 0 || at + n > m_size)
            fail(damaged(QStringLiteral("запис даних обірвано")));
    }
    const uchar *m_data;
    int m_size;
};

struct Record
{
    quint16 id = 0;
    int offset = 0;  // of the payload in the stream
    int size = 0;
};

class RecordStream
{
public:
    RecordStream(const QByteArray &stream, int position) : m_stream(stream), m_pos(position) { }

    // Each record has a 4-byte header: the id, then the payload length. A header at position 0
    // with id 0x0809 and length 16 gives a payload at offset 4, and the next record starts at 20.
    // Fewer than four bytes left means the end of the stream. A payload that runs past the stream
    // throws.
    bool next(Record &r)
    {
        if (m_pos < 0 || m_pos + 4 > m_stream.size())
            return false;
        const auto *p = reinterpret_cast<const uchar *>(m_stream.constData()) + m_pos;
        r.id = quint16(p[0] | (p[1] << 8));
        r.size = p[2] | (p[3] << 8);
        r.offset = m_pos + 4;
        if (r.offset + r.size > m_stream.size())
            fail(damaged(QStringLiteral("потік записів обірвано")));
        m_pos = r.offset + r.size;
        return true;
    }
    // The record after the current one, without moving on.
    bool peek(Record &r) const
    {
        // A copy is stepped, so peek leaves this stream's position where it was.
        RecordStream copy(m_stream, m_pos);
        return copy.next(r);
    }
    Payload payload(const Record &r) const { return Payload(m_stream, r.offset, r.size); }

private:
    // Only a reference is held, so the stream must outlive the RecordStream.
    const QByteArray &m_stream;
    int m_pos;
};

// Characters stored in one byte each are the low bytes of UTF-16.
QString compressedText(const uchar *data, int n)
{
    // Latin-1 maps each byte to the code point of the same value, which is exactly a compressed
    // UTF-16 character.
    return QString::fromLatin1(reinterpret_cast<const char *>(data), n);
}

// A sequence of record payloads read as one: a string table, or a long
// string, goes on in CONTINUE records. Where characters run over into the
// next record, that record starts with a fresh flags byte telling whether
// they are one or two bytes wide.
class ContinuedReader
{
public:
    // The payloads are copied, but they still point into the stream.
    explicit ContinuedReader(const QVector<Payload> &parts) : m_parts(parts) { }

    // atEnd also steps over finished and empty parts, so trailing empty CONTINUE records do not
    // count as data.
    bool atEnd() { return !advance(); }

    quint8 u8()
    {
        // Bytes of fixed fields cross into the next record with no flags byte. Only characters
        // expects one.
        if (!advance())
            fail(damaged(QStringLiteral("таблицю рядків обірвано")));
        return m_parts.at(m_part).u8(m_pos++);
    }
    quint16 u16()
    {
        const quint16 lo = u8();
        return quint16(lo | (u8() << 8));
    }
    quint32 u32()
    {
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    void skip(qint64 n)
    {
        while (n > 0) {
            if (!advance())
                fail(damaged(QStringLiteral("таблицю рядків обірвано")));
            // A skip spans parts. For example, skipping 10 bytes with 4 left in a part takes those
            // 4 and then 6 from the next part.
            const qint64 step = qMin<qint64>(n, m_parts.at(m_part).size() - m_pos);
            m_pos += int(step);
            n -= step;
        }
    }

    QString characters(int count, bool wide)
    {
        QString text;
        // The reservation is capped so that a large claimed count does not allocate up front.
        text.reserve(qMin(count, 65536));
        while (count > 0) {
            if (m_part >= m_parts.size())
                fail(damaged(QStringLiteral("рядок тексту обірвано")));
            // When a record runs out mid-string, the next one begins with its own flags byte, so
            // the width can change from part to part.
            if (m_pos >= m_parts.at(m_part).size()) {
                if (m_part + 1 >= m_parts.size())
                    fail(damaged(QStringLiteral("рядок тексту обірвано")));
                ++m_part;
                m_pos = 0;
                wide = (u8() & 0x01) != 0;
                continue;
            }
            const Payload &p = m_parts.at(m_part);
            const int width = wide ? 2 : 1;
            // Takes as many whole characters as the count needs and the current part holds.
            const int n = qMin(count, (p.size() - m_pos) / width);
            if (n == 0)  // half a character left in the record
                fail(damaged(QStringLiteral("рядок тексту пошкоджено")));
            if (wide) {
                for (int i = 0; i < n; ++i)
                    text += QChar(char16_t(p.u16(m_pos + 2 * i)));
            } else {
                text += compressedText(p.data() + m_pos, n);
            }
            m_pos += n * width;
            count -= n;
        }
        return text;
    }

    // A string with a 16-bit length (XLUnicodeString; in the string table
    // with rich-text runs and phonetic parts, which are skipped).
    QString string16()
    {
        // The length is checked before any character is read.
        const int count = u16();
        if (count > MaxCellText)
            fail(cellTextTooLong());
        const quint8 flags = u8();
        // The fields come in this order: the count, the flags, a run count if 0x08 is set, an
        // extended size if 0x04 is set, the characters, 4 bytes per run, then the extended bytes.
        // For example, count 3, flags 0x09 and 2 runs give three wide characters and then 8
        // skipped bytes.
        const int runs = (flags & 0x08) ? u16() : 0;
        const quint32 extended = (flags & 0x04) ? u32() : 0;
        const QString text = characters(count, flags & 0x01);
        skip(qint64(runs) * 4);
        skip(extended);
        return text;
    }

private:
    bool advance()
    {
        // Steps past exhausted parts. It returns true only when an unread byte remains.
        while (m_part < m_parts.size() && m_pos >= m_parts.at(m_part).size()) {
            ++m_part;
            m_pos = 0;
        }
        return m_part < m_parts.size();
    }

    QVector<Payload> m_parts;
    int m_part = 0;
    int m_pos = 0;
};

struct Sheet
{
    // The stream offset of the sheet's own BOF record, as BOUNDSHEET gives it.
    quint32 position = 0;
    quint8 type = 0;  // 0 worksheet, 1 macro sheet, 2 chart, 6 VB module
    QString name;
};

struct Globals
{
    bool date1904 = false;
    // Taken from the first WINDOW1 record only.
    int activeTab = 0;
    QVector<Sheet> sheets;
    // The position in this list is the XF index that cell records refer to.
    QVector<int> xfFormats;  // format index of each XF, by XF index
    QHash<int, QString> formats;
    QVector<QString> strings;
};

// The payload of a record followed by those of its CONTINUE records.
QVector<Payload> withContinues(RecordStream &records, const Record &first)
{
    // The CONTINUE records are consumed here, so the main loop never sees them as records of their
    // own.
    QVector<Payload> parts {records.payload(first)};
    Record next;
    while (records.peek(next) && next.id == rtContinue) {
        records.next(next);
        parts.append(records.payload(next));
    }
    return parts;
}

QString shortString(const Payload &p, int at)
{
    // An 8-bit count, a flags byte and then the characters. Sheet names in BOUNDSHEET are stored
    // this way.
    const int count = p.u8(at);
    const bool wide = p.u8(at + 1) & 0x01;
    QString text;
    if (wide) {
        for (int i = 0; i < count; ++i)
            text += QChar(char16_t(p.u16(at + 2 + 2 * i)));
    } else if (count > 0) {
        // Touching the last byte forces the bounds check before the raw copy. For a count of 5 at
        // offset 6, that byte is 12, which is 6 + 2 + 5 - 1.
        p.u8(at + 1 + count);  // within the record
        text = compressedText(p.data() + at + 2, count);
    }
    return text;
}

Globals readGlobals(const QByteArray &stream, SheetSink &sink)
{
    Globals g;
    RecordStream records(stream, 0);
    Record r;
    // The stream must open with a BOF for the workbook globals. Offset 2 of that BOF holds the
    // substream type.
    if (!records.next(r) || r.id != rtBof)
        fail(damaged(QStringLiteral("немає початку книги")));
    const Payload bof = records.payload(r);
    if (bof.u16(2) != bofGlobals)
        fail(damaged(QStringLiteral("немає початку книги")));
    // Excel 5.0/95 and older: no program of today writes them, and none
    // could make a file to check their reading against.
    if (bof.u16(0) != 0x0600)
        fail(QStringLiteral("Книгу збережено в застарілому форматі Excel 5.0/95 або старішому. Збережіть її у "
                            "форматі Excel 97-2003 (.xls) або новішому й імпортуйте знову."));

    bool window = false;
    bool ended = false;
    while (records.next(r)) {
        // Each record gives the progress hook a chance and lets a stop end the reading.
        sink.tick();
        const Payload p = records.payload(r);
        switch (r.id) {
        case rtEof:
            ended = true;
            break;
        case rtFilePass:
            // Nothing after an encryption record can be read without the password.
            fail(passwordProtected());
        case rtDateMode:
            g.date1904 = p.u16(0) == 1;
            break;
        case rtWindow1:
            if (!window)
                g.activeTab = p.u16(10);
            window = true;
            break;
        case rtBoundSheet: {
            if (g.sheets.size() >= MaxSheets)
                fail(tooMany(QStringLiteral("аркушів"), MaxSheets));
            Sheet s;
            // BOUNDSHEET holds the BOF offset at 0, the sheet type in byte 5 and the name from
            // byte 6.
            s.position = p.u32(0);
            s.type = p.u8(5);
            s.name = shortString(p, 6);
            g.sheets.append(s);
            break;
        }
        case rtXf:
            if (g.xfFormats.size() >= MaxStyles)
                fail(tooMany(QStringLiteral("стилів клітинок"), MaxStyles));
            // The format index of an XF sits at offset 2.
            g.xfFormats.append(p.u16(2));
            break;
        case rtFormat: {
            if (g.formats.size() >= MaxStyles)
                fail(tooMany(QStringLiteral("стилів клітинок"), MaxStyles));
            const int index = p.u16(0);
            // The format code starts after its 2-byte index and is read from this record alone.
            // Any CONTINUE records of a FORMAT are not joined.
            ContinuedReader reader({Payload(stream, r.offset + 2, qMax(0, r.size - 2))});
            g.formats.insert(index, reader.string16());
            break;
        }
        case rtSst: {
            // The counts are the writer's word only: report generators
            // understate them, and spreadsheet programs show every string
            // the table holds. A table that ends before the announced
            // count is cut short, though.
            ContinuedReader reader(withContinues(records, r));
            reader.u32();  // total references
            const quint32 unique = reader.u32();
            // The reservation is capped at 1,048,576 strings so that a false count cannot force a
            // huge allocation.
            g.strings.reserve(int(qMin<quint32>(unique, 1u << 20)));
            qint64 chars = 0;
            // Reading goes on until the payloads run out, so strings beyond the announced count
            // are kept.
            while (!reader.atEnd()) {
                if (g.strings.size() >= MaxSharedStrings)
                    fail(tooMany(QStringLiteral("рядків тексту"), MaxSharedStrings));
                g.strings.append(reader.string16());
                chars += g.strings.constLast().size();
                if (chars > MaxSharedChars)
                    fail(QStringLiteral("Книга завелика: у ній понад %L1 символів тексту.").arg(MaxSharedChars));
                sink.tick();
            }
            if (quint32(g.strings.size()) < unique)
                fail(damaged(QStringLiteral("таблицю рядків обірвано")));
            break;
        }
        default:
            break;
        }
        // The globals end at their EOF. The sheets' substreams follow it and are reached through
        // their BOUNDSHEET offsets.
        if (ended)
            break;
    }
    // A stream that runs out before the globals' EOF counts as damaged.
    if (!ended)
        fail(damaged(QStringLiteral("опис книги обірвано")));
    if (g.sheets.isEmpty())
        fail(QStringLiteral("У книзі немає жодного аркуша."));
    return g;
}

NumberKind kindOfXf(const Globals &g, int xf)
{
    // An unknown XF index makes the value a plain number.
    if (xf < 0 || xf >= g.xfFormats.size())
        return NumberKind::Number;
    const int format = g.xfFormats.at(xf);
    const auto code = g.formats.constFind(format);
    // A FORMAT code in the file wins over the built-in meaning of its id. For example, an XF
    // pointing to format 14 with no FORMAT record gives Date.
    return code != g.formats.constEnd() ? formatCodeKind(*code) : builtinFormatKind(format);
}

double rkValue(quint32 rk)
{
    double v;
    // RK packs a number into 32 bits. With bit 1 set, the upper 30 bits are a signed integer.
    // Otherwise they are the top bits of a double whose remaining bits are zero. Bit 0 divides by
    // 100. For example, 0x192 is 100 and 0x193 is 1.0.
    if (rk & 0x02) {
        v = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return (rk & 0x01) ? v / 100.0 : v;
}

void readCells(const QByteArray &stream, const Globals &g, const Sheet &sheet, SheetSink &sink)
{
    // A BOUNDSHEET offset may point anywhere, so it is checked against the stream first.
    if (sheet.position >= quint32(stream.size()))
        fail(damaged(QStringLiteral("аркуш \"%1\" поза межами файлу").arg(sheet.name)));
    RecordStream records(stream, int(sheet.position));
    Record r;
    if (!records.next(r) || r.id != rtBof)
        fail(damaged(QStringLiteral("не знайдено початок аркуша \"%1\"").arg(sheet.name)));
    // Offset 2 of the sheet's BOF is its substream type, and a chart substream is refused.
    if (records.payload(r).u16(2) == bofChart)
        fail(QStringLiteral("Активний аркуш \"%1\" є діаграмою, а не таблицею.").arg(sheet.name));

    auto number = [&](int row, int column, int xf, double v) {
        // Cell records count rows and columns from 0, while the sink counts from 1.
        sink.setNumber(row + 1, column + 1, v, kindOfXf(g, xf), g.date1904);
    };
    int depth = 1;                            // charts embedded in the sheet bring BOF..EOF blocks of their own
    int pendingRow = -1, pendingColumn = -1;  // a formula whose text result follows
    // The loop ends at the EOF that matches the sheet's own BOF.
    while (depth > 0) {
        if (!records.next(r))
            fail(damaged(QStringLiteral("аркуш \"%1\" обірвано").arg(sheet.name)));
        sink.tick();
        if (r.id == rtBof) {
            ++depth;
            continue;
        }
        if (r.id == rtEof) {
            --depth;
            continue;
        }
        // Records inside embedded blocks belong to charts and are skipped.
        if (depth > 1)
            continue;
        const Payload p = records.payload(r);
        switch (r.id) {
        case rtLabelSst: {
            // LABELSST holds the row at 0, the column at 2, the XF at 4 and the string index at 6.
            // An index beyond the table gives "0".
            const quint32 index = p.u32(6);
            if (index < quint32(g.strings.size()))
                sink.setText(p.u16(0) + 1, p.u16(2) + 1, g.strings.at(int(index)));
            else
                sink.setUnreadable(p.u16(0) + 1, p.u16(2) + 1);
            // Every other cell record drops a pending formula, so a STRING record can only land on
            // the formula right before it.
            pendingRow = -1;
            break;
        }
        case rtLabel:
        case rtRString: {
            QVector<Payload> parts = withContinues(records, r);
            // The first part is replaced by the payload after the 6 bytes of row, column and XF,
            // so the reader starts at the string's header. Its CONTINUE parts are kept.
            parts[0] = Payload(stream, r.offset + 6, qMax(0, r.size - 6));
            ContinuedReader reader(parts);
            sink.setText(p.u16(0) + 1, p.u16(2) + 1, reader.string16());
            pendingRow = -1;
            break;
        }
        case rtNumber:
            number(p.u16(0), p.u16(2), p.u16(4), p.f64(6));
            pendingRow = -1;
            break;
        case rtRk:
            number(p.u16(0), p.u16(2), p.u16(4), rkValue(p.u32(6)));
            pendingRow = -1;
            break;
        case rtMulRk: {
            const int row = p.u16(0);
            const int first = p.u16(2);
            // MULRK holds the row, the first column, then 6-byte pairs of XF and RK, then a 2-byte
            // last column. For example, a size of 18 gives (18 - 6) / 6 = 2 cells.
            const int count = (p.size() - 6) / 6;
            for (int i = 0; i < count; ++i)
                number(row, first + i, p.u16(4 + 6 * i), rkValue(p.u32(6 + 6 * i)));
            pendingRow = -1;
            break;
        }
        case rtBoolErr: {
            const int row = p.u16(0) + 1, column = p.u16(2) + 1;
            // Byte 6 holds the value and byte 7 the error flag.
            if (p.u8(7) != 0)
                sink.setUnreadable(row, column);  // an error value
            else
                sink.setText(row, column, p.u8(6) ? QStringLiteral("True") : QStringLiteral("False"));
            pendingRow = -1;
            break;
        }
        case rtFormula: {
            pendingRow = -1;
            // The cached result takes 8 bytes at offset 6. 0xFFFF in bytes 12 and 13 marks a
            // result that is not a number, and byte 6 then gives its kind. Otherwise the 8 bytes
            // are the double.
            if (p.u16(12) != 0xFFFF) {
                number(p.u16(0), p.u16(2), p.u16(4), p.f64(6));
                break;
            }
            const int row = p.u16(0) + 1, column = p.u16(2) + 1;
            switch (p.u8(6)) {
            case 0:  // text, in the STRING record that follows
                // The "0" stays as the cell's text if no STRING record follows.
                sink.setUnreadable(row, column);
                pendingRow = row;
                pendingColumn = column;
                break;
            case 1:
                sink.setText(row, column, p.u8(8) ? QStringLiteral("True") : QStringLiteral("False"));
                break;
            case 3:
                // An empty text removes the cell.
                sink.setText(row, column, QString());
                break;
            default:
                sink.setUnreadable(row, column);
                break;
            }
            break;
        }
        case rtString: {
            ContinuedReader reader(withContinues(records, r));
            const QString text = reader.string16();
            // A STRING record with no pending formula is ignored.
            if (pendingRow > 0)
                sink.setText(pendingRow, pendingColumn, text);
            pendingRow = -1;
            break;
        }
        default:
            break;
        }
    }
}

QByteArray readStream(GsfInfile *ole, int index)
{
    GPtr<GsfInput> input(gsf_infile_child_by_index(ole, index));
    if (!input)
        fail(damaged(QStringLiteral("потік книги не читається")));
    const gsf_off_t size = gsf_input_size(input.get());
    // A stream of zero bytes or beyond the limit is refused before any memory is allocated for it.
    if (size <= 0 || size > MaxStreamSize)
        fail(damaged(QStringLiteral("потік книги має неможливий розмір")));
    // The buffer is left uninitialised because gsf_input_read fills all of it.
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (!gsf_input_read(input.get(), size_t(size), reinterpret_cast<guint8 *>(bytes.data())))
        fail(damaged(QStringLiteral("потік книги не читається")));
    return bytes;
}

}  // namespace

void readXls(QByteArray file, SheetSink &sink)
{
    static std::once_flag initialised;
    // libgsf is initialised once per process, even when several threads reach this at the same
    // time.
    std::call_once(initialised, [] { gsf_init(); });
    // A damaged container makes libgsf log warnings; the reader reports the
    // damage itself, in words the user understands.
    struct QuietLog
    {
        QVector<QPair<const char *, guint>> handlers;
        QuietLog()
        {
            // nullptr is glib's default domain. Every log level of the three domains goes to a
            // handler that does nothing.
            for (const char *domain : {static_cast<const char *>(nullptr), "libgsf", "libgsf:msole"})
                handlers.append({domain,
                                 g_log_set_handler(
                                     domain, GLogLevelFlags(G_LOG_LEVEL_MASK),
                                     [](const gchar *, GLogLevelFlags, const gchar *, gpointer) {}, nullptr)});
        }
        ~QuietLog()
        {
            // The handlers are removed on every exit, fail's throws included, since the destructor
            // runs during unwinding.
            for (const auto &h : std::as_const(handlers))
                g_log_remove_handler(h.first, h.second);
        }
    } quiet;

    // FALSE tells libgsf that it does not own the buffer. `file` must therefore stay alive as long
    // as `input` and `ole` use it.
    GPtr<GsfInput> input(
        gsf_input_memory_new(reinterpret_cast<const guint8 *>(file.constData()), gsf_off_t(file.size()), FALSE));
    GError *error = nullptr;
    GPtr<GsfInfile> ole(input ? gsf_infile_msole_new(input.get(), &error) : nullptr);
    // The GError is only freed. Whether the container opened is judged by `ole` being non-null.
    if (error)
        g_error_free(error);
    if (!ole)
        fail(damaged(QStringLiteral("контейнер файлу не читається")));

    int workbook = -1, book = -1;
    bool encryptedPackage = false;
    const int children = gsf_infile_num_children(ole.get());
    for (int i = 0; i < children; ++i) {
        const QString name = QString::fromUtf8(gsf_infile_name_by_index(ole.get(), i));
        // The stream is looked for by name, without regard to case. When both "Workbook" and
        // "Book" exist, "Workbook" is used.
        if (name.compare(QLatin1String("Workbook"), Qt::CaseInsensitive) == 0)
            workbook = i;
        else if (name.compare(QLatin1String("Book"), Qt::CaseInsensitive) == 0)
            book = i;
        else if (name == QLatin1String("EncryptedPackage"))
            encryptedPackage = true;
    }
    if (encryptedPackage)
        fail(passwordProtected());
    if (workbook < 0 && book >= 0)
        fail(QStringLiteral("Книгу збережено в застарілому форматі Excel 5.0/95. Збережіть її у форматі Excel "
                            "97-2003 (.xls) або новішому й імпортуйте знову."));
    if (workbook < 0)
        fail(QStringLiteral("Це файл Microsoft Office, але не книга Excel."));

    const QByteArray stream = readStream(ole.get(), workbook);
    // The compound-file objects are released before the file's bytes, because `input` reads
    // straight from them.
    ole.reset();
    input.reset();
    file = QByteArray();  // the stream is all that is needed now

    const Globals globals = readGlobals(stream, sink);
    // An active tab outside the sheet list falls back to the first sheet.
    const int active = globals.activeTab >= 0 && globals.activeTab < globals.sheets.size() ? globals.activeTab : 0;
    const Sheet &sheet = globals.sheets.at(active);
    sink.sheetName = sheet.name;
    // Types 2 and 6 are refused. A macro sheet (type 1) is read like a worksheet.
    if (sheet.type == 2)
        fail(QStringLiteral("Активний аркуш \"%1\" є діаграмою, а не таблицею.").arg(sheet.name));
    if (sheet.type == 6)
        fail(QStringLiteral("Активний аркуш \"%1\" є модулем макросів, а не таблицею.").arg(sheet.name));
    readCells(stream, globals, sheet, sink);
}

}  // namespace WorkbookFormats
