/*
 * Drives the settings handlers with boxes held in memory and a real settings file in a temporary
 * folder. A test either writes the file and calls loadSettings, or sets a box and runs its
 * handler, then compares the boxes, the messages and the stored values. The interval box needs no
 * separate call, as setText runs its handler. Each test gets a fixture of its own, so neither
 * files nor messages carry over.
 */
#include "app/settings_handlers.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/memory_controls.h"
#include "platform/profile_store.h"
#include "test_support.h"

namespace {

// The three boxes wired as the window wires them: a change of the interval
// box runs its handler, also when code writes the box.
class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture()
    {
        // A refusal puts 10 into the box, which runs the handler again within the first run; the
        // tests therefore also check that the message appears just once.
        intervalBox.onChanged = [this] { onIntervalChanged(controls); };
    }

    // Opens the file anew at each call, so it tells what was written and not what a box holds.
    Text stored(const std::string& key) const { return ProfileStore(file()).read(G("设置"), G(key)); }
    std::filesystem::path file() const { return folder / "sys.ini"; }

    TemporaryFolder folder;
    MemoryEditBox ratingTextBox{G("这里填写评价内容")};
    MemoryEditBox intervalBox{"10"};
    MemoryEditBox qqBox;
    MemoryMessageBox messages;
    // Must stay below the boxes, the messages and the folder: members are built in the order they
    // are declared.
    SettingsControls controls{ratingTextBox, intervalBox, qqBox, messages, [this] { return file(); }};
};

} // namespace

TEST_F(SettingsFixture, first_start_without_file_empties_the_boxes_and_creates_nothing)
{
    // Both text boxes hold something beforehand, so finding them empty shows that loadSettings
    // cleared them.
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
    // 15 differs from the default, so the 10 found later can only come from loading.
    intervalBox.setText("15");
    ASSERT_TRUE(replaceFileBytes(file(), G("[设置]\r\n评价QQ=10001\r\n")));
    loadSettings(controls);
    EXPECT_EQ(intervalBox.text(), "10");
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(stored("时间间隔"), "10");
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
    EXPECT_EQ(messages.shown, std::vector<Text>{G("数字不要小于8")});
    EXPECT_EQ(stored("时间间隔"), "10");
}

TEST_F(SettingsFixture, interval_check_and_store)
{
    struct Case {
        std::string typed;
        bool refused;
        std::string stored;
    };
    // Accepted values are stored as typed, "012" with its zero. The lower limit has a small
    // tolerance: 0.00000005 short of 8 passes, 0.0000001 short does not. Empty and non-numeric
    // text get the same message as a number that is too small.
    const Case cases[] = {
        {"8", false, "8"},          {"012", false, "012"},  {"15", false, "15"},
        {"7", true, "10"},          {"", true, "10"},       {"abc", true, "10"},
        {"7.99999995", false, "7.99999995"}, {"7.9999999", true, "10"},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        intervalBox.setText(c.typed);
        EXPECT_EQ(messages.shown, c.refused ? std::vector<Text>{G("数字不要小于8")} : std::vector<Text>{}) << c.typed;
        EXPECT_EQ(intervalBox.text(), c.refused ? "10" : c.typed) << c.typed;
        EXPECT_EQ(stored("时间间隔"), c.stored) << c.typed;
        // It also replaces the stored 10, so the next refusal has to write its 10 itself to pass.
        intervalBox.setText("99"); // a known state between cases
    }
}

TEST_F(SettingsFixture, an_interval_too_large_for_a_countdown_is_refused_and_never_stored)
{
    // From one above the limit up to values beyond 32 bits: 4294967296 is 2 to the 32nd and would
    // wrap to 0 if it were cut down.
    const std::string typed[] = {"86401", "2147483648", "4294967296", "99999999999", "1215752190"};
    intervalBox.setText("86400");
    ASSERT_EQ(stored("时间间隔"), "86400");
    for (const std::string& t : typed) {
        messages.shown.clear();
        intervalBox.setText(t);
        EXPECT_EQ(messages.shown, std::vector<Text>{G("数字不要大于86400")}) << t;
        EXPECT_EQ(intervalBox.text(), "10") << t;
        EXPECT_EQ(stored("时间间隔"), "10") << t;
    }
    // A stored value that large comes back as the default, said once.
    ASSERT_TRUE(replaceFileBytes(file(), G("[设置]\r\n时间间隔=4294967296\r\n")));
    messages.shown.clear();
    loadSettings(controls);
    EXPECT_EQ(intervalBox.text(), "10");
    EXPECT_EQ(messages.shown, std::vector<Text>{G("数字不要大于86400")});
}

TEST_F(SettingsFixture, qq_box_stores_squeezed_and_never_empty)
{
    qqBox.setText(" 10001 ");
    onQqBoxLostFocus(controls);
    EXPECT_EQ(stored("评价QQ"), "10001");
    // An emptied box leaves the number stored before in the file.
    qqBox.setText("");
    onQqBoxLostFocus(controls);
    EXPECT_EQ(stored("评价QQ"), "10001");
}

TEST_F(SettingsFixture, rating_text_is_stored_as_one_line_then_confirmed)
{
    ratingTextBox.setText(G("很好 谢谢\r\n下次再来"));
    onSaveRatingTextClicked(controls);
    // Blanks and line breaks are taken out, with nothing put in their place.
    EXPECT_EQ(stored("评价内容"), G("很好谢谢下次再来"));
    EXPECT_EQ(messages.shown, std::vector<Text>{G("已经设置默认评价内容！")});
    EXPECT_EQ(ratingTextBox.text(), G("很好 谢谢\r\n下次再来")); // the box keeps what was typed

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
    // The whole file is compared byte for byte: the new key goes to the end of its section, and
    // the interval, the comment and the other section stay as they were.
    EXPECT_EQ(readFileBytes(file()), G("; 我的设置\r\n[站点]\r\naccountBase=http://a.test\r\n[设置]\r\n时间间隔=12\r\n评价QQ=1\r\n"));
}
