/*
 * Sends requests to a server on this machine and waits for each answer in a local event loop. get
 * and post pass through send and finish, while begin returns as soon as the request is started.
 * finish keeps a cookie from the answer and send adds it to later requests, so the calls of one
 * client form a session.
 */
#include "demo_client.h"

#include <QEventLoop>
#include <QNetworkCookie>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

#include "platform/encoding.h"

namespace {

// A bound on every wait, so a hung server fails a test instead of the run.
constexpr int kAnswerBoundMs = 20000;

} // namespace

std::string HttpReply::utf8() const
{
    return gbkToUtf8(body.toStdString());
}

HttpReply DemoClient::get(const Text& url)
{
    return finish(send(url, nullptr));
}

HttpReply DemoClient::post(const Text& url, const QByteArray& formBody)
{
    return finish(send(url, &formBody));
}

QNetworkReply* DemoClient::begin(const Text& url)
{
    return send(url, nullptr);
}

QNetworkReply* DemoClient::send(const Text& url, const QByteArray* postBody)
{
    QUrl target = QUrl::fromEncoded(QByteArray::fromStdString(url));
    const QByteArray host = target.host().toLatin1() + ":" + QByteArray::number(target.port(80));
    target.setHost("127.0.0.1");
    QNetworkRequest request(target);
    request.setRawHeader("Host", host);
    // Qt's own cookie handling is turned off, leaving cookie_ as the one source.
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!cookie_.isEmpty())
        request.setRawHeader("Cookie", cookie_);
    if (postBody == nullptr)
        return manager_.get(request);
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    return manager_.post(request, *postBody);
}

HttpReply DemoClient::finish(QNetworkReply* reply)
{
    // A finished reply does not signal again, so waiting for it would last the full 20 seconds.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(kAnswerBoundMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    HttpReply result;
    // A 404 counts as answered; a refused connection or a wait that ran out does not.
    result.answered = reply->isFinished() && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->rawHeader("Content-Type");
    result.body = reply->readAll();
    result.setCookie = reply->rawHeader("Set-Cookie");
    const auto cookies = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    // When several cookies are set, the last one is kept.
    for (const QNetworkCookie& cookie : cookies)
        cookie_ = cookie.name() + "=" + cookie.value();
    // Ends a request still running after the bound; everything needed has been copied out by now.
    reply->abort();
    reply->deleteLater();
    return result;
}
