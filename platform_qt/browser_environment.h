#pragma once
// Set-up of the browser engine, shared by every browser control of the
// program: the process flags, and the one profile (cookies, cache, storage)
// that lets a login made in one control hold in every other.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

class QWebEngineProfile;

// What the engine is started with.
struct BrowserEnvironment {
    // Chromium refuses its sandbox as root; for anyone else it stays on,
    // every part of it.
    bool sandboxOff = false;
    QByteArray chromiumFlags;
};
BrowserEnvironment browserEnvironmentFor(bool runningAsRoot);

// Call before the application object is created: applies the environment
// for the user the program runs as, keeping flags already given in
// QTWEBENGINE_CHROMIUM_FLAGS.
void prepareBrowserEnvironment();

// The environment for the programs the program starts for the user (a
// browser, a spreadsheet): the process's own, with every variable that
// prepareBrowserEnvironment set for the engine (its flags, the allocator's
// settings, the sandbox switch) back to what the user had, or removed.
QProcessEnvironment userEnvironment();

// The profile every browser control uses. Kept on disk under `storageFolder`
// (the user's data folder in the program, a throw-away folder in tests);
// call `useBrowserProfileFolder` before the first control is made.
void useBrowserProfileFolder(const QString& storageFolder);
QWebEngineProfile* sharedBrowserProfile();
