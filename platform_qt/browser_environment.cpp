#include "browser_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <map>
#include <optional>

#ifndef _WIN32
#include <unistd.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

QString& profileFolder()
{
    static QString folder;
    return folder;
}

// The variables set for the engine, with the value each had before (none
// when it was unset).
std::map<QByteArray, std::optional<QByteArray>>& userValues()
{
    static std::map<QByteArray, std::optional<QByteArray>> values;
    return values;
}

// Sets a variable for the engine, keeping what the user had.
void setForEngine(const char* name, const QByteArray& value)
{
    if (!userValues().count(name))
        userValues()[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
    qputenv(name, value);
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
    setForEngine("QTWEBENGINE_CHROMIUM_FLAGS", current);
}

// Reading a large page's HTML passes a few megabytes through buffers of one
// or two megabytes, here and in the renderer. glibc maps each such buffer
// afresh and unmaps it when it is freed, and faulting the pages in again
// cost a fifth of the read of a 1 MB list page (44 ms against 33 to 40 ms
// with these settings). Buffers up to 4 MB now come from the heap, and up to
// 32 MB freed at its top stay for the next read. The engine's processes get
// the same through the environment, unless the user set his own.
void keepLargeBuffersInTheHeap()
{
#ifdef __GLIBC__
    constexpr int kLargestHeapBuffer = 4 << 20;
    constexpr int kFreeHeapKept = 32 << 20;
    mallopt(M_MMAP_THRESHOLD, kLargestHeapBuffer);
    mallopt(M_TRIM_THRESHOLD, kFreeHeapKept);
    if (qEnvironmentVariableIsEmpty("GLIBC_TUNABLES"))
        setForEngine("GLIBC_TUNABLES", QByteArray("glibc.malloc.mmap_threshold=") + QByteArray::number(kLargestHeapBuffer) +
                                      ":glibc.malloc.trim_threshold=" + QByteArray::number(kFreeHeapKept));
#endif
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
        setForEngine("QTWEBENGINE_DISABLE_SANDBOX", "1");
    addChromiumFlags(environment.chromiumFlags);
    keepLargeBuffersInTheHeap();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

QProcessEnvironment userEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : userValues()) {
        const QString key = QString::fromLatin1(name);
        if (value)
            environment.insert(key, QString::fromLocal8Bit(*value));
        else
            environment.remove(key);
    }
    return environment;
}

void useBrowserProfileFolder(const QString& storageFolder) { profileFolder() = storageFolder; }

QWebEngineProfile* sharedBrowserProfile()
{
    static QWebEngineProfile* profile = [] {
        QString folder = profileFolder();
        if (folder.isEmpty())
            folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/browser";
        QDir().mkpath(folder);
        // A named profile writes its preferences (user_prefs.json) where its
        // name puts them, under the user's data folder, before it learns
        // the storage path below. That first place is put under the browser
        // data too, so that the engine keeps nothing elsewhere. The engine
        // is started first, with the user's own environment, which its
        // helper processes keep (fonts in the user's data folder among it).
        QWebEngineProfile::defaultProfile();
        const QByteArray dataHome = "XDG_DATA_HOME";
        const std::optional<QByteArray> usersDataHome =
            qEnvironmentVariableIsSet(dataHome) ? std::optional<QByteArray>(qgetenv(dataHome)) : std::nullopt;
        qputenv(dataHome, QFile::encodeName(folder + "/engine"));
        auto* p = new QWebEngineProfile(QStringLiteral("bulkrate"), QCoreApplication::instance());
        if (usersDataHome)
            qputenv(dataHome, *usersDataHome);
        else
            qunsetenv(dataHome);
        p->setPersistentStoragePath(folder + "/storage");
        p->setCachePath(folder + "/cache");
        p->setPersistentCookiesPolicy(QWebEngineProfile::ForcePersistentCookies);
        p->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        return p;
    }();
    return profile;
}
