/*
 * Holds the journal's records for the imported sheet in m_records, newest first, and answers from
 * them which graduate sides have been printed. setSheetFileName fixes the sheet key and content
 * hash; reload filters by the key, and recordPrint stamps both on each new record. open, reload
 * and each successful add keep m_records in step with the journal, and recordsChanged tells the
 * window. Journal trouble is told at most once per controller through tellProblemOnce. The journal
 * window is made on first request and refreshed when records change on either side.
 */
#include "journalcontroller.h"

#include "core/document/document.h"
#include "core/document/viewstate.h"
#include "core/render/renderer.h"
#include "gui/dialogs/messagebox.h"
#include "gui/print/journaldialog.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Minute precision, as shown in the question before a reprint.
QString shortTime(const QDateTime &time)
{
    return time.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

}  // namespace

JournalController::JournalController(const Document &document, ViewState *view, QWidget *dialogParent, QObject *parent)
    : QObject(parent), m_document(document), m_view(view), m_dialogParent(dialogParent)
{
}

JournalController::~JournalController() = default;

void JournalController::open()
{
    // Nothing printed yet: the journal is made with its first record, so a
    // first start leaves the data folder as it was.
    if (QFileInfo::exists(m_journal.path()))
        m_journal.open();
    reload();
}

void JournalController::setSheetFileName(const QString &path)
{
    m_sheetFileName = path;
    // Records carry this key, not the raw path, as sheetPath, so reload compares against the key.
    m_sheetKey = PrintJournal::sheetKey(path);
    // The content printed from: read once, when the sheet was imported.
    m_sheetHash = PrintJournal::fileHash(path);
    reload();
}

void JournalController::reload()
{
    // Records of other sheets are dropped; those kept stay in the journal's order.
    m_records.clear();
    const QVector<PrintRecord> all = m_journal.records();
    for (const PrintRecord &record : all) {
        if (record.sheetPath == m_sheetKey)
            m_records << record;
    }
    emit recordsChanged();
}

const PrintRecord *JournalController::lastPrint(int graduate, bool backSide) const
{
    const Graduate *g = m_document.graduate(graduate);
    // The record's row is 1-based, hence graduate + 1. An index with no graduate gives null.
    return g ? PrintJournal::lastPrint(m_records, *g, graduate + 1, backSide) : nullptr;
}

int JournalController::printedCount(bool backSide) const
{
    int count = 0;
    for (int i = 0; i < m_document.graduates.size(); ++i) {
        // Counts graduates, not records: a side printed three times for one graduate counts once.
        if (lastPrint(i, backSide))
            ++count;
    }
    return count;
}

QString JournalController::summary() const
{
    const int total = int(m_document.graduates.size());
    if (total == 0)
        return QString();
    // QString::arg fills the lowest placeholder first, and the last arg fills both %3. With 60
    // graduates, 12 inner and 3 outer sides printed, this gives "… 12 з 60; … 3 з 60".
    return QStringLiteral("Надруковано: с. 2-3 — %1 з %3; с. 1-4 — %2 з %3")
        .arg(printedCount(false))
        .arg(printedCount(true))
        .arg(total);
}

int JournalController::nextUnprinted(int after, bool backSide) const
{
    const int total = int(m_document.graduates.size());
    for (int step = 1; step <= total; ++step) {
        // With 5 graduates and after = 3, rows are tried as 4, 0, 1, 2, 3, so the current row
        // comes last. A negative after starts at row 0. With no graduates the loop never runs, so
        // there is no modulo by zero.
        const int row = ((after < 0 ? -1 : after) + step) % total;
        if (!lastPrint(row, backSide))
            return row;
    }
    return -1;
}

bool JournalController::confirmPrint(const RenderRequest &request)
{
    if (!request.parts.allOn())
        return true;
    const PrintRecord *printed = lastPrint(request.graduate, request.backSide);
    if (!printed)
        return true;
    const QString question =
        QStringLiteral("Цей бік додатка для %1 вже надруковано %2 на %3. Надрукувати ще раз?")
            .arg(m_document.graduate(request.graduate)->fullName, shortTime(printed->time), printed->printer);
    // No is the default button, so Enter declines the reprint.
    return MessageBox::question(m_dialogParent, question, QMessageBox::Yes | QMessageBox::No, MessageBox::Question,
                                QMessageBox::No) == QMessageBox::Yes;
}

void JournalController::recordPrint(const RenderRequest &request, const QString &printerName)
{
    const Graduate *g = m_document.graduate(request.graduate);
    if (!g)
        return;
    // A journal that was locked or missing a moment ago may be back.
    if (!m_journal.isOpen())
        m_journal.open();
    PrintRecord record;
    record.printer = printerName;
    record.backSide = request.backSide;
    // Partial as soon as any switch is off.
    record.partial = !request.parts.allOn();
    record.parts = PrintRecord::partsText(request.parts);
    record.fullName = g->fullName;
    record.series = g->series;
    record.number = g->number;
    record.registrationNumber = g->registrationNumber;
    record.row = request.graduate + 1;
    record.sheetPath = m_sheetKey;
    record.sheetHash = m_sheetHash;
    record.layoutPath = m_layoutFileName;
    // m_records changes only when the journal took the record, so a failed add leaves marks and
    // counts as they were.
    if (m_journal.add(record)) {
        m_records.prepend(record);
        emit recordsChanged();
    }
    // Runs after every attempt, so a failure caused by this add is told; later calls stay quiet.
    tellProblemOnce();
    // The QPointer is null when the window was never opened or has been destroyed.
    if (m_dialog)
        m_dialog->reload();
}

void JournalController::tellProblemOnce()
{
    if (m_problemTold)
        return;
    // A kept-aside journal is told in preference to lastError. When neither is set, the flag stays
    // false, so a later failure can still be told.
    if (!m_journal.keptAsidePath().isEmpty()) {
        m_problemTold = true;
        MessageBox::warning(m_dialogParent,
                            QStringLiteral("Журнал друку був пошкоджений. Його збережено як \"%1\", а записи "
                                           "ведуться у новому журналі.")
                                .arg(QDir::toNativeSeparators(m_journal.keptAsidePath())));
    } else if (!m_journal.lastError().isEmpty()) {
        m_problemTold = true;
        MessageBox::warning(m_dialogParent,
                            QStringLiteral("Журнал друку недоступний: %1.\r\rДрук триває, але надруковане не "
                                           "записується до журналу.")
                                .arg(m_journal.lastError()));
    }
}

void JournalController::selectNextUnprinted()
{
    if (m_document.graduates.isEmpty())
        return;
    // currentRow may be negative when nothing is selected; nextUnprinted then starts at row 0.
    const int row = nextUnprinted(m_view->currentRow(), m_view->backSide());
    if (row < 0) {
        MessageBox::information(m_dialogParent,
                                m_view->backSide()
                                    ? QStringLiteral("Сторону с. 1-4 надруковано для всіх випускників.")
                                    : QStringLiteral("Сторону с. 2-3 надруковано для всіх випускників."));
        return;
    }
    emit selectRequested(row);
}

void JournalController::showJournal()
{
    // Only an existing file is opened, so showing the window never creates the journal.
    if (!m_journal.isOpen() && QFileInfo::exists(m_journal.path()))
        m_journal.open();
    tellProblemOnce();
    if (!m_dialog) {
        // Made once and reused. Removing a record in it reloads m_records here, so marks and
        // counts follow deletions.
        m_dialog = new JournalDialog(&m_journal, m_dialogParent);
        connect(m_dialog, &JournalDialog::recordRemoved, this, &JournalController::reload);
    }
    m_dialog->reload();
    // Set after reload, so the combo already lists the sheets; an unknown key falls back to all
    // sheets.
    m_dialog->setSheetFilter(m_sheetKey);
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}
