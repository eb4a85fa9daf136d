/*
 * Lets the program drive Qt widgets with GBK Text: calls convert through toQString or fromQString
 * and go straight to the widget, which holds the state. Without a widget, getters give an empty,
 * false, 0 or -1 answer and setters change nothing. Multi-line text also trades CR LF for LF on
 * the way in and back on the way out. The event pump, the message box and the delay run Qt events,
 * so other handlers may run before they return.
 */
#include "qt_controls.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/qt_text.h"
#include "text/text_services.h"

namespace {

// Widgets hold line breaks as LF; the system's texts use CR LF.
QString toWidgetLines(const Text& text) { return toQString(replaceText(text, "\r\n", "\n")); }
// Expects bare LF, as toPlainText() gives it; a CR LF passed in would come out as CR CR LF.
Text fromWidgetLines(const QString& string) { return replaceText(fromQString(string), "\n", "\r\n"); }

// The longest start of `text` within `maxBytes` that ends on a character.
Text cutToBytes(const Text& text, std::size_t maxBytes)
{
    std::size_t end = 0;
    while (end < text.size()) {
        // A lead byte counts together with its trail byte: with a limit of 3, two double-byte
        // characters are cut to 2 bytes, since 2 + 2 is over.
        const std::size_t width = isGbkLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        if (end + width > maxBytes)
            break;
        end += width;
    }
    return text.substr(0, end);
}

} // namespace

Text LineEditBox::text() const { return edit_ ? fromQString(edit_->text()) : Text{}; }
void LineEditBox::setText(const Text& text)
{
    if (edit_)
        edit_->setText(toQString(text));
}
void LineEditBox::appendText(const Text& text) { setText(this->text() + text); }

TextEditBox::TextEditBox(QPlainTextEdit* edit, std::size_t maxBytes) : edit_(edit), maxBytes_(maxBytes)
{
    if (maxBytes_ == 0)
        return;
    // The cut sets the text again and so raises textChanged once more; that inner call finds the
    // text within the limit and stops. Bytes are counted as text() gives them, so a line break
    // costs two. The lambda keeps `this`, so the box must not move or go before the widget.
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] {
        const Text current = text();
        if (current.size() > maxBytes_)
            setText(cutToBytes(current, maxBytes_));
    });
}

Text TextEditBox::text() const { return edit_ ? fromWidgetLines(edit_->toPlainText()) : Text{}; }

void TextEditBox::setText(const Text& text)
{
    if (edit_)
        edit_->setPlainText(toWidgetLines(text));
}

void TextEditBox::appendText(const Text& text)
{
    if (!edit_)
        return;
    // Inserting at the end through a separate cursor keeps the undo history, which setPlainText
    // would clear.
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toWidgetLines(text));
    edit_->verticalScrollBar()->setValue(edit_->verticalScrollBar()->maximum());
    if (onAppended)
        onAppended(text);
}

Text LabelControl::text() const { return label_ ? fromQString(label_->text()) : Text{}; }
void LabelControl::setText(const Text& text)
{
    if (label_)
        label_->setText(toQString(text));
    // Told even when there is no label.
    if (onShown)
        onShown(text);
}

bool CheckBoxControl::isChecked() const { return box_ && box_->isChecked(); }

bool ButtonControl::isEnabled() const { return button_ && button_->isEnabled(); }
void ButtonControl::setEnabled(bool enabled)
{
    if (button_)
        button_->setEnabled(enabled);
}

int TimerControl::period() const { return timer_ && timer_->isActive() ? timer_->interval() : 0; }
void TimerControl::setPeriod(int milliseconds)
{
    if (!timer_)
        return;
    if (milliseconds <= 0) {
        // Starting a running timer begins its interval anew, so an unchanged period is left alone:
        // 1000 set again every 500 ms would otherwise never tick.
        timer_->stop();
    } else if (!timer_->isActive() || timer_->interval() != milliseconds) {
        timer_->start(milliseconds);
    }
}

void ListBoxControl::clear()
{
    if (list_)
        list_->clear();
}

void ListBoxControl::addItem(const Text& text)
{
    if (list_)
        list_->addItem(toQString(text));
}

int ListBoxControl::count() const { return list_ ? list_->count() : 0; }

Text ListBoxControl::itemText(int index) const
{
    const QListWidgetItem* item = list_ ? list_->item(index) : nullptr;
    return item ? fromQString(item->text()) : Text{};
}

int ListBoxControl::selectedIndex() const
{
    if (!list_)
        return -1;
    // Asks for the selection, not the current row, because a row can be current without being
    // selected.
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

// Clicks and keys stay queued for later, while timers and repaints run now.
void QtEventPump::processEvents() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

void MessageBoxControl::show(const Text& message)
{
    if (printInstead) {
        printInstead(message);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QString(), toQString(replaceText(message, "\r\n", "\n")), QMessageBox::Ok,
                    parent_);
    box.exec();
}

bool EventLoopDelay::wait(int milliseconds)
{
    if (QCoreApplication::closingDown())
        return false;
    QEventLoop loop;
    bool elapsed = false;
    // With the loop as its context, the timer is dropped if the loop ends early, so the lambda
    // never touches locals that are gone.
    QTimer::singleShot(milliseconds, &loop, [&] {
        elapsed = true;
        loop.quit();
    });
    loop.exec();
    // Still false when something other than the timer ended the loop, such as the application
    // quitting.
    return elapsed;
}
