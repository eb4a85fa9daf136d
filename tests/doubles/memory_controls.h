#pragma once
// In-memory controls: the same behaviour as the window's, without a window.

#include <functional>
#include <optional>
#include <vector>

#include "platform/auto_object.h"
#include "platform/controls.h"

class MemoryEditBox final : public EditBox {
public:
    explicit MemoryEditBox(Text initial = {}) : text_(std::move(initial)) {}

    Text text() const override { return text_; }
    void setText(const Text& text) override
    {
        const bool changed = text != text_;
        text_ = text;
        if (changed && onChanged)
            onChanged();
    }
    void appendText(const Text& text) override { setText(text_ + text); }
    void setReadOnly(bool on) override { readOnly = on; }

    std::function<void()> onChanged;
    bool readOnly = false;

private:
    Text text_;
};

class MemoryLabel final : public Label {
public:
    Text text() const override { return text_; }
    void setText(const Text& text) override
    {
        text_ = text;
        shown.push_back(text);
    }
    std::vector<Text> shown; // every text, in order

private:
    Text text_;
};

class MemoryCheckBox final : public CheckBox {
public:
    bool isChecked() const override { return checked; }
    void setEnabled(bool on) override { enabled = on; }
    bool checked = false;
    bool enabled = true;
};

class MemoryButton final : public Button {
public:
    explicit MemoryButton(bool enabled = true) : enabled_(enabled) {}
    bool isEnabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }

private:
    bool enabled_;
};

// Ticks only when the test says so.
class MemoryTimer final : public Timer {
public:
    int period() const override { return period_; }
    void setPeriod(int milliseconds) override { period_ = milliseconds; }

private:
    int period_ = 0;
};

class MemoryListBox final : public ListBox {
public:
    void clear() override
    {
        items.clear();
        selected = -1;
    }
    void addItem(const Text& text) override { items.push_back(text); }
    int count() const override { return static_cast<int>(items.size()); }
    Text itemText(int index) const override
    {
        return index >= 0 && index < count() ? items[static_cast<std::size_t>(index)] : Text{};
    }
    int selectedIndex() const override { return selected; }

    std::vector<Text> items;
    int selected = -1;
};

// Counts the pumps; `duringPump` stands for what the window does meanwhile.
class MemoryEventPump final : public EventPump {
public:
    void processEvents() override
    {
        ++pumps;
        if (duringPump)
            duringPump();
    }
    int pumps = 0;
    std::function<void()> duringPump;
};

class MemoryMessageBox final : public MessageBox {
public:
    void show(const Text& message) override { shown.push_back(message); }
    std::vector<Text> shown;
};

// Every navigation ends at once as `onNavigate` says, unless a test sets
// `status` itself afterwards.
class MemoryBrowser final : public Browser {
public:
    explicit MemoryBrowser(WindowHandle window = 0) : window_(window) {}
    void navigate(const Text& address) override
    {
        addresses.push_back(address);
        read = {};
        status = onNavigate ? onNavigate(address) : LoadStatus{LoadStatus::State::Loaded, {}};
    }
    WindowHandle nativeWindow() const override { return window_; }
    LoadStatus loadStatus() const override { return status; }
    void stop(const Text& problem) override
    {
        if (status.state != LoadStatus::State::Loading)
            return;
        status = {LoadStatus::State::Failed, problem};
        ++stops;
    }
    // The document the browser shows, as `shows` describes it.
    AutoObject document() const { return shows ? shows() : AutoObject{}; }
    Text pageTitle() const override { return title; }
    PageForms pageForms() const override { return forms; }
    PageForms forms;
    Text answerText() const override { return answer; }
    Text answer;
    // Read at once from the described document, unless the test answers
    // the read itself (`readsLater`: it stays Reading until `read` is set).
    void beginHtmlRead() override
    {
        ++readsBegun;
        if (readsLater) {
            read = {HtmlRead::State::Reading, {}};
            return;
        }
        const AutoVariant html = document().readObject("documentElement").readVariant("outerHTML");
        read = html.isEmpty() ? HtmlRead{HtmlRead::State::Unreadable, {}} : HtmlRead{HtmlRead::State::Read, html.text()};
    }
    HtmlRead htmlRead() const override { return read; }
    bool readsLater = false;
    HtmlRead read;
    int readsBegun = 0;
    Text pageAddress() const override
    {
        return landedAt ? *landedAt : addresses.empty() ? Text{} : addresses.back();
    }
    std::vector<Text> addresses;
    Text title;
    // Where a redirect took the latest navigation.
    std::optional<Text> landedAt;
    // The document the browser shows, as a test describes it.
    std::function<AutoObject()> shows;
    int stops = 0;
    LoadStatus status;
    std::function<LoadStatus(const Text& address)> onNavigate;

private:
    WindowHandle window_;
};
