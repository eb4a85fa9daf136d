#pragma once
// The controls the handlers work with, reduced to the properties they read
// and write. The window implements them with Qt widgets; tests and headless
// logic use the in-memory ones beside them.

#include <cstdint>

#include "text/text.h"

using WindowHandle = std::uint64_t; // 0: no window

class EditBox {
public:
    virtual ~EditBox() = default;
    virtual Text text() const = 0;
    // Writing the text from code raises the box's content-changed event like
    // typing does, where the box has a handler for it.
    virtual void setText(const Text& text) = 0;
};

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Modal, OK button only, no icon, the default title.
    virtual void show(const Text& message) = 0;
};

class Browser {
public:
    virtual ~Browser() = default;
    // Starts loading and returns at once; the outcome is not reported.
    virtual void navigate(const Text& address) = 0;
    virtual WindowHandle nativeWindow() const = 0;
};
