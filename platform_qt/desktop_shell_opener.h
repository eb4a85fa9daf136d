#pragma once
// The desktop's handler for web and mail addresses and for files: the
// program's shell opener. The desktop's opener program (xdg-open) is started
// with the user's environment, without what the engine was given.

#include <QString>

#include "platform/shell_open.h"

class QUrl;

ShellOpener& desktopShellOpener();

// Opens a web or mail address or a local file with the desktop's program for
// it; false when the opener could not be started.
bool openWithDesktop(const QUrl& url);

// The program that opens addresses and files: xdg-open unless a test names
// another.
void useDesktopOpenerProgram(const QString& program);
