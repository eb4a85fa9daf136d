/*
 * Receives HTTP requests on the loopback address, turns each into plain data, calls the handler
 * once and writes its answer. The handler runs inside handleRequest, so slow answers are made with
 * timers instead of waiting. Those timers belong to the socket and share ownership of the
 * responder, which keeps it alive until the last part is written. listenOnLoopback has to succeed
 * before requests can arrive.
 */
#include "loopback_http_server.h"

#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <memory>

namespace {

// Header names are compared without regard to case, and the first match wins. A missing header
// gives an empty value, which reads as length 0 below.
QByteArray header(const QHttpServerRequest& request, const QByteArray& name)
{
    for (const auto& [key, value] : request.headers()) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Cuts the port at the last colon, so "LOCALHOST:8080" becomes "localhost". A bracketed IPv6
// address without a port ends in "]" and is kept whole, as its colons are part of it.
QByteArray hostName(const QByteArray& hostHeader)
{
    const qsizetype colon = hostHeader.lastIndexOf(':');
    const QByteArray name = colon < 0 || hostHeader.endsWith(']') ? hostHeader : hostHeader.left(colon);
    return name.trimmed().toLower();
}

bool connected(QHttpServerResponder& responder)
{
    QTcpSocket* socket = responder.socket();
    return socket != nullptr && socket->state() == QAbstractSocket::ConnectedState;
}

void writeAnswer(const std::shared_ptr<QHttpServerResponder>& responder, const HttpExchangeAnswer& answer)
{
    if (!connected(*responder))
        return;
    responder->writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(answer.status));
    responder->writeHeader("Content-Type", answer.contentType);
    // Announces the full size even when the body stalls, so the visitor knows that more is to
    // come.
    responder->writeHeader("Content-Length", QByteArray::number(answer.body.size()));
    for (const auto& [name, value] : answer.headers)
        responder->writeHeader(name, value);
    // A stall point outside the body means no stall. With 250 bytes and a stall at 100, 100 are
    // sent now and 150 after the pause.
    if (answer.stallAtByte < 0 || answer.stallAtByte >= answer.body.size()) {
        responder->writeBody(answer.body);
        return;
    }
    responder->writeBody(answer.body.left(answer.stallAtByte));
    responder->socket()->flush();
    QTimer::singleShot(answer.stallMs, responder->socket(), [responder, rest = answer.body.mid(answer.stallAtByte)] {
        if (connected(*responder))
            responder->writeBody(rest);
    });
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject* parent)
    : QAbstractHttpServer(parent), handler_(std::move(handler))
{
}

std::optional<quint16> LoopbackHttpServer::listenOnLoopback(quint16 port, const std::function<bool(quint16)>& acceptPort)
{
    // A fixed port gets a single try, port 0 up to eight, each with a newly chosen free port. A
    // refused server is closed when its pointer goes out of scope.
    for (int attempt = 0; attempt < 8; ++attempt) {
        auto server = std::make_unique<QTcpServer>();
        if (!server->listen(QHostAddress::LocalHost, port))
            return std::nullopt;
        const quint16 bound = server->serverPort();
        if (acceptPort(bound)) {
            // The port is accepted before the server is bound, so no request reaches the handler
            // through a refused one. Setting the parent before the release leaves no moment
            // without an owner.
            server->setParent(this);
            bind(server.release());
            return bound;
        }
        if (port != 0)
            return std::nullopt;
    }
    return std::nullopt;
}

bool LoopbackHttpServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    // The received size is checked as well because a missing or unreadable Content-Length counts
    // as 0. Exactly 65536 bytes still pass.
    if (header(request, "Content-Length").toLongLong() > kMaxBodyBytes || request.body().size() > kMaxBodyBytes) {
        QHttpServerResponder refused = makeResponder(request, socket);
        refused.write(QHttpServerResponder::StatusCode::PayloadTooLarge);
        socket->disconnectFromHost();
        return true;
    }
    HttpExchangeRequest exchange;
    exchange.method = request.method();
    exchange.host = hostName(header(request, "Host"));
    exchange.path = request.url().path();
    // Keeps the percent escapes, which may stand for GBK bytes; decoding them as UTF-8 here would
    // spoil them before the form parser sees them.
    exchange.query = request.url().query(QUrl::FullyEncoded).toLatin1();
    exchange.body = request.body();
    exchange.cookie = header(request, "Cookie");
    HttpExchangeAnswer answer = handler_(exchange);

    // The responder may outlive this call; timers go with the connection, so
    // an answer is never written to a socket that is gone.
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    if (answer.neverAnswered) {
        // Kept with the connection, answered never.
        QObject::connect(socket, &QObject::destroyed, [responder] {});
        return true;
    }
    if (answer.delayMs <= 0) {
        writeAnswer(responder, answer);
        return true;
    }
    // The answer is captured by value because the local one is gone when the timer fires.
    QTimer::singleShot(answer.delayMs, socket, [responder, answer] { writeAnswer(responder, answer); });
    return true;
}

void LoopbackHttpServer::missingHandler(const QHttpServerRequest&, QTcpSocket*)
{
    // Never called: every request is handled above.
}
