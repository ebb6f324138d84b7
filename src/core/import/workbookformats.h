#pragma once

// Shared by the readers of the three workbook formats; not for other code.

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QString>
#include <functional>

class QuaZip;

namespace WorkbookFormats {

// The largest sheet any of the formats allows.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

// Limits that keep a damaged or hostile workbook from exhausting memory or
// time. Each is checked before the memory it guards is spent.
constexpr int MaxCellText = 32767;  // characters in one cell, as in Excel
constexpr int MaxSharedStrings = 4'000'000;
constexpr qint64 MaxSharedChars = 64LL * 1024 * 1024;
constexpr int MaxSheets = 10'000;
constexpr int MaxStyles = 65'536;  // cell formats and number formats each
constexpr int MaxRelationships = 100'000;
// Unpacked sizes of the parts of a zip package: the sheet (and the shared
// strings) may be large, the others stay small.
constexpr qint64 MaxLargePartSize = 512LL * 1024 * 1024;
constexpr qint64 MaxSmallPartSize = 64LL * 1024 * 1024;
// The longest run of a part's XML without markup: no cell text, attribute
// or tag of a real workbook comes near it.
constexpr qint64 MaxXmlRun = 4LL * 1024 * 1024;

// Ends the reading of a workbook; reason is for the user.
struct ReadError
{
    QString reason;
    bool cancelled = false;
};

[[noreturn]] inline void fail(const QString &reason)
{
    throw ReadError {reason, false};
}

// Reasons for the limits above.
QString cellTextTooLong();
QString tooMany(const QString &what, qint64 limit);
QString partTooLarge(const QString &part, qint64 limit);

// Reason for a workbook that only opens with its password.
inline QString passwordProtected()
{
    return QStringLiteral("Книга захищена паролем. Збережіть її без пароля й імпортуйте знову.");
}

// What a number stands for, as its cell's number format says.
enum class NumberKind { Number, Date, Time, DateTime };

// Kind of a format code such as "dd.mm.yyyy" or "0.00".
NumberKind formatCodeKind(const QString &code);
// Kind of a built-in format without a code of its own in the file.
NumberKind builtinFormatKind(int id);

// Texts of values as the import wants them.
QString numberText(double value, const QLocale &locale);
// A spreadsheet serial day number (1900 or 1904 system) as a date, a time or both.
QString serialText(double serial, NumberKind kind, bool date1904, const QLocale &locale);
// "2024-06-30" or "2024-06-30T10:15:00" as the locale's date (and time, if any).
QString isoDateText(const QString &iso, const QLocale &locale);
// "PT12H30M00S" as a time of day (or hours beyond a day).
QString isoDurationText(const QString &duration, const QLocale &locale);
// Excel escapes characters it cannot keep in XML as "_xHHHH_".
QString decodeXmlEscapes(const QString &text);

// Receives the cells of the active sheet while a format reader walks it.
class SheetSink
{
public:
    SheetSink(const QLocale &locale, std::function<bool()> progress, int maxCells);

    const QLocale &locale() const { return m_locale; }

    // Rows and columns from 1; cells outside the largest sheet are dropped.
    void setText(qint64 row, qint64 column, const QString &text);
    void setNumber(qint64 row, qint64 column, double value, NumberKind kind, bool date1904);
    void setUnreadable(qint64 row, qint64 column) { setText(row, column, QStringLiteral("0")); }

    // Called once per element or record: gives the caller's hook a turn now
    // and then, and ends the reading when it asks so.
    void tick();
    // The same turn without the throw, for code that cannot let one pass
    // (a device under an XML reader): false once the reading was stopped.
    bool poll();
    // Ends the reading when `count` more cells would pass the sheet's limit.
    void expectCells(qint64 count);

    QHash<quint64, QString> cells;
    int lastRow = 0;
    int lastColumn = 0;
    QString sheetName;

private:
    QLocale m_locale;
    std::function<bool()> m_progress;
    int m_maxCells;
    int m_ticks = 0;
    bool m_stopped = false;
    QElapsedTimer m_sinceHook;
};

inline quint64 cellKey(int row, int column)
{
    return (quint64(quint32(row)) << 32) | quint32(column);
}

void readXlsx(QuaZip &zip, SheetSink &sink);
void readOds(QuaZip &zip, SheetSink &sink);
// The bytes of a whole OLE2 compound file holding a BIFF5 or BIFF8 workbook.
// The reader lets go of `file` once it has taken the workbook stream out.
void readXls(QByteArray file, SheetSink &sink);

}  // namespace WorkbookFormats
