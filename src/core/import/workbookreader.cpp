/*
 * Turns cell values into the texts the import reads and hands over one active sheet from a
 * workbook file. openWorkbook checks the file, tells its container by its first bytes and passes a
 * SheetSink to the matching format reader (readOds, readXlsx or readXls). The reader fills the
 * sink through setText, setNumber and setUnreadable, and calls tick as it goes. Any failure, a
 * stop asked for by the hook among them, is thrown as ReadError and becomes errorString. Only a
 * read that finishes moves the sink's cells into the reader, and cellText then looks cells up in
 * that table.
 */
#include "workbookreader.h"

#include "core/import/workbookformats.h"
#include "core/import/zippart.h"
#include "core/util/numbers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>

#include <quazip/quazip.h>

#include <cmath>

namespace WorkbookFormats {

namespace {

// Only hours and seconds count here. "m" is left out because it means minutes or months depending
// on its neighbours, which the second pass of formatCodeKind decides.
bool isTimeToken(QChar c)
{
    return c == QLatin1Char('h') || c == QLatin1Char('s');
}

}  // namespace

// Works in two passes. The first keeps only y, d, m, h and s and a "|" for any other letter. The
// second judges each m-run by its neighbours. For example, "dd.mm.yyyy" becomes "ddmmyyyy": the
// "mm" has no h before it and no s after it, so it counts as months and the result is Date. "h:mm"
// becomes "hmm", which is Time, and "0.00" or "General" give no date letters, so they are Number.
NumberKind formatCodeKind(const QString &code)
{
    // Reduce the code to the letters that carry meaning: quoted text,
    // escaped characters, fill and padding characters and bracketed
    // modifiers ([Red], [$-422]) say nothing about dates.
    QString letters;
    // The first pass can already set this, from [h] or am/pm, even when the kept letters alone
    // would not show a time.
    bool time = false;
    const QString lower = code.toLower();
    for (int i = 0; i < lower.size(); ++i) {
        const QChar c = lower.at(i);
        if (c == QLatin1Char('"')) {
            const int end = lower.indexOf(QLatin1Char('"'), i + 1);
            // An unclosed quote swallows the rest of the code.
            i = end < 0 ? lower.size() : end;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after a backslash, underscore or asterisk is a literal, a padding
            // width or a fill, so it is skipped without being judged.
            ++i;
        } else if (c == QLatin1Char('[')) {
            const int end = lower.indexOf(QLatin1Char(']'), i + 1);
            const QString inside = lower.mid(i + 1, end < 0 ? -1 : end - i - 1);
            // [h], [mm], [ss]: elapsed time
            static const QRegularExpression elapsed(QStringLiteral("^(h+|m+|s+)$"));
            if (elapsed.match(inside).hasMatch()) {
                time = true;
                // The bracketed letter is kept so that in "[h]:mm" the "mm" still follows an "h"
                // and is read as minutes.
                letters += inside.at(0);
            }
            i = end < 0 ? lower.size() : end;
        } else if (lower.mid(i, 5) == QLatin1String("am/pm")) {
            time = true;
            i += 4;
        } else if (lower.mid(i, 3) == QLatin1String("a/p")) {
            time = true;
            i += 2;
        } else if (c == QLatin1Char('y') || c == QLatin1Char('d') || c == QLatin1Char('m') || isTimeToken(c)) {
            letters += c;
        } else if (c.isLetter()) {
            // The break keeps letters on either side of another letter from counting as neighbours
            // in the m-run test below.
            letters += QLatin1Char('|');  // any other letter breaks a run
        }
    }

    bool date = false;
    for (int i = 0; i < letters.size(); ++i) {
        const QChar c = letters.at(i);
        if (c == QLatin1Char('y') || c == QLatin1Char('d')) {
            date = true;
        } else if (isTimeToken(c)) {
            time = true;
        } else if (c == QLatin1Char('m')) {
            // "m" is minutes right after hours or right before seconds.
            int start = i;
            // The whole run of m is consumed, so "mm" is judged once and the loop continues after
            // it.
            while (i + 1 < letters.size() && letters.at(i + 1) == QLatin1Char('m'))
                ++i;
            const bool afterHours = start > 0 && letters.at(start - 1) == QLatin1Char('h');
            const bool beforeSeconds = i + 1 < letters.size() && letters.at(i + 1) == QLatin1Char('s');
            // For example, "mm:ss" gives "mmss", which counts as minutes before seconds, and "mmm
            // yyyy" gives months.
            if (afterHours || beforeSeconds)
                time = true;
            else
                date = true;
        }
    }
    // For example, "dd.mm.yyyy hh:mm" has both a date and a time.
    if (date && time)
        return NumberKind::DateTime;
    if (date)
        return NumberKind::Date;
    if (time)
        return NumberKind::Time;
    return NumberKind::Number;
}

NumberKind builtinFormatKind(int id)
{
    // Ids outside these ranges count as plain numbers, and so does any other id that has no FORMAT
    // code of its own.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return NumberKind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return NumberKind::Time;
    if (id == 22)
        return NumberKind::DateTime;
    return NumberKind::Number;
}

QString numberText(double value, const QLocale &locale)
{
    return Numbers::shortest(value, locale);
}

namespace {

QString dateText(const QDate &date, const QLocale &locale)
{
    return locale.toString(date, Numbers::shortDateFormat4(locale));
}

QString timeText(qint64 seconds, const QLocale &locale)
{
    // Values under zero or of a day or more are spelled out as hours. For example, 90061 seconds
    // gives "25:01:01" and -90 gives "-0:01:30".
    if (seconds >= 86400 || seconds < 0) {
        // Elapsed hours beyond one day: no clock shows them.
        const qint64 s = std::abs(seconds);
        return QStringLiteral("%1%2:%3:%4")
            .arg(seconds < 0 ? QStringLiteral("-") : QString())
            .arg(s / 3600)
            .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
            .arg(s % 60, 2, 10, QLatin1Char('0'));
    }
    const QTime time = QTime(0, 0).addSecs(int(seconds));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    // Short locale formats often drop the seconds. Adding them back keeps 10:15:30 from showing as
    // 10:15.
    if (time.second() != 0 && !format.contains(QLatin1Char('s')))
        format.replace(QLatin1String("mm"), QLatin1String("mm:ss"));
    return locale.toString(time, format);
}

QString dateTimeText(const QDate &date, qint64 seconds, bool showDate, bool showTime, const QLocale &locale)
{
    QStringList parts;
    if (showDate)
        parts << dateText(date, locale);
    // When neither a date nor a time is asked for, the time is still shown, so the result is never
    // empty.
    if (showTime || !showDate)
        parts << timeText(seconds, locale);
    return parts.join(QLatin1Char(' '));
}

}  // namespace

QString serialText(double serial, NumberKind kind, bool date1904, const QLocale &locale)
{
    // Negative, non-finite or too large serials cannot become dates and are written as plain
    // numbers.
    if (kind == NumberKind::Number || !std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return numberText(serial, locale);
    qint64 days = qint64(std::floor(serial));
    // The fraction of a day becomes whole seconds. For example, 45000.75 gives day 45000 and 64800
    // seconds, which is 18:00.
    qint64 seconds = std::llround((serial - double(days)) * 86400.0);
    // Rounding can reach a full day, for example with a fraction of 0.9999999, and then the value
    // moves to midnight of the next day.
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    QDate date;
    if (date1904)
        date = QDate(1904, 1, 1).addDays(days);
    else if (days >= 61 || days == 0)
        date = QDate(1899, 12, 30).addDays(days);
    else if (days == 60)
        date = QDate(1900, 2, 28);  // the 29th of February 1900 Excel believes in
    else
        date = QDate(1899, 12, 31).addDays(days);
    // A pure time with no whole days shows no date. A Date-kind value that has a fraction of a day
    // still gets its time appended.
    const bool showDate = !(kind == NumberKind::Time && days == 0);
    const bool showTime = seconds != 0 || kind == NumberKind::Time;
    return dateTimeText(date, seconds, showDate, showTime, locale);
}

QString isoDateText(const QString &iso, const QLocale &locale)
{
    // Anything whose first ten characters are not yyyy-MM-dd gives an empty text.
    const QDate date = QDate::fromString(iso.left(10), Qt::ISODate);
    if (!date.isValid())
        return QString();
    qint64 seconds = 0;
    if (iso.size() > 10) {
        // Position 11 skips the "T" between the date and the time.
        QString timePart = iso.mid(11);
        static const QRegularExpression zone(QStringLiteral("(Z|[+-]\\d\\d:?\\d\\d)$"));
        // The zone suffix is dropped, not applied: the clock time is kept as written.
        timePart.remove(zone);
        QTime time = QTime::fromString(timePart, Qt::ISODateWithMs);
        if (!time.isValid())
            time = QTime::fromString(timePart, Qt::ISODate);
        if (time.isValid())
            seconds = (time.msecsSinceStartOfDay() + 500) / 1000;
    }
    return dateTimeText(date, seconds, true, seconds != 0, locale);
}

QString isoDurationText(const QString &duration, const QLocale &locale)
{
    // Accepts an optional sign, days, hours, minutes and seconds with a dot or comma fraction. A
    // duration with years, months or weeks does not match and gives an empty text.
    static const QRegularExpression re(
        QStringLiteral("^(-)?P(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+(?:[.,]\\d+)?)S)?)?$"));
    const QRegularExpressionMatch m = re.match(duration.trimmed());
    if (!m.hasMatch())
        return QString();
    double seconds = m.captured(2).toDouble() * 86400 + m.captured(3).toDouble() * 3600 +
        m.captured(4).toDouble() * 60 + QString(m.captured(5)).replace(',', '.').toDouble();
    if (!m.captured(1).isEmpty())
        seconds = -seconds;
    // For example, "PT12H30M00S" gives 45000 seconds, which is the locale's 12:30. "P1DT2H" gives
    // 93600 seconds, which is "26:00:00".
    return timeText(std::llround(seconds), locale);
}

QString decodeXmlEscapes(const QString &text)
{
    // Most texts have no escape, so they are returned without a regex pass.
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    int last = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        // Each "_xHHHH_" becomes the single UTF-16 unit it names, so "_x0041_" becomes "A". A "_x"
        // that is not followed by four hex digits and "_" is kept as it is.
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

QString cellTextTooLong()
{
    // %L1 writes the limit with the locale's digit grouping.
    return QStringLiteral("Книга завелика: у клітинці понад %L1 символів тексту.").arg(MaxCellText);
}

QString tooMany(const QString &what, qint64 limit)
{
    return QStringLiteral("Книга завелика: у ній понад %L1 %2.").arg(limit).arg(what);
}

QString partTooLarge(const QString &part, qint64 limit)
{
    // The limit is given in whole megabytes, so 512 MiB is shown as 512.
    return QStringLiteral("Книга завелика: частина \"%1\" після розпакування перевищує %L2 МБ.")
        .arg(part)
        .arg(limit / (1024 * 1024));
}

SheetSink::SheetSink(const QLocale &locale, std::function<bool()> progress, int maxCells)
    : m_locale(locale), m_progress(std::move(progress)), m_maxCells(maxCells)
{
    // The timer starts here, so the hook is first called no sooner than 40 ms into the reading.
    m_sinceHook.start();
}

void SheetSink::setText(qint64 row, qint64 column, const QString &text)
{
    // Cells outside the largest sheet are dropped without an error.
    if (row < 1 || column < 1 || row > MaxRows || column > MaxColumns)
        return;
    const quint64 key = cellKey(int(row), int(column));
    // An empty text removes the cell, so a later empty value clears an earlier one.
    if (text.isEmpty()) {
        cells.remove(key);
        return;
    }
    if (text.size() > MaxCellText)
        fail(cellTextTooLong());
    // The limit counts only new cells: overwriting a cell is still allowed when the sheet is full.
    if (cells.size() >= m_maxCells && !cells.contains(key))
        fail(QStringLiteral("Активний аркуш завеликий: у ньому понад %L1 заповнених клітинок.").arg(m_maxCells));
    cells.insert(key, text);
    // These bounds only grow. Removing a cell does not lower them.
    lastRow = qMax(lastRow, int(row));
    lastColumn = qMax(lastColumn, int(column));
}

void SheetSink::setNumber(qint64 row, qint64 column, double value, NumberKind kind, bool date1904)
{
    // Infinities and NaN become the unreadable-cell text "0".
    if (!std::isfinite(value))
        setUnreadable(row, column);
    else
        setText(row, column, serialText(value, kind, date1904, m_locale));
}

void SheetSink::tick()
{
    // Only every 64th tick reaches poll. A stop found there is thrown with cancelled set.
    if ((++m_ticks & 63) == 0 && !poll())
        throw ReadError {QStringLiteral("Читання перервано."), true};
}

bool SheetSink::poll()
{
    // The hook runs at most once every 40 ms. Once it has asked to stop, it is not called again
    // and every later poll reports the stop. With no hook, the reading never stops.
    if (m_stopped || !m_progress || m_sinceHook.elapsed() < 40)
        return !m_stopped;
    m_sinceHook.restart();
    m_stopped = !m_progress();
    return !m_stopped;
}

void SheetSink::expectCells(qint64 count)
{
    // The subtraction avoids overflow. For example, with 2,000,000 allowed and 1,999,990 filled, a
    // count of 10 passes and 11 fails.
    if (count > qint64(m_maxCells) - cells.size())
        fail(QStringLiteral("Активний аркуш завеликий: у ньому понад %L1 заповнених клітинок.").arg(m_maxCells));
}

}  // namespace WorkbookFormats

using namespace WorkbookFormats;

namespace {

// Files larger than this are not workbooks anyone fills in by hand.
constexpr qint64 MaxOleFileSize = 192LL * 1024 * 1024;

enum class Container { Zip, Ole, Unknown, Empty };

Container sniff(const QByteArray &head)
{
    if (head.isEmpty())
        return Container::Empty;
    // The first signature starts a zip local file header. The second starts an archive with no
    // entries, which is still a zip.
    if (head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06"))
        return Container::Zip;
    // The OLE2 compound-file signature.
    if (head.startsWith(QByteArray::fromHex("D0CF11E0A1B11AE1")))
        return Container::Ole;
    return Container::Unknown;
}

}  // namespace

// The locale decides how every number, date and time is written as text.
WorkbookReader::WorkbookReader(const QLocale &locale) : m_locale(locale) { }

bool WorkbookReader::startSpreadsheet()
{
    // Nothing needs preparing, because the reading runs in-process.
    return true;
}

bool WorkbookReader::openWorkbook(const QString &path)
{
    // The previous sheet is dropped first, so any failure below leaves nothing readable.
    quitSpreadsheet();
    m_error.clear();

    QFile file(path);
    if (!file.exists()) {
        m_error = QStringLiteral("Файл не знайдено.");
        return false;
    }
    // A pipe or a device would block the opening, or never end; a folder
    // has nothing to read.
    if (!QFileInfo(path).isFile()) {
        m_error = QStringLiteral("Це не звичайний файл (тека, канал чи пристрій): його не можна прочитати як книгу.");
        return false;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Не вдалося відкрити файл (%1).").arg(file.errorString());
        return false;
    }

    // The cells go into this sink and move into the reader only on success. A failed or stopped
    // read therefore leaves the reader empty.
    SheetSink sink(m_locale, m_progress, MaxCells);
    try {
        // peek does not consume the bytes. A file shorter than eight bytes is still compared, and
        // only a zero-length file counts as empty.
        switch (sniff(file.peek(8))) {
        case Container::Empty:
            fail(QStringLiteral("Файл порожній."));
        case Container::Unknown:
            fail(QStringLiteral("Це не книга Excel чи OpenDocument: формат файлу невідомий."));
        case Container::Zip: {
            // QuaZip opens the path itself, so this handle is no longer needed.
            file.close();
            QuaZip zip(path);
            if (!zip.open(QuaZip::mdUnzip))
                fail(QStringLiteral("Архів zip, у якому зберігається книга, пошкоджений або неповний."));
            QByteArray mimetype;
            // A "mimetype" part means OpenDocument. Without one, the package is handed to
            // readXlsx, which reports its own failure if it is not a workbook either.
            if (readZipPart(zip, QStringLiteral("mimetype"), &mimetype)) {
                if (!mimetype.startsWith("application/vnd.oasis.opendocument.spreadsheet"))
                    fail(QStringLiteral("Це документ OpenDocument, але не електронна таблиця."));
                readOds(zip, sink);
            } else {
                readXlsx(zip, sink);
            }
            break;
        }
        case Container::Ole: {
            // The size is checked before the whole file is read into memory.
            if (file.size() > MaxOleFileSize)
                fail(QStringLiteral("Файл завеликий для книги Excel: понад %L1 МБ.")
                         .arg(MaxOleFileSize / (1024 * 1024)));
            QByteArray bytes = file.readAll();
            // A short read is treated as a failure instead of parsing a truncated file.
            if (bytes.size() != file.size())
                fail(QStringLiteral("Не вдалося прочитати файл (%1).").arg(file.errorString()));
            file.close();
            // The bytes are moved so that readXls can free them once it has taken out the workbook
            // stream.
            readXls(std::move(bytes), sink);
            break;
        }
        }
    } catch (const ReadError &e) {
        // A stop from the hook also lands here, with its interruption message as the error.
        m_error = e.reason;
        return false;
    }

    m_cells = std::move(sink.cells);
    m_lastRow = sink.lastRow;
    m_lastColumn = sink.lastColumn;
    m_sheetName = sink.sheetName;
    return true;
}

QString WorkbookReader::cellText(int row, int column)
{
    // Positions below 1 give "0", the interface's text for an unreadable cell. A cell that was
    // never filled gives an empty string.
    if (row < 1 || column < 1)
        return QStringLiteral("0");
    return m_cells.value(cellKey(row, column));
}

bool WorkbookReader::quitSpreadsheet()
{
    // Assigning an empty table releases its memory, not just its entries.
    m_cells = {};
    m_lastRow = 0;
    m_lastColumn = 0;
    m_sheetName.clear();
    return true;
}
