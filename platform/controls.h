#pragma once
// The controls the handlers work with, reduced to the properties they read
// and write. The window implements them with Qt widgets; tests and headless
// logic use the in-memory ones beside them.

#include <vector>
#include <cstdint>
#include <string>

#include "platform/encoding.h"
#include "text/text.h"

using WindowHandle = std::uint64_t; // 0: no window

class EditBox {
public:
    virtual ~EditBox() = default;
    // Line breaks read as CR LF.
    virtual Text text() const = 0;
    // The text as typed, in UTF-8, line breaks CR LF: unlike text(), it
    // keeps the characters GBK cannot hold, so a check can name them.
    virtual std::string typedText() const { return gbkToUtf8(text()); }
    // Writing the text from code raises the box's content-changed event like
    // typing does, where the box has a handler for it.
    virtual void setText(const Text& text) = 0;
    virtual void appendText(const Text& text) = 0;
    // A read-only box shows its text and takes no typing.
    virtual void setReadOnly(bool readOnly) = 0;
};

class Label {
public:
    virtual ~Label() = default;
    virtual Text text() const = 0;
    virtual void setText(const Text& text) = 0;
};

class CheckBox {
public:
    virtual ~CheckBox() = default;
    virtual bool isChecked() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

class Button {
public:
    virtual ~Button() = default;
    virtual bool isEnabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
};

// A repeating timer; period 0 is off.
class Timer {
public:
    virtual ~Timer() = default;
    virtual int period() const = 0;
    virtual void setPeriod(int milliseconds) = 0;
};

// A list of text items in insertion order with at most one selected.
class ListBox {
public:
    virtual ~ListBox() = default;
    virtual void clear() = 0;
    virtual void addItem(const Text& text) = 0;
    virtual int count() const = 0;
    // Items count from 0; "" outside 0..count()-1.
    virtual Text itemText(int index) const = 0;
    // The selected item, or -1.
    virtual int selectedIndex() const = 0;
};

// Lets the window handle what is pending (repaints above all) in the middle
// of a handler.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processEvents() = 0;
};

class MessageBox {
public:
    virtual ~MessageBox() = default;
    // Modal, OK button only, no icon, the default title.
    virtual void show(const Text& message) = 0;
};

// What became of a browser's latest navigation. A navigation replaced by a
// later one never ends: only the latest one's outcome is kept.
struct LoadStatus {
    enum class State { None, Loading, Loaded, Failed };
    State state = State::None;
    Text problem; // why it failed, GBK: "HTTP 500", "net::ERR_CONNECTION_REFUSED"

    bool operator==(const LoadStatus&) const = default;
};

// The forms of a page that answered a navigation: whether any field takes
// a password, and the addresses its forms post to, as the page resolves
// them. A page that asks for a password answers no rating, whatever its
// title says.
struct PageForms {
    bool passwordField = false;
    std::vector<Text> actions;

    bool operator==(const PageForms&) const = default;
};

// A read of a browser's whole document as HTML (its root's outerHTML, as
// the program writes it out) that never waits on the page: it is begun, and
// looked at later.
struct HtmlRead {
    enum class State { None, Reading, Read, Unreadable };
    State state = State::None;
    Text html; // Read: possibly empty
};

class Browser {
public:
    virtual ~Browser() = default;
    // Starts loading and returns at once; loadStatus() follows it.
    virtual void navigate(const Text& address) = 0;
    virtual WindowHandle nativeWindow() const = 0;
    // The outcome of the latest navigate(): an answer with an HTTP error
    // status counts as failed, whatever page it brought.
    virtual LoadStatus loadStatus() const = 0;
    // Abandons a navigation still loading: its request is cancelled and its
    // status becomes failed with `problem`. Does nothing otherwise.
    virtual void stop(const Text& problem) = 0;
    // The title of the page the browser shows, and the address that page
    // came from after any redirect; "" when it shows none. Neither waits on
    // the page.
    virtual Text pageTitle() const = 0;
    virtual Text pageAddress() const = 0;
    // The forms of the page that answered the latest navigation, once its
    // load has ended; told by a browser that lets its page go once answered
    // (a rating browser), which keeps them; none otherwise. Does not wait
    // on the page.
    virtual PageForms pageForms() const = 0;
    // The text of the page that answered the latest navigation, as a reader
    // sees it, its first kLongestAnswerText characters at most; told, as its
    // forms are, by a browser that lets its page go once answered; "" otherwise.
    static constexpr int kLongestAnswerText = 2000;
    virtual Text answerText() const = 0;
    // Begins reading the HTML of the document shown now and returns at
    // once; htmlRead() follows the read, which ends within its bound (a page
    // that does not answer in time is unreadable). A later navigation or
    // read drops it.
    virtual void beginHtmlRead() = 0;
    virtual HtmlRead htmlRead() const = 0;
};
