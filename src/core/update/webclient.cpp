/*
 * Streams one HTTP GET at a time into a QSaveFile and reports each started fetch's end with a
 * single signal. fetchToFile checks the address, opens the save file, resets the per-fetch state
 * and starts the reply. consume checks the status and size on the first chunk and writes every
 * chunk. replyFinished drains what is left and chooses between commit and failure. Every end,
 * including cancel and the deadline, passes through end, which clears m_reply and the file before
 * emitting, so isBusy is already false inside the handlers.
 */
#include "webclient.h"

#include "core/update/version.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {
// The reply holds at most 1 MiB (1 << 20 bytes) unread before it waits for consume to take it.
constexpr qint64 ReadBufferSize = 1 << 20;
}  // namespace

WebClient::WebClient(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setProxy(QNetworkProxy::NoProxy);
    // A redirect is followed unless it goes from https down to http.
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this, [this] {
        // A timeout that arrives when no fetch is running does nothing.
        if (isBusy())
            fail(QStringLiteral("Сервер не відповів вчасно."));
    });
}

WebClient::~WebClient()
{
    // Going away in the middle: the reply is dropped without a word and the
    // unfinished save file discards the temporary file.
    if (m_reply) {
        // Disconnecting first keeps the finished signal that abort emits from reaching
        // replyFinished while this object is being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

bool WebClient::fetchToFile(const QUrl &url, const QString &targetPath, qint64 maxBytes)
{
    if (isBusy()) {
        m_lastError = QStringLiteral("Інший запит ще не завершено.");
        return false;
    }
    m_lastError.clear();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_lastError = QStringLiteral("Непідтримувана адреса: %1").arg(url.toString());
        return false;
    }

    auto file = std::make_unique<QSaveFile>(targetPath);
    if (!file->open(QIODevice::WriteOnly)) {
        m_lastError = file->errorString();
        return false;
    }
    m_file = std::move(file);
    // A fetch always has a limit. A maxBytes of 5000 gives 5000, while -1 or anything above 1 GiB
    // gives MaxBytes.
    m_maxBytes = maxBytes >= 0 ? qMin(maxBytes, MaxBytes) : MaxBytes;
    m_received = 0;
    // -1 means no usable length is known. consume, or replyFinished when no body came, fills it
    // from the headers.
    m_announced = -1;
    m_started = false;
    m_failed = false;

    QNetworkRequest request(url);
    // This limit restarts with every piece of data, whereas m_deadline bounds the whole fetch.
    request.setTransferTimeout(m_transferTimeoutMsec);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Blankar/") + Version::program());
    // The body is saved exactly as sent and its length checked against the
    // announced one, so no transfer encoding may change it on the way.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    m_reply = m_manager->get(request);
    // What the server sends waits in this buffer only until it is written
    // to disk; without a bound a fast server could fill the memory.
    m_reply->setReadBufferSize(ReadBufferSize);
    if (m_deadlineMsec > 0)
        m_deadline->start(m_deadlineMsec);
    connect(m_reply, &QNetworkReply::readyRead, this, &WebClient::consume);
    connect(m_reply, &QNetworkReply::finished, this, &WebClient::replyFinished);
    return true;
}

void WebClient::cancel()
{
    if (isBusy())
        fail(QStringLiteral("Зупинено."));
}

namespace {

int httpStatus(const QNetworkReply *reply)
{
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// A Content-Length given under a Content-Encoding counts the encoded bytes, so it is used only
// when no encoding is named. Otherwise, and when the header is absent, the result is -1.
qint64 announcedLength(const QNetworkReply *reply)
{
    bool known = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
    return known && reply->rawHeader("Content-Encoding").isEmpty() ? length : -1;
}

}  // namespace

void WebClient::consume()
{
    if (!m_reply || m_failed)
        return;
    // Status and length are checked once, on the first chunk, so the body of a non-2xx answer is
    // never written.
    if (!m_started) {
        const int status = httpStatus(m_reply);
        if (status < 200 || status > 299) {
            fail(QStringLiteral("Відповідь сервера %1.").arg(status));
            return;
        }
        m_announced = announcedLength(m_reply);
        // An announced length above the limit fails before a single byte is written, even if the
        // body would never have come.
        if (m_maxBytes >= 0 && m_announced > m_maxBytes) {
            fail(QStringLiteral("Завеликий файл."));
            return;
        }
        m_started = true;
        emit transferStarted(m_announced);
        // A handler may have cancelled.
        if (!m_reply)
            return;
    }
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    // The chunk that crosses the limit is counted but not written. end then discards the temporary
    // file.
    if (m_maxBytes >= 0 && m_received > m_maxBytes) {
        fail(QStringLiteral("Завеликий файл."));
        return;
    }
    if (m_file->write(chunk) != chunk.size()) {
        fail(m_file->errorString());
        return;
    }
    // expectedBytes stays -1 here when the server announced no usable length.
    emit progress(m_received, m_announced);
}

void WebClient::replyFinished()
{
    if (!m_reply || m_failed)
        return;
    // The last data can still be waiting when finished arrives. consume takes it first and may
    // itself fail, which clears m_reply.
    if (m_reply->bytesAvailable() > 0) {
        consume();
        if (!m_reply)
            return;
    }
    if (!m_started)
        m_announced = announcedLength(m_reply);  // an announced body that never came
    const int status = httpStatus(m_reply);
    // The checks run in order: network error, then status, then length, and the first one that
    // applies is reported. For example, a clean end after 800 of 1000 announced bytes fails the
    // length check.
    if (m_reply->error() != QNetworkReply::NoError)
        fail(m_reply->errorString());
    else if (status < 200 || status > 299)
        fail(QStringLiteral("Відповідь сервера %1.").arg(status));
    else if (m_announced >= 0 && m_received != m_announced)
        fail(QStringLiteral("Отримано %1 байт із %2.").arg(m_received).arg(m_announced));
    else if (!m_file->commit()) {
        // This bypasses fail and so leaves m_failed unset. end still clears m_reply, which the
        // guards in consume and replyFinished also check.
        m_lastError = m_file->errorString();
        end(false);
    } else {
        end(true);
    }
}

void WebClient::fail(const QString &why)
{
    // Set before end, so any reply signal still delivered returns at once.
    m_failed = true;
    m_lastError = why;
    end(false);
}

void WebClient::end(bool ok)
{
    // Everything is let go before the signal, so its handler may start the
    // next fetch at once.
    m_deadline->stop();
    // m_reply is cleared before abort and before the signals below, so a handler sees no fetch
    // running and may start the next one.
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        if (!reply->isFinished())
            reply->abort();
        // deleteLater, because end can run inside one of this reply's own signals, where deleting
        // it at once would destroy the sender mid-emission.
        reply->deleteLater();
    }
    // On failure the temporary file is discarded and the target stays as it was. On success,
    // commit has already put the body in place.
    if (!ok && m_file)
        m_file->cancelWriting();
    m_file.reset();
    if (ok)
        emit finished();
    else
        emit failed(m_lastError);
}
