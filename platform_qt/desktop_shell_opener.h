#pragma once
// The desktop's handler for web and mail addresses and for files: the
// program's shell opener. The desktop's opener program (xdg-open) is started
// with the user's environment, without what the engine was given.

#include <QString>
#include <functional>

#include "platform/shell_open.h"

class QObject;
class QUrl;

ShellOpener& desktopShellOpener();

// Opens a web or mail address or a local file with the desktop's program for
// it; false when the opener could not be started.
bool openWithDesktop(const QUrl& url);

// Opens a local file or folder with the desktop's program for it, and tells
// `trouble` what went wrong if the opener could not be started or ended
// with an error: the words say what happened, xdg-open's exit status
// follows in parentheses. Nothing is told of an opener that ends well or
// is still running (it may wait for the program it started); nothing once
// `receiver` is gone.
void openLocalWithDesktop(const QString& path, QObject* receiver, std::function<void(const QString& words)> trouble);

// What xdg-open's exit status means, in words ("没有找到可以打开它的程序").
QString openerFailureWords(int exitStatus);

// The program that opens addresses and files: xdg-open unless a test names
// another.
void useDesktopOpenerProgram(const QString& program);
