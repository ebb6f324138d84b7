#pragma once

#include "core/import/spreadsheet.h"

#include <QHash>
#include <QLocale>
#include <functional>

// Reads assessment sheets straight from their files, with no office suite:
// Excel 2007+ (.xlsx, .xlsm, .xltx), Excel 97-2003 and 5.0/95 (.xls, .xlt)
// and OpenDocument (.ods). The format is told by the file's content, not
// its name, since sheets are often saved under the wrong extension.
//
// The whole active sheet is read into memory when the workbook is opened,
// with every cell already turned into its text; cellText is then a lookup.
class WorkbookReader : public SpreadsheetAccess
{
public:
    explicit WorkbookReader(const QLocale &locale = QLocale());

    bool startSpreadsheet() override;
    bool openWorkbook(const QString &path) override;
    QString cellText(int row, int column) override;
    bool quitSpreadsheet() override;
    int lastUsedColumn() const override { return m_lastColumn; }
    QString errorString() const override { return m_error; }

    int lastUsedRow() const { return m_lastRow; }
    // Name of the sheet that was read.
    QString sheetName() const { return m_sheetName; }

    // Called now and then while a large workbook is read, so the caller can
    // keep its window alive; returning false abandons the reading.
    void setProgressHook(std::function<bool()> hook) { m_progress = std::move(hook); }

    // The most filled cells a sheet may have; beyond it the workbook is
    // refused instead of exhausting memory.
    static constexpr int MaxCells = 2'000'000;

private:
    QLocale m_locale;
    std::function<bool()> m_progress;
    QHash<quint64, QString> m_cells;
    int m_lastColumn = 0;
    int m_lastRow = 0;
    QString m_sheetName;
    QString m_error;
};
