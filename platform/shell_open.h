#pragma once
// Opening an address with the desktop's handler for it (the web browser, the
// mail program). Only absolute web and mail addresses are handed on: a local
// file, a program or any other scheme would start something on this machine
// on a page's say.

#include <vector>

#include "text/text.h"

class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual void open(const Text& address) = 0;
};

// Writes down what it is asked to open and starts nothing.
class RecordingShellOpener final : public ShellOpener {
public:
    void open(const Text& address) override { opened.push_back(address); }
    std::vector<Text> opened;
};

// True for "http://", "https://" (with a host) and "mailto:" addresses, the
// scheme in any letter case.
bool isShellOpenableAddress(const Text& address);

// Hands a web or mail address to the current opener; refuses anything else
// silently. Without an opener nothing is opened.
void shellOpenAddress(const Text& address);

// Replaces the opener (nullptr: none) and gives the one it replaced, so a
// test can put it back. The program sets the desktop's (the Qt side's
// desktopShellOpener(), in desktop_shell_opener.h) at start.
ShellOpener* setShellOpener(ShellOpener* opener);
