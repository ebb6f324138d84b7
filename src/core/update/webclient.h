#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

struct WebFetchOptions
{
    // A larger body fails the fetch; negative means no limit.
    qint64 maxBytes = -1;
    // Polled while the fetch runs; true breaks the connection off and the
    // fetch fails.
    std::function<bool()> stopRequested;
};

// The program's one HTTP client, used for the update manifest and for the
// installer. HTTPS certificates are verified; no proxy, no authentication.
// A fetch runs on the calling thread but keeps the event loop turning, so the
// window repaints and its buttons work while the body arrives.
class WebClient : public QObject
{
    Q_OBJECT

public:
    using FetchOptions = WebFetchOptions;

    explicit WebClient(QObject *parent = nullptr);

    // GETs the address and writes the body to targetPath. The body goes to a
    // temporary file beside the target, which replaces the target only once
    // the whole body has arrived; a fetch that fails or is stopped leaves the
    // target as it was and no temporary file behind. Only http and https are
    // fetched, only a 2xx answer counts, and the body must be as long as the
    // server announced. Returns false, never throws, on any failure; one
    // fetch at a time (a call while one runs fails at once).
    bool fetchToFile(const QUrl &url, const QString &targetPath, const FetchOptions &options = {});

    bool isBusy() const { return m_busy; }
    QString lastError() const { return m_lastError; }

    // Time without any data after which a fetch gives up.
    void setTransferTimeout(int msec) { m_transferTimeoutMsec = msec; }

signals:
    // The body starts to arrive; expectedBytes is not positive when the
    // server did not say how much to expect.
    void workBegin(qint64 expectedBytes);
    void work(qint64 bytesReceived);
    void workEnd();

private:
    QNetworkAccessManager *m_manager = nullptr;
    bool m_busy = false;
    QString m_lastError;
    int m_transferTimeoutMsec = 30000;
};
