#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QTimer;
class QUrl;
class QWidget;
class UpdateChecker;
class WebClient;

// The update check and the installer download. The automatic check runs
// silently a few seconds after the window becomes active and speaks up only
// when a newer version exists; the check on demand always reports. A newer
// version brings a question, the choice of where to save the installer and
// the download, whose progress is signalled for the window's wait panel.
// Everything runs on the event loop: slots return at once and finished()
// marks the end of each check.
class UpdateController : public QObject
{
    Q_OBJECT

public:
    // Questions and messages are shown over window, which also owns the controller.
    explicit UpdateController(QWidget *window);

    // A check, its questions or its download is under way.
    bool isBusy() const { return m_running; }
    bool isAutoCheckEnabled() const { return m_autoCheck; }

public slots:
    void setAutoCheckEnabled(bool on);
    // The window became active: the automatic check follows shortly.
    void scheduleAutoCheck();
    // The automatic check: nothing unless enabled, and once the site has
    // answered, not again in this run.
    void checkAutomatically();
    void checkNow();
    // Stops a running download; the user is told it was stopped.
    void cancel();

signals:
    // A newer version was found; the question about it follows.
    void newVersionFound();
    // The download starts; status is the text for the wait panel.
    void progressStarted(const QString &status);
    // total is negative while the installer's size is unknown.
    void progress(qint64 received, qint64 total);
    // The average speed and the time left, as shown under the progress bar.
    void detailsChanged(const QString &text);
    void progressFinished();
    // A check ended, whatever its outcome.
    void finished();

private:
    void start(bool silent);
    void checkSucceeded(const QString &setupFileName, const QString &importance);
    void checkFailed();
    void offer(const QString &setupFileName, const QString &importance);
    void startDownload(const QUrl &url, const QString &targetPath);
    void transferStarted(qint64 expectedBytes);
    void transferProgress(qint64 bytesReceived);
    void downloadSucceeded();
    void downloadFailed();
    void disconnectDownload();
    void end();

    QWidget *m_window;
    WebClient *m_web;
    UpdateChecker *m_checker;
    QTimer *m_timer;
    bool m_autoCheck = true;
    bool m_running = false;
    bool m_silent = false;
    bool m_siteAnswered = false;
    bool m_stopRequested = false;
    QString m_target;
    QElapsedTimer m_downloadClock;
    double m_averageSpeed = 0;
    qint64 m_expectedBytes = -1;
};
