#pragma once

#include "core/print/exportcommand.h"

#include <QString>

class QTextStream;

// The supplements of a sheet sent to a print queue without any window, through
// the same printer path as Ctrl+P: one job per supplement, in list order, each
// recorded in the print journal. Sides the journal already holds are skipped
// unless printing again is asked for.
struct PrintCommand : HeadlessSources
{
    QString printerName;  // empty: the default printer
    bool backSide = false;
    int firstRow = 1;  // places in the list, from 1, both included
    int lastRow = 0;   // 0: to the end
    bool again = false;
    // Print even when the check of the group finds errors.
    bool force = false;
    QString journalPath;  // empty: the journal in the data folder

    // One line per supplement goes to `log` as it is printed or skipped.
    // Returns 0 when every supplement asked for went to the queue (or was
    // skipped as printed); otherwise the reason in error and non-zero.
    int run(QTextStream &log, QString *error) const;

    // "A-B", "A-" or "A".
    static bool parseRows(const QString &text, int *first, int *last);
};
