#pragma once
// The control interfaces over Qt widgets. Each adapter reads and writes its
// widget's property only; the window connects the widgets' signals to the
// handlers.

#include <QPointer>
#include <QTimer>
#include <functional>

#include "platform/controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

// A single-line box.
class LineEditBox final : public EditBox {
public:
    explicit LineEditBox(QLineEdit* edit) : edit_(edit) {}
    Text text() const override;
    std::string typedText() const override;
    void setText(const Text& text) override;
    void appendText(const Text& text) override;
    void setReadOnly(bool readOnly) override;

private:
    QPointer<QLineEdit> edit_;
};

// A multi-line box; its line breaks read as CR LF.
class TextEditBox final : public EditBox {
public:
    explicit TextEditBox(QPlainTextEdit* edit) : edit_(edit) {}
    Text text() const override;
    std::string typedText() const override;
    void setText(const Text& text) override;
    void appendText(const Text& text) override;
    void setReadOnly(bool readOnly) override;

    // Told of every appended text (the headless run prints the log).
    std::function<void(const Text&)> onAppended;

private:
    QPointer<QPlainTextEdit> edit_;
};

class LabelControl final : public Label {
public:
    explicit LabelControl(QLabel* label) : label_(label) {}
    Text text() const override;
    void setText(const Text& text) override;
    std::function<void(const Text&)> onShown;

private:
    QPointer<QLabel> label_;
};

class CheckBoxControl final : public CheckBox {
public:
    explicit CheckBoxControl(QAbstractButton* box) : box_(box) {}
    bool isChecked() const override;
    void setEnabled(bool enabled) override;

private:
    QPointer<QAbstractButton> box_;
};

class ButtonControl final : public Button {
public:
    explicit ButtonControl(QAbstractButton* button) : button_(button) {}
    bool isEnabled() const override;
    void setEnabled(bool enabled) override;

private:
    QPointer<QAbstractButton> button_;
};

class TimerControl final : public Timer {
public:
    explicit TimerControl(QTimer* timer) : timer_(timer) {}
    int period() const override;
    void setPeriod(int milliseconds) override;

private:
    QPointer<QTimer> timer_;
};

class ListBoxControl final : public ListBox {
public:
    explicit ListBoxControl(QListWidget* list) : list_(list) {}
    void clear() override;
    void addItem(const Text& text) override;
    int count() const override;
    Text itemText(int index) const override;
    int selectedIndex() const override;

private:
    QPointer<QListWidget> list_;
};

// Handles what is pending except the user's input: a click that came in
// meanwhile waits for the handler to end instead of running inside it.
class QtEventPump final : public EventPump {
public:
    void processEvents() override;
};

// Modal message boxes over `parent`; or, when `printInstead` is set, the
// message goes there and nothing waits for a click (headless runs).
class MessageBoxControl final : public MessageBox {
public:
    explicit MessageBoxControl(QWidget* parent) : parent_(parent) {}
    void show(const Text& message) override;
    std::function<void(const Text&)> printInstead;

private:
    QPointer<QWidget> parent_;
};

