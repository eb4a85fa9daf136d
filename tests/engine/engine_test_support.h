#pragma once
// Tests in the real browser engine, offscreen: the application object, a
// throw-away browser profile, a loopback HTTP server and bounded waits.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <memory>

#include <QApplication>
#include <QTemporaryDir>

class QHttpServer;
class QWebEnginePage;

// The application of an engine test or benchmark: offscreen, with a
// throw-away browser profile removed at the end.
class OffscreenBrowserApplication {
public:
    OffscreenBrowserApplication(int& argc, char** argv);

private:
    struct Prepared {
        Prepared();
    } prepared_; // before the application object exists
    QApplication application_;
    QTemporaryDir profileFolder_;
};

// Serves fixed responses on 127.0.0.1 at a free port.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    // `body` is sent as it is, with the given content type (add
    // "; charset=gbk" or "; charset=utf-8" as the page needs).
    void serve(const QString& path, const QByteArray& body, const QByteArray& contentType = "text/html; charset=utf-8");
    QUrl url(const QString& path) const;
    quint16 port() const { return port_; }

private:
    std::unique_ptr<QHttpServer> server_;
    QHash<QString, QPair<QByteArray, QByteArray>> routes_;
    quint16 port_ = 0;
};

// Loads `url` and waits for the end of loading, at most `timeoutMs`.
bool loadAndWait(QWebEnginePage& page, const QUrl& url, int timeoutMs = 10000);

// Runs script in the page's main world; the result, or an invalid QVariant
// after `timeoutMs`.
QVariant evaluateScript(QWebEnginePage& page, const QString& script, int timeoutMs = 5000);
// The same in the program's own script world, where the bridge and the
// legacy members live.
QVariant evaluateProgramScript(QWebEnginePage& page, const QString& script, int timeoutMs = 5000);

// Runs the event loop for `ms` milliseconds.
void pumpEvents(int ms);
