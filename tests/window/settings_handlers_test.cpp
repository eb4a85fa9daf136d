/*
 * Checks how settings travel between three edit boxes and a GBK ini file. loadSettings fills the
 * boxes at start, and the handlers for leaving a box or clicking save check its text and store it.
 * The tests seed the file or a box, call a handler, then compare the box, the messages shown and
 * what is on disk; for the interval they also compare controls.acceptedInterval, the value in
 * effect. Loading must never write settings, and a failed write is told once for each set of
 * controls.
 */
#include "window/settings_handlers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "doubles/memory_controls.h"
#include "platform/profile_store.h"
#include "test_support.h"
#include "text/text_services.h"

namespace {

// The three boxes and the settings file. The interval box is checked when
// it is left: typeInterval() types a text and leaves the box.
class SettingsFixture : public ::testing::Test {
protected:
    // Returns the handler's verdict: true for an accepted value, false when it was refused and the
    // box was set back.
    bool typeInterval(const std::string& text)
    {
        intervalBox.setText(text);
        return onIntervalBoxLeft(controls);
    }

    // Opens a new store on each call, so the answer comes from the file as it is now and not from
    // something read earlier.
    Text stored(const std::string& key) const { return ProfileStore(file()).read(G("设置"), G(key)); }
    std::filesystem::path file() const { return folder / "sys.ini"; }

    TemporaryFolder folder;
    MemoryEditBox ratingTextBox{G("这里填写评价内容")};
    MemoryEditBox intervalBox{"10"};
    MemoryEditBox qqBox;
    MemoryMessageBox messages;
    // The path is given as a function, so it is worked out when asked for. Other tests pass a
    // different function to point the same boxes at another file.
    SettingsControls controls{ratingTextBox, intervalBox, qqBox, messages, [this] { return file(); }};
};

} // namespace

TEST_F(SettingsFixture, first_start_without_file_empties_the_boxes_and_creates_nothing)
{
    // Filled beforehand so that an empty box afterwards shows that loading cleared it.
    qqBox.setText("123");
    loadSettings(controls);
    EXPECT_EQ(ratingTextBox.text(), "");
    EXPECT_EQ(qqBox.text(), "");
    EXPECT_EQ(intervalBox.text(), "10");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(SettingsFixture, a_missing_interval_after_another_value_falls_back_without_complaint)
{
    // Something other than the default, so the 10 expected below can only come from the fallback.
    intervalBox.setText("15");
    ASSERT_TRUE(replaceFileBytes(file(), G("[设置]\r\n评价QQ=10001\r\n")));
    loadSettings(controls);
    EXPECT_EQ(intervalBox.text(), "10");
    EXPECT_TRUE(messages.shown.empty());
    // The default is used but not added to the file, which still holds the QQ number alone.
    EXPECT_EQ(readFileBytes(file()), G("[设置]\r\n评价QQ=10001\r\n"));
}

TEST_F(SettingsFixture, stored_values_come_back)
{
    ASSERT_TRUE(replaceFileBytes(file(), G("[设置]\r\n评价内容=很好谢谢\r\n时间间隔=15\r\n评价QQ=10001\r\n")));
    loadSettings(controls);
    EXPECT_EQ(ratingTextBox.text(), G("很好谢谢"));
    EXPECT_EQ(intervalBox.text(), "15");
    EXPECT_EQ(qqBox.text(), "10001");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SettingsFixture, a_stored_interval_below_eight_is_refused_at_start)
{
    ASSERT_TRUE(replaceFileBytes(file(), G("[设置]\r\n时间间隔=5\r\n")));
    loadSettings(controls);
    EXPECT_EQ(intervalBox.text(), "10");
    ASSERT_EQ(messages.shown.size(), 1u);
    // The reason comes first and ends with a line break; the note that 10 seconds are used this
    // time is looked for separately.
    EXPECT_EQ(findText(messages.shown[0], G("数字不要小于8\r\n")), 1) << gbkToUtf8(messages.shown[0]);
    EXPECT_NE(findText(messages.shown[0], G("本次使用10秒")), -1) << gbkToUtf8(messages.shown[0]);
    // Loading writes nothing: the file keeps what the user put there.
    EXPECT_EQ(stored("时间间隔"), "5");
}

TEST_F(SettingsFixture, a_stored_interval_is_checked_by_the_rule_start_checks_it_by)
{
    // Each either comes back as it is and is what a run takes, or is told
    // with the message that fits and not used.
    struct Case {
        std::string stored;
        std::string shown;
        std::string message;
    };
    // The text is kept as written, so "012" stays "012" and does not become 12. "8.5" and "1e3"
    // lie within the range as numbers but are refused because they are not written as plain whole
    // numbers. 7 and 86401 sit just outside the two limits and get the message for their side.
    const Case cases[] = {
        {"15", "15", ""},
        {"012", "012", ""},
        {"8.5", "10", "请填写8到86400之间的整数（秒）"},
        {"7.99999995", "10", "请填写8到86400之间的整数（秒）"},
        {"1e3", "10", "请填写8到86400之间的整数（秒）"},
        {"7", "10", "数字不要小于8"},
        {"86401", "10", "数字不要大于86400"},
    };
    for (const Case& c : cases) {
        messages.shown.clear();
        ASSERT_TRUE(replaceFileBytes(file(), "[" + G("设置") + "]\r\n" + G("时间间隔") + "=" + c.stored + "\r\n"));
        loadSettings(controls);
        EXPECT_EQ(intervalBox.text(), c.shown) << c.stored;
        // The value in effect has to follow the box in the fallback case too; otherwise a later
        // refusal would bring back a value the user never saw.
        EXPECT_EQ(controls.acceptedInterval, c.shown) << c.stored;
        if (c.message.empty()) {
            EXPECT_TRUE(messages.shown.empty()) << c.stored;
        } else {
            ASSERT_EQ(messages.shown.size(), 1u) << c.stored;
            EXPECT_EQ(findText(messages.shown[0], G(c.message)), 1) << gbkToUtf8(messages.shown[0]);
        }
    }
}

TEST_F(SettingsFixture, loading_writes_nothing)
{
    // Covers accepted values, values refused on both sides, and a file with a comment and spaces
    // around "=". A load that tidied the file or wrote the default over 5 or 99999 would change
    // the bytes.
    const std::string files[] = {
        "[设置]\r\n评价内容=很好\r\n时间间隔=15\r\n评价QQ=10001\r\n",
        "[设置]\r\n时间间隔=86400\r\n",
        "[设置]\r\n时间间隔=5\r\n",
        "[设置]\r\n时间间隔=99999\r\n",
        "; notes\r\n[设置]\r\n时间间隔 = 12\r\n",
    };
    for (const std::string& utf8 : files) {
        intervalBox.setText("10");
        ASSERT_TRUE(replaceFileBytes(file(), G(utf8)));
        // The word struct is needed here because stat is also the name of the function called
        // below.
        struct stat before {}, after {};
        ASSERT_EQ(stat(file().c_str(), &before), 0);
        loadSettings(controls);
        EXPECT_EQ(readFileBytes(file()), G(utf8)) << utf8;
        // Replacing the file, even with the same bytes, gives it a new inode.
        ASSERT_EQ(stat(file().c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << utf8;
    }
}

TEST_F(SettingsFixture, a_read_only_file_is_told_when_a_write_is_tried_not_at_start)
{
    ASSERT_TRUE(replaceFileBytes(file(), G("[设置]\r\n时间间隔=15\r\n评价QQ=1\r\n")));
    ASSERT_EQ(chmod(file().c_str(), 0444), 0);
    loadSettings(controls);
    EXPECT_EQ(intervalBox.text(), "15");
    EXPECT_TRUE(messages.shown.empty());
    // Changed from the stored 1, so leaving the box has something to write. Only this attempt
    // brings up the read-only message.
    qqBox.setText("2");
    onQqBoxLostFocus(controls);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(findText(messages.shown[0], G("只读")), -1) << gbkToUtf8(messages.shown[0]);
}

TEST_F(SettingsFixture, the_interval_is_checked_when_the_box_is_left_and_only_a_value_that_passed_is_stored)
{
    struct Case {
        std::string typed;
        std::string message; // empty: accepted
    };
    // 8 and 86400 are the limits and both are accepted. Whole numbers outside them are told which
    // limit they broke; an empty text, letters and decimals share the message asking for a whole
    // number.
    const Case cases[] = {
        {"8", ""},
        {"012", ""},
        {"20", ""},
        {"86400", ""},
        {"7", "数字不要小于8"},
        {"0", "数字不要小于8"},
        {"100000", "数字不要大于86400"},
        {"", "请填写8到86400之间的整数（秒）"},
        {"abc", "请填写8到86400之间的整数（秒）"},
        {"8.5", "请填写8到86400之间的整数（秒）"},
        {"7.99999995", "请填写8到86400之间的整数（秒）"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(typeInterval("99")); // a known state between cases
        messages.shown.clear();
        const bool accepted = typeInterval(c.typed);
        EXPECT_EQ(accepted, c.message.empty()) << c.typed;
        EXPECT_EQ(messages.shown, c.message.empty() ? std::vector<Text>{} : std::vector<Text>{G(c.message)}) << c.typed;
        // Refused, the box shows the value in effect again.
        const std::string inEffect = c.message.empty() ? c.typed : "99";
        // Box, value in effect and file must agree after each case. Typing "7" leaves 99 in all
        // three, while "012" ends up in all three exactly as typed.
        EXPECT_EQ(intervalBox.text(), inEffect) << c.typed;
        EXPECT_EQ(controls.acceptedInterval, inEffect) << c.typed;
        EXPECT_EQ(stored("时间间隔"), inEffect) << c.typed;
    }
}

TEST_F(SettingsFixture, a_value_being_typed_is_neither_checked_nor_stored_until_the_box_is_left)
{
    ASSERT_TRUE(typeInterval("10"));
    // Setting the text stands for typing and runs no handler. The empty text and "2" would both be
    // refused if they were checked on the way to "20".
    for (const char* typing : {"", "2", "20"})
        intervalBox.setText(typing);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(controls.acceptedInterval, "10");
    EXPECT_TRUE(onIntervalBoxLeft(controls));
    EXPECT_EQ(controls.acceptedInterval, "20");
    EXPECT_EQ(stored("时间间隔"), "20");
    // Left again unchanged: nothing more is said or written.
    ASSERT_TRUE(replaceFileBytes(file(), ""));
    // The file was emptied by hand just before, so any write for the unchanged 20 would show up as
    // new bytes.
    EXPECT_TRUE(onIntervalBoxLeft(controls));
    EXPECT_EQ(readFileBytes(file()), "");
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SettingsFixture, an_interval_too_large_for_a_countdown_is_refused_and_never_stored)
{
    // 2147483648 is one more than a signed 32-bit number can hold, and 4294967296 would wrap to 0
    // in 32 bits. Both must be called too large, never too small or acceptable.
    const std::string typed[] = {"86401", "2147483648", "4294967296", "99999999999", "1215752190"};
    // Starts from the largest accepted value, which each refusal below must bring back.
    ASSERT_TRUE(typeInterval("86400"));
    ASSERT_EQ(stored("时间间隔"), "86400");
    for (const std::string& t : typed) {
        messages.shown.clear();
        EXPECT_FALSE(typeInterval(t));
        EXPECT_EQ(messages.shown, std::vector<Text>{G("数字不要大于86400")}) << t;
        EXPECT_EQ(intervalBox.text(), "86400") << t;
        EXPECT_EQ(stored("时间间隔"), "86400") << t;
    }
    // A stored value that large comes back as the default, said once.
    ASSERT_TRUE(replaceFileBytes(file(), G("[设置]\r\n时间间隔=4294967296\r\n")));
    messages.shown.clear();
    loadSettings(controls);
    EXPECT_EQ(intervalBox.text(), "10");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(findText(messages.shown[0], G("数字不要大于86400")), 1);
}

TEST_F(SettingsFixture, qq_box_stores_squeezed_and_never_empty)
{
    qqBox.setText(" 10001 ");
    onQqBoxLostFocus(controls);
    EXPECT_EQ(stored("评价QQ"), "10001");
    qqBox.setText("");
    // Leaving the box empty writes nothing, so the number stored before stays in the file.
    onQqBoxLostFocus(controls);
    EXPECT_EQ(stored("评价QQ"), "10001");
}

// One rule for every box: a value is stored when it passes its check, on
// leaving the box; one that fails is told with the box's message and the
// last good value comes back.
TEST_F(SettingsFixture, a_box_left_with_a_value_that_fails_its_check_gets_its_last_good_value_back)
{
    ASSERT_TRUE(replaceFileBytes(file(), G("[设置]\r\n评价QQ=10001\r\n评价内容=好评\r\n")));
    loadSettings(controls);
    // The box is held by reference and its leave handler as a function pointer, so one loop can
    // drive both boxes.
    struct Case {
        const char* what;
        EditBox& box;
        Text typed;
        void (*leave)(SettingsControls&);
        const char* key;
        Text stored;        // after leaving
        Text shown;         // in the box after leaving
        std::string message; // the start of the message, "" for none
    };
    std::string longText;
    for (int i = 0; i < 120; ++i)
        longText += "好"; // 240 bytes in GBK
    // The 240 bytes are over the limit of 222 that the message names.
    const Text tooLong = G(longText);
    // The order matters, because all cases share one file and one set of boxes: the empty QQ case
    // expects the 20002 stored by the case before it. That case is also special in that the box
    // stays empty and nothing is said, while the file keeps the last number.
    const Case cases[] = {
        {"a QQ number with a letter", qqBox, "1000l", onQqBoxLostFocus, "评价QQ", "10001", "10001", "QQ号码只能填写数字"},
        {"a good QQ number", qqBox, "20002", onQqBoxLostFocus, "评价QQ", "20002", "20002", ""},
        {"an empty QQ box", qqBox, "", onQqBoxLostFocus, "评价QQ", "20002", "", ""},
        {"a rating text beyond the box", ratingTextBox, tooLong, onRatingTextBoxLeft, "评价内容", G("好评"), G("好评"),
         "评价内容超过222字节"},
        {"a good rating text", ratingTextBox, G("宝贝很好"), onRatingTextBoxLeft, "评价内容", G("宝贝很好"), G("宝贝很好"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.shown.clear();
        c.box.setText(c.typed);
        c.leave(controls);
        EXPECT_EQ(stored(c.key), c.stored);
        EXPECT_EQ(c.box.text(), c.shown);
        if (c.message.empty()) {
            EXPECT_TRUE(messages.shown.empty());
        } else {
            ASSERT_EQ(messages.shown.size(), 1u);
            // Searching backwards from position 0 can match only at position 0, so this tests that
            // the message starts with the expected words.
            EXPECT_EQ(gbkToUtf8(messages.shown[0]).rfind(c.message, 0), 0u) << gbkToUtf8(messages.shown[0]);
        }
    }
}

TEST_F(SettingsFixture, rating_text_is_stored_as_one_line_then_confirmed)
{
    // The space and the line break are both dropped on the way to the file. In an ini file a value
    // ends with its line, so a break left in would cut the text short.
    ratingTextBox.setText(G("很好 谢谢\r\n下次再来"));
    onSaveRatingTextClicked(controls);
    EXPECT_EQ(stored("评价内容"), G("很好谢谢下次再来"));
    EXPECT_EQ(messages.shown, std::vector<Text>{G("已经设置默认评价内容！")});
    EXPECT_EQ(ratingTextBox.text(), G("很好 谢谢\r\n下次再来")); // the box keeps what was typed

    // Emptied first, so the text seen after loading must come from the file, now in its one-line
    // form.
    ratingTextBox.setText("");
    loadSettings(controls);
    EXPECT_EQ(ratingTextBox.text(), G("很好谢谢下次再来"));
}

TEST_F(SettingsFixture, writes_leave_other_sections_and_comments_alone)
{
    const Text before = G("; 我的设置\r\n[站点]\r\naccountBase=http://a.test\r\n[设置]\r\n时间间隔=12\r\n");
    ASSERT_TRUE(replaceFileBytes(file(), before));
    qqBox.setText("1");
    onQqBoxLostFocus(controls);
    // The new key goes to the end of its own section. The comment, the other section and the
    // interval line come back byte for byte.
    EXPECT_EQ(readFileBytes(file()), G("; 我的设置\r\n[站点]\r\naccountBase=http://a.test\r\n[设置]\r\n时间间隔=12\r\n评价QQ=1\r\n"));
}

TEST_F(SettingsFixture, a_write_that_cannot_be_made_is_told_once_and_the_boxes_keep_their_values)
{
    ASSERT_TRUE(replaceFileBytes(file(), G("[设置]\r\n评价QQ=1\r\n")));
    ASSERT_EQ(chmod(file().c_str(), 0444), 0);
    qqBox.setText("10001");
    onQqBoxLostFocus(controls);
    ASSERT_EQ(messages.shown.size(), 1u);
    const Text told = messages.shown[0];
    EXPECT_NE(findText(told, G("设置没有保存")), -1) << gbkToUtf8(told);
    EXPECT_NE(findText(told, G("只读")), -1) << gbkToUtf8(told);
    // The message also names the file, so the user can find the one that refuses the write.
    EXPECT_NE(findText(told, file().string()), -1) << gbkToUtf8(told);
    // Further failed writes say nothing more; the run goes on with the boxes.
    typeInterval("12");
    ratingTextBox.setText(G("很好"));
    onSaveRatingTextClicked(controls);
    // The QQ number, the interval and the rating text all failed to reach the file, yet the
    // failure text appears only once in the list.
    EXPECT_EQ(messages.shown, (std::vector<Text>{told, G("已经设置默认评价内容！")}));
    EXPECT_EQ(qqBox.text(), "10001");
    EXPECT_EQ(intervalBox.text(), "12");
    EXPECT_EQ(readFileBytes(file()), G("[设置]\r\n评价QQ=1\r\n"));
}

TEST_F(SettingsFixture, each_kind_of_failed_write_is_told_in_its_own_words)
{
    struct Case {
        const char* what;
        std::filesystem::path file;
        std::string words;
    };
    // A folder takes the place of the settings file here, so the path exists but cannot be written
    // as a file.
    std::filesystem::create_directory(folder / "a-folder.ini");
    const Case cases[] = {
        {"a folder in the file's place", folder / "a-folder.ini", "文件夹"},
        {"a missing folder", folder / "missing" / "sys.ini", "不存在"},
    };
    for (const Case& c : cases) {
        MemoryMessageBox told;
        // Each case gets its own controls and message box, because one set of controls tells a
        // failed write only once and the second case would stay silent. The path function refers
        // to c, which outlives these controls within the loop.
        SettingsControls fresh{ratingTextBox, intervalBox, qqBox, told, [&c] { return c.file; }};
        storeSetting(fresh, G("评价QQ"), "1");
        ASSERT_EQ(told.shown.size(), 1u) << c.what;
        EXPECT_NE(findText(told.shown[0], G(c.words)), -1) << c.what << ": " << gbkToUtf8(told.shown[0]);
    }
}

TEST_F(SettingsFixture, a_utf8_file_is_reported_at_start_and_left_as_it_is)
{
    // The first three bytes are the UTF-8 byte order mark. Although the text holds good values,
    // none of them is taken: the QQ box stays empty and the interval falls back to 10.
    const std::string utf8 = "\xEF\xBB\xBF[设置]\r\n评价QQ=10001\r\n时间间隔=15\r\n";
    ASSERT_TRUE(replaceFileBytes(file(), utf8));
    loadSettings(controls);
    EXPECT_EQ(qqBox.text(), "");
    EXPECT_EQ(intervalBox.text(), "10");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_NE(findText(messages.shown[0], G("不是 GBK")), -1) << gbkToUtf8(messages.shown[0]);
    qqBox.setText("1");
    onQqBoxLostFocus(controls);
    // Still the one message from the start: leaving the QQ box adds no second one, and the file is
    // not overwritten.
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(readFileBytes(file()), utf8);
}

TEST_F(SettingsFixture, the_start_removes_what_an_interrupted_write_left)
{
    // The child gives a process number that was really in use and now is not. It leaves through
    // _exit so that it does not run the test program's own exit work.
    const pid_t writer = fork(); // a writer that is gone
    if (writer == 0)
        _exit(0);
    // Waiting collects the child; until then it would linger as a zombie and its number would
    // still count as taken.
    waitpid(writer, nullptr, 0);
    // The leftover is named after the settings file and carries the number of the ended writer.
    const std::string leftover = "sys.ini.tmp-" + std::to_string(writer) + "-Ab12Cd";
    ASSERT_TRUE(replaceFileBytes(folder / leftover, "[设置]"));
    loadSettings(controls);
    EXPECT_FALSE(std::filesystem::exists(folder / leftover));
}
