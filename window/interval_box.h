#pragma once
// The interval box as a run sees it: the value the box last accepted (when
// it was left, on Enter, or at Start), never the text being typed in it, so
// a half-typed "2" on the way to "20" never reaches a run.

#include "window/settings_handlers.h"
#include "platform/controls.h"

class AcceptedInterval final : public EditBox {
public:
    explicit AcceptedInterval(SettingsControls& settings) : settings_(settings) {}
    Text text() const override { return settings_.acceptedInterval; }
    // Writes go to the box itself, which is checked when it is left.
    void setText(const Text& text) override { settings_.intervalBox.setText(text); }
    void appendText(const Text& text) override { settings_.intervalBox.appendText(text); }
    void setReadOnly(bool readOnly) override { settings_.intervalBox.setReadOnly(readOnly); }

private:
    SettingsControls& settings_;
};
