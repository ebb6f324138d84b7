#pragma once

#include "core/document/graduate.h"
#include "core/util/filestamp.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class SpreadsheetAccess;

// What one import read from an assessment sheet. It is handed over whole,
// so a sheet that fails half-way leaves the previous list untouched.
struct ImportedSheet
{
    QStringList subjectNames;      // row 2 from column F up to the first "*"
    QStringList attestationNames;  // row 2 after that "*" up to the next one
    GraduateList graduates;
    QVector<int> rows;  // the sheet row of each graduate
    // Some graduate has more marks than the two pages hold without their
    // extra rows.
    bool manyMarks = false;
    // The file as it was read, to tell later whether it changed on disk.
    FileStamp source;
};

class SheetImport
{
public:
    enum class Outcome {
        Imported,       // every graduate up to the first empty name, or up to a stop
        NotStarted,     // the reader could not be started
        NotOpened,      // the workbook could not be read
        Stopped,        // stopped before anything was read: nothing changes
        HeaderUnended,  // row 2 lacks an end marker: nothing is imported
    };

    struct Result
    {
        Outcome outcome = Outcome::NotStarted;
        QString message;  // for the user, when something went wrong
        ImportedSheet sheet;
    };

    // Called between the steps of the import (each row read among them), e.g. to show progress; may be empty.
    std::function<void()> rowRead;
    // Whether the user asked to stop; may be empty.
    std::function<bool()> stopRequested;

    // A graduate with more than this many marks needs the extra rows.
    static constexpr int MarksWithoutExtraRows = 32;

    // Reads the sheet at path through the four operations. The reader is
    // always released before this returns.
    Result run(SpreadsheetAccess &spreadsheet, const QString &path);

private:
    void idle() const;
    bool stopped() const;
};
