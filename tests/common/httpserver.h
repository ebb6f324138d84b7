/*
 * A scripted HTTP server for tests. Each exact request path maps to an HttpRoute, and unknown
 * paths get a 404 page. For each connection, accept gathers bytes until the header ends, counts
 * the request and schedules respond after the route's header delay. respond writes the status line
 * and headers, then sendFrom writes the body in timed chunks and disconnects after the last one.
 * Call start before baseUrl; until the server is listening, the port is zero.
 */
#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

// How the test server answers one path.
struct HttpRoute
{
    QByteArray status = "200 OK";
    QByteArray contentType = "application/octet-stream";
    QByteArray body;
    bool sendLength = true;   // false: no Content-Length, the end of the body is the closed connection
    // For example, a 1000-byte body with cutAfter 400 announces Content-Length 1000, sends 400
    // bytes and then closes.
    qint64 cutAfter = -1;     // close the connection after this many body bytes, the full length announced
    int chunkBytes = 0;       // 0: the whole body at once
    int chunkDelayMsec = 0;   // pause before each chunk
    int headerDelayMsec = 0;  // pause before anything is sent
};

// A small HTTP/1.1 server on the loopback address, run by the test's own
// event loop. Every answer closes its connection.
class TestHttpServer
{
public:
    bool start()
    {
        // One signal may stand for several waiting connections, so the loop drains them all.
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                accept(socket);
        });
        // The system picks a free port; this returns false if the server cannot listen.
        return m_server.listen(QHostAddress::LocalHost);
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    void route(const QByteArray &path, const HttpRoute &answer) { m_routes.insert(path, answer); }
    void clearRoutes() { m_routes.clear(); }
    int requests(const QByteArray &path) const { return m_requests.value(path); }
    void clearRequests() { m_requests.clear(); }

private:
    void accept(QTcpSocket *socket)
    {
        // Each connection gets its own buffer, shared so that it lives as long as the readyRead
        // lambda.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            // Once the headers are complete, later data on this socket is ignored, so any request
            // body goes unread and only one request is answered per connection.
            if (request->contains("\r\n\r\n"))
                return;
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            // The path is the second word of the request line, with any query string kept. "GET /a
            // HTTP/1.1" gives "/a", and a short line gives an empty path.
            const QList<QByteArray> requestLine = request->left(request->indexOf("\r\n")).split(' ');
            const QByteArray path = requestLine.value(1);
            ++m_requests[path];
            const HttpRoute answer =
                m_routes.value(path, HttpRoute {"404 Not Found", "text/html", "<html><body>Not found</body></html>"});
            // The socket is the timer's context, so the reply is dropped if the socket is deleted
            // first.
            QTimer::singleShot(answer.headerDelayMsec, socket, [socket, answer] { respond(socket, answer); });
        });
    }

    static void respond(QTcpSocket *socket, const HttpRoute &answer)
    {
        QByteArray head =
            "HTTP/1.1 " + answer.status + "\r\nContent-Type: " + answer.contentType + "\r\nConnection: close\r\n";
        if (answer.sendLength)
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        socket->write(head + "\r\n");
        const QByteArray body = answer.cutAfter >= 0 ? answer.body.left(answer.cutAfter) : answer.body;
        sendFrom(socket, answer, body, 0);
    }

    static void sendFrom(QPointer<QTcpSocket> socket, const HttpRoute &answer, const QByteArray &body, qint64 offset)
    {
        // Between timer firings the peer may have closed the socket or it may have been deleted;
        // the QPointer is null in the second case.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        if (offset >= body.size()) {
            socket->disconnectFromHost();
            return;
        }
        // For example, a 10-byte body with chunkBytes 4 is sent as bytes 0–3, 4–7 and 8–9, because
        // mid stops at the end. next then becomes 12, and the following call disconnects.
        const qint64 size = answer.chunkBytes > 0 ? answer.chunkBytes : body.size();
        socket->write(body.mid(offset, size));
        const qint64 next = offset + size;
        // The delay applies only when more body remains; the call that disconnects is scheduled
        // with no pause.
        QTimer::singleShot(next < body.size() ? answer.chunkDelayMsec : 0, socket.data(),
                           [socket, answer, body, next] { sendFrom(socket, answer, body, next); });
    }

    QTcpServer m_server;
    QHash<QByteArray, HttpRoute> m_routes;
    QHash<QByteArray, int> m_requests;
};
