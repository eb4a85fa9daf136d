#pragma once
// The controls the handlers work with, reduced to the properties they read
// and write. The window implements them with Qt widgets; tests and headless
// logic use the in-memory ones beside them.

#include "text/text.h"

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
