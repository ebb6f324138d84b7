#pragma once

#include <QByteArray>
#include <QString>

// The journal's records written out without any window: JSON, or the CSV the
// journal window exports.
struct JournalCommand
{
    QString sheetPath;  // empty: every sheet
    bool csv = false;
    QString journalPath;  // empty: the journal in the data folder

    // Returns 0 with the text in out; otherwise the reason in error and non-zero.
    int run(QByteArray *out, QString *error) const;
};
