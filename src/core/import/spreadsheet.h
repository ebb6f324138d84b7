#pragma once

#include <QString>

// The four operations through which the import reaches an assessment sheet.
// The import never asks for more than these, so any reader of workbooks, or a
// scripted stand-in in a test, can stand behind it.
class SpreadsheetAccess
{
public:
    virtual ~SpreadsheetAccess() = default;

    // Prepares the reader; false when it cannot be used at all.
    virtual bool startSpreadsheet() = 0;
    // Opens the workbook and makes the sheet that was active when it was
    // saved the one cellText reads. False, with errorString(), on failure.
    virtual bool openWorkbook(const QString &path) = 0;
    // The text of one cell of the active sheet (rows and columns from 1):
    // empty, the text unchanged, a number in its shortest form, a date as
    // the locale's date; "0" for a cell whose value cannot be read.
    virtual QString cellText(int row, int column) = 0;
    // Releases the workbook; failures are of no interest to the caller.
    virtual bool quitSpreadsheet() = 0;

    // The rightmost column that holds anything in the active sheet. Every
    // cell beyond it is empty, so a scan along a row may stop there.
    virtual int lastUsedColumn() const = 0;
    // Why the last openWorkbook failed, in words for the user.
    virtual QString errorString() const = 0;
};
