#pragma once

#include "core/journal/printjournal.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The journal window: the records, newest first, narrowed to one sheet and to
// the graduates whose name, series or number hold the typed text; the records
// shown go to a CSV file, and a record made by mistake can be removed.
class JournalDialog : public QDialog
{
    Q_OBJECT

public:
    JournalDialog(PrintJournal *journal, QWidget *parent = nullptr);

    // Reads the journal again, keeping the filters.
    void reload();
    // An empty path shows every sheet.
    void setSheetFilter(const QString &sheetPath);
    // The records the table shows, in its order.
    const QVector<PrintRecord> &shownRecords() const { return m_shown; }

    void exportCsv();
    void removeSelected();

signals:
    void recordRemoved();

private:
    void fillSheets();
    void fillTable();

    PrintJournal *m_journal;
    QVector<PrintRecord> m_all;
    QVector<PrintRecord> m_shown;
    QComboBox *m_sheetBox;
    QLineEdit *m_graduateEdit;
    QTableWidget *m_table;
    QPushButton *m_exportButton;
    QPushButton *m_removeButton;
};
