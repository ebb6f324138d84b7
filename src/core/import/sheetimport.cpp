/*
 * Reads the graduates out of an assessment sheet through a SpreadsheetAccess. run opens the
 * workbook, reads the subject names and then the attestation names from row 2, each list up to its
 * "*" marker. It then reads one graduate per row, starting at row 3, until column B is empty. The
 * rowRead and stopRequested callbacks are polled between steps through idle and stopped.
 * QuitOnExit calls quitSpreadsheet on every return path, and each failure sets an outcome and a
 * message.
 */
#include "sheetimport.h"

#include "core/import/spreadsheet.h"

#include <QDir>

namespace {

constexpr int HeaderRow = 2;
constexpr int FirstGraduateRow = 3;
constexpr int FirstSubjectColumn = 6;  // F
// Caps the header scan even when the reader reports a larger last used column.
constexpr int MaxColumns = 16384;      // XFD, the widest sheet there is
const QString EndMarker = QStringLiteral("*");

QString columnName(int column)
{
    QString name;
    // Bijective base 26: 28 gives 'B' and leaves column 1, which gives 'A', so the result is "AB".
    // 26 gives "Z".
    for (; column > 0; column = (column - 1) / 26)
        name.prepend(QChar(u'A' + (column - 1) % 26));
    return name;
}

QString firstCharacter(const QString &text)
{
    if (text.isEmpty())
        return QString();
    // A character outside the basic plane takes two UTF-16 units. Both are kept, so the gender
    // letter is never cut in half.
    return text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
}

// Frees the reader however the import ends.
struct QuitOnExit
{
    SpreadsheetAccess &spreadsheet;
    ~QuitOnExit() { spreadsheet.quitSpreadsheet(); }
};

}  // namespace

void SheetImport::idle() const
{
    if (rowRead)
        rowRead();
}

bool SheetImport::stopped() const
{
    return stopRequested && stopRequested();
}

SheetImport::Result SheetImport::run(SpreadsheetAccess &spreadsheet, const QString &path)
{
    Result result;
    const QString shownPath = QDir::toNativeSeparators(path);
    // Declared before the first return, so its destructor frees the reader on every path,
    // including a failed start.
    QuitOnExit quit {spreadsheet};

    if (!spreadsheet.startSpreadsheet()) {
        result.outcome = Outcome::NotStarted;
        result.message = QStringLiteral("Не вдалося підготувати читання оціночної відомості \"%1\".").arg(shownPath);
        return result;
    }
    // Taken before reading, so a change made while the file is read shows as a change.
    result.sheet.source = FileStamp::of(path);
    if (!spreadsheet.openWorkbook(path)) {
        // A stop asked for while a large workbook was being read ends the
        // import as a stop right after opening would.
        if (stopped()) {
            result.outcome = Outcome::Stopped;
            return result;
        }
        result.outcome = Outcome::NotOpened;
        result.message = QStringLiteral("Не вдалося прочитати оціночну відомість \"%1\".\n%2\n\n"
                                        "Список випускників не змінено.")
                             .arg(shownPath, spreadsheet.errorString());
        return result;
    }
    idle();
    if (stopped()) {
        result.outcome = Outcome::Stopped;
        return result;
    }

    ImportedSheet &sheet = result.sheet;
    // A header block ends at a cell holding only "*". Every cell right of
    // the last used column is empty, so without the marker the scan stops
    // there instead of running on.
    const int lastColumn = qMin(spreadsheet.lastUsedColumn(), MaxColumns);
    // Returns the column that holds the marker, or 0 when no marker is found by the last used
    // column. 0 can never be a marker column, since every scan starts at F or later. Empty cells
    // before the marker are kept as empty names.
    auto readHeader = [&](int from, QStringList &names) {
        for (int column = from;; ++column) {
            const QString text = spreadsheet.cellText(HeaderRow, column);
            if (text == EndMarker)
                return column;
            if (column > lastColumn)
                return 0;
            names << text;
            idle();
        }
    };

    const int subjectsEnd = readHeader(FirstSubjectColumn, sheet.subjectNames);
    if (subjectsEnd == 0) {
        result.outcome = Outcome::HeaderUnended;
        result.message = QStringLiteral("Оціночну відомість \"%1\" не імпортовано: у рядку 2 після назв предметів "
                                        "немає клітинки \"*\" (перевірено до стовпця %2).\n\n"
                                        "Список випускників не змінено.")
                             .arg(shownPath, columnName(qMax(lastColumn, FirstSubjectColumn)));
        return result;
    }
    // The attestation names start right after the first marker, e.g. a marker in J puts them from
    // K onward.
    const int firstDpaColumn = subjectsEnd + 1;
    if (readHeader(firstDpaColumn, sheet.attestationNames) == 0) {
        result.outcome = Outcome::HeaderUnended;
        result.message = QStringLiteral("Оціночну відомість \"%1\" не імпортовано: у рядку 2 після назв предметів "
                                        "державної кваліфікаційної атестації немає другої клітинки \"*\" "
                                        "(перевірено до стовпця %2).\n\n"
                                        "Список випускників не змінено.")
                             .arg(shownPath, columnName(qMax(lastColumn, firstDpaColumn)));
        return result;
    }

    int row = FirstGraduateRow;
    QString name = spreadsheet.cellText(row, 2);
    idle();
    // A stop ends the loop, and the graduates read so far are returned with the outcome Imported.
    while (!name.isEmpty() && !stopped()) {
        Graduate graduate;
        graduate.fullName = name;
        // Only the first character of column C is kept, whatever else the cell holds.
        graduate.gender = firstCharacter(spreadsheet.cellText(row, 3));
        graduate.series = spreadsheet.cellText(row, 4);
        graduate.number = spreadsheet.cellText(row, 5);
        graduate.registrationNumber = spreadsheet.cellText(row, 1);
        graduate.marks.reserve(sheet.subjectNames.size());
        for (int i = 0; i < sheet.subjectNames.size(); ++i) {
            graduate.marks << spreadsheet.cellText(row, FirstSubjectColumn + i);
            // Empty mark cells still take their place in marks, so positions stay aligned with
            // subjectNames. Only filled cells count toward subjectCount.
            if (!graduate.marks.constLast().isEmpty())
                ++graduate.subjectCount;
        }
        // A single graduate with more marks than fit without extra rows flags the whole sheet.
        if (graduate.subjectCount > MarksWithoutExtraRows)
            sheet.manyMarks = true;
        graduate.attestationResults.reserve(sheet.attestationNames.size());
        for (int i = 0; i < sheet.attestationNames.size(); ++i)
            graduate.attestationResults << spreadsheet.cellText(row, firstDpaColumn + i);
        sheet.graduates << graduate;
        // rows stays parallel to graduates and records each graduate's sheet row.
        sheet.rows << row;

        idle();
        ++row;
        name = spreadsheet.cellText(row, 2);
    }
    result.outcome = Outcome::Imported;
    return result;
}
