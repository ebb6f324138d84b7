#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

// "Зачекайте, будь ласка...": the panel shown over the middle of the window
// while long work runs (printing, saving a group as PDF, an import, a
// download). Whoever runs the work starts it, reports progress and finishes
// it; a click on "Зупинити" is only announced, the work decides what it stops.
class ProgressPanel : public QFrame
{
    Q_OBJECT

public:
    explicit ProgressPanel(QWidget *parent);

public slots:
    // Shows the panel with the status line and a bar that only says "busy".
    // The panel is painted at once, so it is seen even when the work that
    // follows keeps the event loop waiting.
    void start(const QString &status);
    // The bar from here on counts `done` of `total`.
    void setProgress(int done, int total);
    // A line of details under the bar (speed, time left); shown from the first call.
    void setDetails(const QString &text);
    void finish();

signals:
    void stopRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centre();

    QLabel *m_status = nullptr;
    QProgressBar *m_bar = nullptr;
    QLabel *m_details = nullptr;
    QPushButton *m_stop = nullptr;
};
