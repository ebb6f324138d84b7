#include "webclient.h"

#include "core/update/version.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTimer>

#include <memory>

namespace {

// How often a stop request is looked at while no data arrives.
constexpr int kStopPollMsec = 50;

} // namespace

WebClient::WebClient(QObject *parent) : QObject(parent), m_manager(new QNetworkAccessManager(this))
{
    m_manager->setProxy(QNetworkProxy::NoProxy);
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

bool WebClient::fetchToFile(const QUrl &url, const QString &targetPath, const FetchOptions &options)
{
    if (m_busy) {
        m_lastError = QStringLiteral("Інший запит ще не завершено.");
        return false;
    }
    m_lastError.clear();
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        m_lastError = QStringLiteral("Непідтримувана адреса: %1").arg(url.toString());
        return false;
    }

    QSaveFile file(targetPath);
    if (!file.open(QIODevice::WriteOnly)) {
        m_lastError = file.errorString();
        return false;
    }

    m_busy = true;
    auto notBusy = qScopeGuard([this] { m_busy = false; });

    QNetworkRequest request(url);
    request.setTransferTimeout(m_transferTimeoutMsec);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Blankar/") + Version::program());
    // The body is saved exactly as sent and its length checked against the
    // announced one, so no transfer encoding may change it on the way.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);

    std::unique_ptr<QNetworkReply> reply(m_manager->get(request));
    QEventLoop loop;
    bool started = false;
    bool failed = false;
    qint64 received = 0;
    qint64 announced = -1;

    auto fail = [&](const QString &why) {
        if (!failed) {
            failed = true;
            m_lastError = why;
        }
        reply->abort();
    };
    auto stopRequested = [&] { return options.stopRequested && options.stopRequested(); };
    auto httpStatus = [&] { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); };
    auto announcedLength = [&]() -> qint64 {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        return known && reply->rawHeader("Content-Encoding").isEmpty() ? length : -1;
    };

    auto consume = [&] {
        if (failed)
            return;
        if (stopRequested()) {
            fail(QStringLiteral("Зупинено."));
            return;
        }
        if (!started) {
            const int status = httpStatus();
            if (status < 200 || status > 299) {
                fail(QStringLiteral("Відповідь сервера %1.").arg(status));
                return;
            }
            announced = announcedLength();
            if (options.maxBytes >= 0 && announced > options.maxBytes) {
                fail(QStringLiteral("Завеликий файл."));
                return;
            }
            started = true;
            emit workBegin(announced);
        }
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (options.maxBytes >= 0 && received > options.maxBytes) {
            fail(QStringLiteral("Завеликий файл."));
            return;
        }
        if (file.write(chunk) != chunk.size()) {
            fail(file.errorString());
            return;
        }
        emit work(received);
    };
    connect(reply.get(), &QNetworkReply::readyRead, &loop, consume);
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    QTimer stopPoll;
    stopPoll.setInterval(kStopPollMsec);
    connect(&stopPoll, &QTimer::timeout, &loop, [&] {
        if (!failed && stopRequested())
            fail(QStringLiteral("Зупинено."));
    });
    stopPoll.start();

    if (!reply->isFinished())
        loop.exec();
    stopPoll.stop();

    // The loop also ends when the application quits in the middle.
    if (!reply->isFinished())
        fail(QStringLiteral("Перервано."));
    else if (reply->bytesAvailable() > 0)
        consume();
    if (started)
        emit workEnd();
    else
        announced = announcedLength(); // an announced body that never came

    if (!failed && reply->error() != QNetworkReply::NoError)
        fail(reply->errorString());
    if (!failed && (httpStatus() < 200 || httpStatus() > 299))
        fail(QStringLiteral("Відповідь сервера %1.").arg(httpStatus()));
    if (!failed && announced >= 0 && received != announced)
        fail(QStringLiteral("Отримано %1 байт із %2.").arg(received).arg(announced));
    if (!failed && stopRequested())
        fail(QStringLiteral("Зупинено."));
    if (failed) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        m_lastError = file.errorString();
        return false;
    }
    return true;
}
