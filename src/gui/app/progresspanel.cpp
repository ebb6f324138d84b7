/*
 * A fixed-size framed wait panel, hidden at first, sits over the middle of its parent while long
 * work runs. The work calls start to show it with a busy-only bar, setProgress and setDetails to
 * report, and finish to hide it; the Stop button only emits stopRequested. An event filter on the
 * parent moves the visible panel back to the centre when the parent is resized or activated.
 */
#include "progresspanel.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ProgressPanel::ProgressPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("WaitPanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#WaitPanel { background: #f4f7fb; border: 1px solid #5b7fb5; }"));
    // A fixed size lets centre compute the position from the known 380 by 170.
    setFixedSize(380, 170);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(16, 12, 16, 12);
    auto *title = new QLabel(QStringLiteral("Зачекайте, будь ласка..."), this);
    title->setObjectName(QStringLiteral("lblWaitTitle"));
    title->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 11pt;"));
    title->setAlignment(Qt::AlignCenter);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblWaitStatus"));
    m_status->setAlignment(Qt::AlignCenter);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("sProgressBar"));
    m_bar->setTextVisible(false);
    m_details = new QLabel(this);
    m_details->setObjectName(QStringLiteral("lblDownloadDetailes"));
    m_details->setAlignment(Qt::AlignCenter);
    m_details->hide();
    m_stop = new QPushButton(QIcon(QStringLiteral(":/icons/stop.svg")), QStringLiteral("Зупинити"), this);
    m_stop->setObjectName(QStringLiteral("btnStop"));
    connect(m_stop, &QPushButton::clicked, this, &ProgressPanel::stopRequested);
    l->addWidget(title);
    l->addWidget(m_status);
    l->addWidget(m_bar);
    l->addWidget(m_details);
    l->addWidget(m_stop, 0, Qt::AlignCenter);
    hide();
    // The panel stays in the middle of the window as the window changes size.
    parent->installEventFilter(this);
}

void ProgressPanel::start(const QString &status)
{
    show();
    raise();
    centre();
    // A 0..0 range makes QProgressBar show a busy indicator instead of a fraction.
    m_bar->setRange(0, 0);
    m_status->setText(status);
    // repaint paints at once rather than waiting for the event loop.
    repaint();
}

void ProgressPanel::setProgress(int done, int total)
{
    // qMax keeps the bar from becoming a busy indicator; a total of 0 gives a range of 0 to 1.
    m_bar->setRange(0, qMax(1, total));
    m_bar->setValue(done);
}

void ProgressPanel::setDetails(const QString &text)
{
    m_details->setText(text);
    m_details->show();
}

void ProgressPanel::finish()
{
    // Clearing the status and hiding the details means the next start shows no leftover details
    // line; the next start also resets the bar range.
    hide();
    m_status->setText(QString());
    m_details->hide();
}

bool ProgressPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && isVisible() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::WindowActivate))
        centre();
    return QFrame::eventFilter(watched, event);
}

void ProgressPanel::centre()
{
    const QWidget *window = parentWidget();
    // For a 1000 by 700 parent the panel moves to (500 − 190, 350 − 85) = (310, 265).
    move(window->width() / 2 - width() / 2, window->height() / 2 - height() / 2);
}
