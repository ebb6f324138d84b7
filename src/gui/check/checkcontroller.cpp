/*
 * The group check is run, and its findings mark the graduate list. schedule restarts a
 * zero-interval single-shot timer, so several calls before control returns to the event loop lead
 * to one refresh. refresh stores GroupCheck::run's findings for the document and the view's table
 * options, updates each row's icon and note, then emits findingsChanged. A change of the view's
 * table options schedules a check on its own.
 */
#include "checkcontroller.h"

#include "gui/common/graduateitem.h"

#include "core/document/document.h"
#include "core/document/viewstate.h"

#include <QApplication>
#include <QListWidget>
#include <QStyle>
#include <QTimer>

QIcon CheckController::markIcon(Mark mark)
{
    switch (mark) {
    case ErrorMark:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    case WarningMark:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case NoMark:
        break;
    }
    return QIcon();
}

CheckController::CheckController(const Document &document, ViewState *view, QListWidget *graduateList, QObject *parent)
    : QObject(parent), m_document(document), m_view(view), m_list(graduateList), m_pending(new QTimer(this))
{
    m_pending->setSingleShot(true);
    m_pending->setInterval(0);
    connect(m_pending, &QTimer::timeout, this, &CheckController::refresh);
    connect(m_view, &ViewState::tableOptionsChanged, this, &CheckController::schedule);
}

void CheckController::schedule()
{
    m_pending->start();
}

void CheckController::refresh()
{
    // Stopping the timer keeps a direct refresh from being followed by a scheduled one.
    m_pending->stop();
    m_findings = GroupCheck::run(m_document, m_view->tableOptions());
    markList();
    emit findingsChanged(m_findings);
}

void CheckController::markList()
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem *item = m_list->item(row);
        Mark mark = NoMark;
        QStringList lines;
        for (const Finding &f : std::as_const(m_findings)) {
            // Findings are matched to rows by graduate index, so list order must match the
            // document's order.
            if (f.graduate != row)
                continue;
            // An error outranks a warning whatever their order: warning, error, warning gives 1,
            // 2, 2.
            mark = f.isError() ? ErrorMark : qMax(mark, WarningMark);
            lines << QStringLiteral("<b>%1</b> (%2): %3")
                         .arg(GroupCheck::severityText(f.severity), GroupCheck::sideText(f.backSide),
                              f.message.toHtmlEscaped());
        }
        // Items without the role read as 0, which is NoMark, so a row with no findings is left
        // alone; the icon changes only when the mark does.
        if (item->data(MarkRole).toInt() != mark) {
            item->setData(MarkRole, mark);
            item->setIcon(markIcon(mark));
        }
        // Set on every pass, to an empty string when the row has no findings, so old notes are
        // cleared.
        GraduateItem::setNote(item, GraduateItem::FindingsNoteRole, lines.join(QStringLiteral("<br>")));
    }
}
