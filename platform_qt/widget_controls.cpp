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
#include <algorithm>

#include "platform/wait_scope.h"
#include "platform_qt/unicode_text.h"
#include "text/text_services.h"

namespace {

// Widgets hold line breaks as LF; the system's texts use CR LF.
QString toWidgetLines(const Text& text) { return toQString(replaceText(text, "\r\n", "\n")); }
Text fromWidgetLines(const QString& string) { return replaceText(fromQString(string), "\n", "\r\n"); }

// Keeps a box within a number of GBK bytes. What an edit adds past the limit
// is cut from the end of the added text, at the edit point, so a keystroke
// into a full box is refused, a paste keeps what fits, the cursor stays
// where the edit left it and the text around it keeps its order. A child of
// its widget: it lives exactly as long as the box it guards.
class ByteLimit final : public QObject {
public:
    ByteLimit(QPlainTextEdit* edit, std::size_t maxBytes) : QObject(edit), edit_(edit), maxBytes_(maxBytes)
    {
        connect(edit->document(), &QTextDocument::contentsChange, this, &ByteLimit::noteChange);
        connect(edit, &QPlainTextEdit::textChanged, this, &ByteLimit::enforce);
    }

private:
    void noteChange(int position, int, int added)
    {
        if (cutting_)
            return;
        const int end = position + added;
        changeBegin_ = changeEnd_ < 0 ? position : std::min(changeBegin_, position);
        changeEnd_ = std::max(changeEnd_, end);
    }

    void enforce()
    {
        if (cutting_)
            return;
        const int begin = changeBegin_;
        const int end = changeEnd_;
        changeBegin_ = changeEnd_ = -1;
        const QString shown = edit_->toPlainText();
        const std::size_t bytes = fromWidgetLines(shown).size();
        if (bytes <= maxBytes_)
            return;
        std::size_t excess = bytes - maxBytes_;
        const int length = static_cast<int>(shown.size());
        // The counts of a whole-document change may include the final
        // paragraph separator, which the plain text lacks.
        const int editEnd = std::clamp(end, 0, length);
        const int editBegin = std::clamp(begin, 0, editEnd);
        cutting_ = true;
        excess = cutBack(shown, editBegin, editEnd, excess);
        if (excess > 0) // longer than the limit before this edit: the end goes
            cutBack(edit_->toPlainText(), 0, static_cast<int>(edit_->toPlainText().size()), excess);
        cutting_ = false;
    }

    // Removes whole characters from the end of [begin, end) of the box until
    // `excess` bytes are gone or the range is; the bytes still to go.
    std::size_t cutBack(const QString& shown, int begin, int end, std::size_t excess)
    {
        int from = end;
        while (from > begin && excess > 0) {
            const int width = from - 2 >= begin && shown[from - 1].isLowSurrogate() && shown[from - 2].isHighSurrogate()
                                  ? 2
                                  : 1;
            from -= width;
            excess -= std::min(excess, fromWidgetLines(shown.mid(from, width)).size());
        }
        if (from < end) {
            QTextCursor cut(edit_->document());
            cut.setPosition(from);
            cut.setPosition(end, QTextCursor::KeepAnchor);
            cut.removeSelectedText();
        }
        return excess;
    }

    QPlainTextEdit* edit_;
    std::size_t maxBytes_;
    int changeBegin_ = -1;
    int changeEnd_ = -1;
    bool cutting_ = false;
};

} // namespace

Text LineEditBox::text() const { return edit_ ? fromQString(edit_->text()) : Text{}; }
std::string LineEditBox::typedText() const { return edit_ ? edit_->text().toStdString() : std::string{}; }
void LineEditBox::setText(const Text& text)
{
    if (edit_)
        edit_->setText(toQString(text));
}
void LineEditBox::appendText(const Text& text) { setText(this->text() + text); }
void LineEditBox::setReadOnly(bool readOnly)
{
    if (edit_)
        edit_->setReadOnly(readOnly);
}

TextEditBox::TextEditBox(QPlainTextEdit* edit, std::size_t maxBytes) : edit_(edit)
{
    if (edit != nullptr && maxBytes > 0)
        new ByteLimit(edit, maxBytes);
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

int TimerControl::period() const { return timer_ && timer_->isActive() ? timer_->interval() : 0; }
void TimerControl::setPeriod(int milliseconds)
{
    if (!timer_)
        return;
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
    auto* box = new QMessageBox(QMessageBox::NoIcon, QString(), toQString(replaceText(message, "\r\n", "\n")),
                                QMessageBox::Ok, parent_);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(parent_ != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
    box->open();
}

bool EventLoopDelay::wait(int milliseconds)
{
    if (QCoreApplication::closingDown())
        return false;
    const WaitScope waiting;
    QEventLoop loop;
    bool elapsed = false;
    QTimer::singleShot(milliseconds, &loop, [&] {
        elapsed = true;
        loop.quit();
    });
    loop.exec();
    return elapsed;
}
