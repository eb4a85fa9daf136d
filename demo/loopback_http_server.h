#pragma once
// The marketplace's HTTP side: one server on 127.0.0.1 that hands every
// request, whatever its site, to one handler as plain data and writes the
// handler's answer back, at once or after the answer's delay.

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QHttpServerRequest>
#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

struct HttpExchangeRequest {
    QHttpServerRequest::Method method = QHttpServerRequest::Method::Get;
    QByteArray host;   // from the Host header, lower case, without the port
    QString path;
    QByteArray query;  // form-encoded as it came
    QByteArray body;
    QByteArray cookie; // the Cookie header
};

struct HttpExchangeAnswer {
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers; // besides type and length
    int delayMs = 0; // answered later, without holding up other requests
    // The body stops after this many bytes for stallMs, then goes on, as a
    // slow site's does; -1: no stall.
    qsizetype stallAtByte = -1;
    int stallMs = 0;
    bool neverAnswered = false; // the request hangs until the visitor gives up
};

class LoopbackHttpServer : public QAbstractHttpServer {
public:
    // A larger declared body is refused without being handed on.
    static constexpr qint64 kMaxBodyBytes = 64 * 1024;

    using Handler = std::function<HttpExchangeAnswer(const HttpExchangeRequest&)>;

    explicit LoopbackHttpServer(Handler handler, QObject* parent = nullptr);

    // Listens on 127.0.0.1 at `port`, or at a free port when it is 0 and
    // `acceptPort` refuses the ports it is offered no more than a few times.
    std::optional<quint16> listenOnLoopback(quint16 port, const std::function<bool(quint16)>& acceptPort);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler handler_;
};
