#pragma once
// Set-up of the browser engine, shared by every browser control of the
// program: the process flags, and the one profile (cookies, cache, storage)
// that lets a login made in one control hold in every other.

#include <QString>

class QWebEngineProfile;

// Call before the application object is created. Switches Chromium's sandbox
// off only when running as root, where it cannot start; asks for one
// renderer process per site, so that a dozen controls on one site do not
// mean a dozen renderers.
void prepareBrowserEnvironment();

// The profile every browser control uses. Kept on disk under `storageFolder`
// (the user's data folder in the program, a throw-away folder in tests);
// call `useBrowserProfileFolder` before the first control is made.
void useBrowserProfileFolder(const QString& storageFolder);
QWebEngineProfile* sharedBrowserProfile();
