#pragma once
// A test's visitor of the demo marketplace. Addresses are given as the tool
// builds them (http://account.localhost:PORT/...); the request goes to
// 127.0.0.1 with the site in the Host header, since the system's resolver
// need not know *.localhost. The session cookie is kept and sent by hand.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <string>

#include "text/text.h"

class QNetworkReply;

struct HttpReply {
    bool answered = false; // false: no answer within the client's bound
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    QByteArray setCookie;

    Text text() const { return body.toStdString(); }
    std::string utf8() const; // the GBK body as UTF-8
};

class DemoClient {
public:
    HttpReply get(const Text& url);
    HttpReply post(const Text& url, const QByteArray& formBody);

    // A request left running, to be waited for with finish().
    QNetworkReply* begin(const Text& url);
    HttpReply finish(QNetworkReply* reply);

    const QByteArray& sessionCookie() const { return cookie_; }
    void setSessionCookie(QByteArray cookie) { cookie_ = std::move(cookie); }

private:
    QNetworkReply* send(const Text& url, const QByteArray* postBody);

    QNetworkAccessManager manager_;
    QByteArray cookie_; // "name=value"
};
