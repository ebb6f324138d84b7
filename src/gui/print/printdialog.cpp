/*
 * Shows the platform print dialog over a given QPrinter, limited to a single page, and reports
 * whether the user confirmed. In test mode the dialog is replaced by a queue of prepared answers,
 * and a counter records every call in either mode.
 */
#include "printdialog.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QQueue>

namespace {
struct Answer
{
    bool confirmed;
    PrintDialog::UserChoice choice;
};
bool g_testMode = false;
QQueue<Answer> g_answers;
int g_shown = 0;
}  // namespace

bool PrintDialog::exec(QWidget *parent, QPrinter &printer)
{
    // Counted before the mode check, so shownCount includes real dialogs too.
    ++g_shown;
    if (g_testMode) {
        // An empty queue answers as a cancel.
        if (g_answers.isEmpty())
            return false;
        const Answer answer = g_answers.dequeue();
        // The choice changes the printer only on a confirming answer that carries one.
        if (answer.confirmed && answer.choice)
            answer.choice(printer);
        return answer.confirmed;
    }
    QPrintDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("PrintDlg"));
    dlg.setWindowTitle(QStringLiteral("Друк"));
    // A supplement is one page: the range is offered as page numbers, and never read.
    dlg.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
    // Pages 1 to 1: the range offered matches a one-page supplement.
    dlg.setMinMax(1, 1);
    dlg.setPrintRange(QAbstractPrintDialog::PageRange);
    return dlg.exec() == QDialog::Accepted;
}

void PrintDialog::setTestMode(bool on)
{
    g_testMode = on;
    g_answers.clear();
    g_shown = 0;
}

void PrintDialog::setNextAnswer(bool confirmed, const UserChoice &choice)
{
    g_answers.enqueue({confirmed, choice});
}

int PrintDialog::shownCount()
{
    return g_shown;
}
