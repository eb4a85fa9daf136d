/*
 * Lets a test drive a real browser page as if it were synchronous. Bodies stored under a path are
 * answered from memory by a local HTTP server, and page loads and scripts, which finish through
 * callbacks, are waited for in nested event loops with a time limit. Those loops also let the
 * server answer on the same thread, so a plain blocking wait would stall the load it waits for.
 */
#include "engine_test_support.h"

#include <QEventLoop>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include "platform_qt/browser_environment.h"
#include "platform_qt/web_engine_automation.h"


OffscreenBrowserApplication::Prepared::Prepared()
{
    // Qt chooses its platform plugin while the application object is constructed; set later, this
    // would have no effect.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareBrowserEnvironment();
}

OffscreenBrowserApplication::OffscreenBrowserApplication(int& argc, char** argv) : application_(argc, argv)
{
    useBrowserProfileFolder(profileFolder_.path());
}

LoopbackServer::LoopbackServer() : server_(std::make_unique<QHttpServer>())
{
    server_->route("/<arg>", [this](const QUrl& path, const QHttpServerRequest&) {
        // The pattern captures the path without its leading slash: "rate" becomes "/rate", the key
        // `serve()` stored.
        const QString key = "/" + path.path();
        if (!routes_.contains(key))
            return QHttpServerResponse("text/plain", "not found", QHttpServerResponse::StatusCode::NotFound);
        const auto& [body, type] = routes_.value(key);
        return QHttpServerResponse(type, body);
    });
    port_ = server_->listen(QHostAddress::LocalHost, 0);
}

// Defined here because `unique_ptr` needs the complete QHttpServer to delete it, and the header
// only declares it.
LoopbackServer::~LoopbackServer() = default;

void LoopbackServer::serve(const QString& path, const QByteArray& body, const QByteArray& contentType)
{
    routes_.insert(path, {body, contentType});
}

QUrl LoopbackServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port_).arg(path));
}

bool loadAndWait(QWebEnginePage& page, const QUrl& url, int timeoutMs)
{
    QEventLoop loop;
    bool ok = false;
    const auto connection = QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    page.load(url);
    loop.exec();
    QObject::disconnect(connection);
    return ok;
}

namespace {

QVariant evaluateIn(quint32 world, QWebEnginePage& page, const QString& script, int timeoutMs)
{
    QEventLoop loop;
    // The callback may come after the time limit, when this call has returned. Hence the shared
    // result and flag, and a guarded pointer that turns null with the loop.
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    QPointer<QEventLoop> guard(&loop);
    page.runJavaScript(script, world, [result, done, guard](const QVariant& value) {
        *result = value;
        *done = true;
        if (guard)
            guard->quit();
    });
    // If the callback has already run, its `quit()` came before `exec()` and would be lost,
    // leaving the loop to wait out the whole limit.
    if (!*done) {
        // A timer gone with the call: a single shot stays registered for its
        // whole bound and slows every later timer of the thread.
        QTimer bound;
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
        bound.start(timeoutMs);
        loop.exec();
    }
    return *done ? *result : QVariant();
}

} // namespace

QVariant evaluateScript(QWebEnginePage& page, const QString& script, int timeoutMs)
{
    return evaluateIn(QWebEngineScript::MainWorld, page, script, timeoutMs);
}

QVariant evaluateProgramScript(QWebEnginePage& page, const QString& script, int timeoutMs)
{
    return evaluateIn(kProgramScriptWorld, page, script, timeoutMs);
}

void pumpEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
