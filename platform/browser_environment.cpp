#include "browser_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

QString& profileFolder()
{
    static QString folder;
    return folder;
}

// A flag the user already gave, with a value of his own or not, stays his.
void addChromiumFlags(const QByteArray& flags)
{
    QByteArray current = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const QByteArray& flag : flags.split(' ')) {
        const QByteArray name = flag.left(flag.indexOf('='));
        if (!current.contains(name))
            current += (current.isEmpty() ? "" : " ") + flag;
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", current);
}

bool runningAsRoot()
{
#ifndef _WIN32
    return geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

BrowserEnvironment browserEnvironmentFor(bool asRoot)
{
    BrowserEnvironment environment;
    environment.sandboxOff = asRoot;
    // The machine may have no network beyond the marketplace: no background
    // fetches of Chromium's own services. The controls share one renderer
    // process instead of holding one each (a renderer costs tens of
    // megabytes): a page that hangs then hangs its siblings too, but the
    // bridge bounds every wait on a page whatever its siblings do, and the
    // next page loaded after a crash gets a new renderer.
    environment.chromiumFlags = "--process-per-site --renderer-process-limit=1 --disable-background-networking "
                                "--disable-component-update --disable-sync --no-first-run";
    return environment;
}

void prepareBrowserEnvironment()
{
    const BrowserEnvironment environment = browserEnvironmentFor(runningAsRoot());
    if (environment.sandboxOff)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    addChromiumFlags(environment.chromiumFlags);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void useBrowserProfileFolder(const QString& storageFolder) { profileFolder() = storageFolder; }

QWebEngineProfile* sharedBrowserProfile()
{
    static QWebEngineProfile* profile = [] {
        QString folder = profileFolder();
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/browser";
        QDir().mkpath(folder);
        auto* p = new QWebEngineProfile(QStringLiteral("bulkrate"), QCoreApplication::instance());
        p->setPersistentStoragePath(folder + "/storage");
        p->setCachePath(folder + "/cache");
        p->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
        p->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        return p;
    }();
    return profile;
}
