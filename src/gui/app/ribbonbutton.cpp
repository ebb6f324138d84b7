/*
 * A tool button bound to one action shows the action's icon at 32 px and, unless it is icon-only,
 * a caption under it, split onto two lines when longer than 14 characters. The caption is the
 * action's text or one set with setCaption, and it is applied again whenever the action changes.
 */
#include "ribbonbutton.h"

#include <QAction>
#include <QActionEvent>

RibbonButton::RibbonButton(QAction *action, Style style, QWidget *parent) : QToolButton(parent), m_style(style)
{
    // Drops the first two characters of the action's name: "acPrintToPdf" gives "btnPrintToPdf".
    setObjectName(QLatin1String("btn") + action->objectName().mid(2));
    setDefaultAction(action);
    setAutoRaise(true);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(style == IconOnly ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    setMinimumWidth(56);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    applyCaption();
}

void RibbonButton::setCaption(const QString &caption)
{
    m_caption = caption;
    applyCaption();
}

QString RibbonButton::wrapCaption(const QString &text)
{
    const QString t = text.simplified();
    if (t.size() <= 14)
        return t;
    // Break at the space nearest to the middle.
    int best = -1;
    // Ties keep the earlier space; "Друк групи у PDF..." (19 characters, middle 9) has spaces at
    // 4, 10 and 12, so it breaks at 10 into "Друк групи" and "у PDF...".
    for (int i = 0; i < t.size(); ++i) {
        if (t.at(i) == QLatin1Char(' ') && (best < 0 || qAbs(i - t.size() / 2) < qAbs(best - t.size() / 2)))
            best = i;
    }
    // A long caption with no space stays on one line.
    if (best < 0)
        return t;
    return t.left(best) + QLatin1Char('\n') + t.mid(best + 1);
}

void RibbonButton::actionEvent(QActionEvent *event)
{
    QToolButton::actionEvent(event);
    if (event->type() == QEvent::ActionChanged)
        applyCaption();
}

void RibbonButton::applyCaption()
{
    if (m_style == IconOnly || !defaultAction())
        return;
    setText(wrapCaption(m_caption.isEmpty() ? defaultAction()->text() : m_caption));
}
