// The Qt adapters on real widgets, offscreen: what a user's typing does to
// a box with a byte limit.

#include "platform_qt/widget_controls.h"

#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "test_support.h"

namespace {

// Types `text` one key at a time, as a keyboard (or an input method) sends
// it.
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A shown multi-line box of at most 10 bytes, the cursor placed at `cursor`
// in `initial` (characters).
class LimitedBoxFixture : public ::testing::Test {
protected:
    void prepare(const QString& initial, int cursor)
    {
        edit->setPlainText(initial);
        QTextCursor at = edit->textCursor();
        at.setPosition(cursor);
        edit->setTextCursor(at);
    }
    std::string shown() const { return edit->toPlainText().toStdString(); }
    int cursor() const { return edit->textCursor().position(); }

    std::unique_ptr<QPlainTextEdit> edit = std::make_unique<QPlainTextEdit>();
    std::unique_ptr<TextEditBox> box = std::make_unique<TextEditBox>(edit.get(), 10);
};

} // namespace

TEST_F(LimitedBoxFixture, keystrokes_past_the_limit_are_refused_where_they_are_typed)
{
    struct Case {
        const char* name;
        QString initial;
        int cursor;
        QString typed;
        std::string expected;
        int expectedCursor;
    };
    const Case cases[] = {
        {"typing at the end stops at the limit", "", 0, "abcdefghijkl", "abcdefghij", 10},
        {"a full box refuses typing in the middle", "abcdefghij", 3, "XY", "abcdefghij", 3},
        {"a full box refuses typing at the start", "abcdefghij", 0, "X", "abcdefghij", 0},
        {"a two-byte character does not fit into one byte", "abcdefghi", 9, QString::fromUtf8("好"), "abcdefghi", 9},
        {"two-byte characters fill the box", "ab", 1, QString::fromUtf8("好好好好好"),
         "a好好好好b", 5},
    };
    for (const Case& c : cases) {
        prepare(c.initial, c.cursor);
        type(edit.get(), c.typed);
        EXPECT_EQ(shown(), c.expected) << c.name;
        EXPECT_EQ(cursor(), c.expectedCursor) << c.name;
        EXPECT_LE(box->text().size(), 10u) << c.name;
    }
}

TEST_F(LimitedBoxFixture, a_line_break_counts_as_two_bytes)
{
    prepare("abcdefghi", 4);
    QTest::keyClick(edit.get(), Qt::Key_Return);
    EXPECT_EQ(shown(), "abcdefghi");
    EXPECT_EQ(cursor(), 4);
    prepare("abcdefgh", 4);
    QTest::keyClick(edit.get(), Qt::Key_Return);
    EXPECT_EQ(box->text(), "abcd\r\nefgh");
    EXPECT_EQ(cursor(), 5);
}

TEST_F(LimitedBoxFixture, a_paste_keeps_what_fits_at_the_edit_point_and_the_text_after_it)
{
    prepare("abcdef", 3);
    edit->insertPlainText("123456");
    EXPECT_EQ(shown(), "abc1234def");
    EXPECT_EQ(cursor(), 7);
    // Typing goes on where the cursor is; the text is never reordered.
    QTest::keyClick(edit.get(), Qt::Key_Backspace);
    type(edit.get(), "xyz");
    EXPECT_EQ(shown(), "abc123xdef");
    EXPECT_EQ(cursor(), 7);
}

TEST_F(LimitedBoxFixture, text_written_from_code_is_cut_at_a_character_boundary)
{
    box->setText(G("一二三四五六"));
    EXPECT_EQ(box->text(), G("一二三四五"));
    box->setText("abcdefghi" + G("好"));
    EXPECT_EQ(box->text(), "abcdefghi");
}

TEST_F(LimitedBoxFixture, the_widget_keeps_its_limit_after_the_adapter_is_gone_and_the_adapter_survives_the_widget)
{
    box.reset();
    prepare("abcdefghij", 2);
    type(edit.get(), "X");
    EXPECT_EQ(shown(), "abcdefghij");

    box = std::make_unique<TextEditBox>(edit.get(), 10);
    edit.reset();
    EXPECT_EQ(box->text(), "");
    box->setText("abc");
    box->appendText("d");
}
