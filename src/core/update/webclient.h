#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

// The program's one HTTP client, used for the update manifest and for the
// installer. HTTPS certificates are verified; no proxy, no authentication.
// A fetch runs asynchronously on the calling thread's event loop and reports
// its end with exactly one of finished() or failed().
class WebClient : public QObject
{
    Q_OBJECT

public:
    explicit WebClient(QObject *parent = nullptr);
    ~WebClient() override;

    // Starts a GET of the address whose body goes to targetPath. The body is
    // streamed into a temporary file beside the target, which replaces the
    // target only once the whole body has arrived; a fetch that fails or is
    // cancelled leaves the target as it was and no temporary file behind.
    // Only http and https are fetched, only a 2xx answer counts, and the body
    // must be as long as the server announced; a body longer than maxBytes
    // (when not negative) fails. Returns false, with lastError() set and no
    // signal to follow, when the fetch cannot start: one fetch at a time, an
    // unsupported address, a target that cannot be written.
    bool fetchToFile(const QUrl &url, const QString &targetPath, qint64 maxBytes = -1);

    bool isBusy() const { return m_reply != nullptr; }
    QString lastError() const { return m_lastError; }

    // Time without any data after which a fetch gives up.
    void setTransferTimeout(int msec) { m_transferTimeoutMsec = msec; }
    // The longest a whole fetch may take, however steadily a slow server
    // sends; 0 for no limit. Applies to the fetches started afterwards.
    void setDeadline(int msec) { m_deadlineMsec = msec; }

    // No fetch brings more than this, whatever maxBytes says.
    static constexpr qint64 MaxBytes = 1LL << 30;

public slots:
    // Breaks the running fetch off; it fails with "Зупинено.". Nothing
    // happens when no fetch runs.
    void cancel();

signals:
    // The answer was accepted and its body starts to arrive; expectedBytes is
    // negative when the server did not say how much to expect.
    void transferStarted(qint64 expectedBytes);
    // Some more of the body was written.
    void progress(qint64 bytesReceived, qint64 expectedBytes);
    // The whole body is in place at the target.
    void finished();
    void failed(const QString &error);

private:
    void consume();
    void replyFinished();
    void fail(const QString &why);
    void end(bool ok);

    QNetworkAccessManager *m_manager = nullptr;
    QNetworkReply *m_reply = nullptr;
    std::unique_ptr<QSaveFile> m_file;
    qint64 m_maxBytes = -1;
    qint64 m_received = 0;
    qint64 m_announced = -1;
    bool m_started = false;
    bool m_failed = false;
    QString m_lastError;
    int m_transferTimeoutMsec = 30000;
    int m_deadlineMsec = 0;
    QTimer *m_deadline = nullptr;
};
