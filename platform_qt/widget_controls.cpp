/*
 * Adapts Qt widgets to the control interfaces, so that their callers handle Text and plain numbers
 * while the widgets keep the state. The adapters that wrap a widget or timer hold it through a
 * QPointer, which turns null when Qt destroys the object: reads then give an empty text, false, 0
 * or -1, and writes leave it alone. Multi-line text changes its line breaks on the way in and out.
 * The event pump and the message box come last and hold no text of their own.
 */
#include "widget_controls.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include "platform/wait_scope.h"
#include "platform_qt/program_name.h"
#include "platform_qt/shown_message.h"
#include "platform_qt/unicode_text.h"
#include "text/text_services.h"

namespace {

// Widgets hold line breaks as LF; the system's texts use CR LF.
QString toWidgetLines(const Text& text) { return toQString(replaceText(text, "\r\n", "\n")); }
// The inverse of toWidgetLines: "a\nb" comes back as "a\r\nb". It expects LF alone; a CR LF
// already in the string would gain a second CR.
Text fromWidgetLines(const QString& string) { return replaceText(fromQString(string), "\n", "\r\n"); }

} // namespace

Text LineEditBox::text() const { return edit_ ? fromQString(edit_->text()) : Text{}; }
// UTF-8 taken straight from the widget, without passing through Text, so a character that Text
// cannot hold is still there to be checked.
std::string LineEditBox::typedText() const { return edit_ ? edit_->text().toStdString() : std::string{}; }
void LineEditBox::setText(const Text& text)
{
    if (edit_)
        edit_->setText(toQString(text));
}
// Rewrites the whole line, which also moves the cursor to the end and drops any selection and undo
// history.
void LineEditBox::appendText(const Text& text) { setText(this->text() + text); }
void LineEditBox::setReadOnly(bool readOnly)
{
    if (edit_)
        edit_->setReadOnly(readOnly);
}

Text TextEditBox::text() const { return edit_ ? fromWidgetLines(edit_->toPlainText()) : Text{}; }
std::string TextEditBox::typedText() const
{
    return edit_ ? edit_->toPlainText().replace(QStringLiteral("\n"), QStringLiteral("\r\n")).toStdString() : std::string{};
}

void TextEditBox::setText(const Text& text)
{
    if (edit_)
        edit_->setPlainText(toWidgetLines(text));
}

void TextEditBox::setReadOnly(bool readOnly)
{
    if (edit_)
        edit_->setReadOnly(readOnly);
}

void TextEditBox::appendText(const Text& text)
{
    if (!edit_)
        return;
    // A cursor of its own on the document leaves the user's cursor and selection in place, and it
    // inserts even when the box is read-only.
    QTextCursor cursor(edit_->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toWidgetLines(text));
    // Follows the log: the newest line is scrolled into view after each append.
    edit_->verticalScrollBar()->setValue(edit_->verticalScrollBar()->maximum());
    // The listener gets the text as the caller passed it, with its CR LF breaks, and only after
    // the box holds it.
    if (onAppended)
        onAppended(text);
}

Text LabelControl::text() const { return label_ ? fromQString(label_->text()) : Text{}; }
void LabelControl::setText(const Text& text)
{
    if (label_)
        label_->setText(toQString(text));
    // Runs even when the label is gone, unlike onAppended of the text box.
    if (onShown)
        onShown(text);
}

bool CheckBoxControl::isChecked() const { return box_ && box_->isChecked(); }
void CheckBoxControl::setEnabled(bool enabled)
{
    if (box_)
        box_->setEnabled(enabled);
}

bool ButtonControl::isEnabled() const { return button_ && button_->isEnabled(); }
void ButtonControl::setEnabled(bool enabled)
{
    if (button_)
        button_->setEnabled(enabled);
}

// A stopped timer reads as 0, the same value that stops it in setPeriod.
int TimerControl::period() const { return timer_ && timer_->isActive() ? timer_->interval() : 0; }
void TimerControl::setPeriod(int milliseconds)
{
    if (!timer_)
        return;
    // Starting a QTimer again restarts its countdown, so an unchanged period is left running:
    // setting 1000 again 900 ms into a wait still fires after the remaining 100 ms.
    if (milliseconds <= 0) {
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
    // QListWidget::item gives null for an index outside the list, which ends as an empty text
    // below.
    const QListWidgetItem* item = list_ ? list_->item(index) : nullptr;
    return item ? fromQString(item->text()) : Text{};
}

int ListBoxControl::selectedIndex() const
{
    if (!list_)
        return -1;
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void QtEventPump::processEvents()
{
    const WaitScope waiting;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void MessageBoxControl::show(const Text& message)
{
    if (printInstead) {
        printInstead(message);
        return;
    }
    // Modal to the window but without a nested event loop: the handler that
    // shows it returns at once, so nothing waits for the click on OK.
    auto* box = new QMessageBox(QMessageBox::NoIcon, programDisplayName(),
                                shownMessage(replaceText(message, "\r\n", "\n")), QMessageBox::Ok, parent_);
    // Nobody keeps the pointer once this method returns, so the box has to delete itself when it
    // is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

