/*
 * Keeps what a control would show in plain members, where the caller can read it back.
 */
#pragma once
// In-memory controls: the same behaviour as the window's, without a window.

#include <functional>
#include <vector>

#include "platform/controls.h"

class MemoryEditBox final : public EditBox {
public:
    explicit MemoryEditBox(Text initial = {}) : text_(std::move(initial)) {}

    Text text() const override { return text_; }
    void setText(const Text& text) override
    {
        // Compared before the assignment overwrites the old text; the callback runs after it, so
        // onChanged already reads the new one.
        const bool changed = text != text_;
        text_ = text;
        if (changed && onChanged)
            onChanged();
    }

    std::function<void()> onChanged;

private:
    Text text_;
};

class MemoryMessageBox final : public MessageBox {
public:
    void show(const Text& message) override { shown.push_back(message); }
    std::vector<Text> shown;
};
