// The list of rating texts: read from lines with its limits, kept in the
// settings file beside other settings, and taken in turn.

#include <gtest/gtest.h>

#include "doubles/failing_file_system.h"
#include "platform/encoding.h"
#include "platform/file_io.h"
#include "rating/rating_texts.h"
#include "test_support.h"

TEST(RatingTextLines, each_line_is_a_text_and_lines_beyond_the_box_are_refused_by_number)
{
    const std::string longest(222, 'a');
    const std::string twoByteLongest = std::string(110, 'a') + "好好好好好好"; // 110 + 6 * 2 = 122
    const struct {
        const char* name;
        std::string utf8;
        std::vector<Text> texts;
        std::vector<Text> refused;
    } cases[] = {
        {"lines", "很好\n谢谢\n", {G("很好"), G("谢谢")}, {}},
        {"crlf and blank lines", "很好\r\n\r\n  \r\n谢谢", {G("很好"), G("谢谢")}, {}},
        {"222 bytes fit", longest, {Text(longest)}, {}},
        {"223 bytes do not", "ok\n" + longest + "a", {"ok"}, {G("第2行超过222字节（223字节）")}},
        {"counted in GBK", std::string(211, 'a') + "好好好好好好", {}, {G("第1行超过222字节（223字节）")}},
        {"GBK holds it", twoByteLongest, {G(twoByteLongest)}, {}},
        {"a character GBK lacks", "好\n表情😀\n问号?", {G("好"), G("问号?")}, {G("第2行有网站不能接受的字符（如表情符号）：U+1F600")}},
        {"control characters", "a\x1b[2Jb\nc\bd\n\x7f\ne\tf", {G("e\tf")},
         {G("第1行有控制字符：U+001B"), G("第2行有控制字符：U+0008"), G("第3行有控制字符：U+007F")}},
        {"a NUL", std::string("ok\nx\0y", 6), {"ok"}, {G("第2行有控制字符：U+0000")}},
        {"not UTF-8", "ok\n\xba\xc3\n", {"ok"}, {G("第2行不是UTF-8文字")}},
        {"nothing", "", {}, {}},
        {"a byte-order mark is no character of the first line", "\xEF\xBB\xBF很好\r\n谢谢", {G("很好"), G("谢谢")}, {}},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {}, {}},
        {"a mark inside the text is still refused", "很好\n\xEF\xBB\xBF谢谢", {G("很好")}, {G("第2行有网站不能接受的字符（如表情符号）：U+FEFF")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RatingTextLines read = ratingTextsFromUtf8(c.utf8);
        EXPECT_EQ(read.refused, c.refused);
        EXPECT_EQ(read.texts, c.texts);
    }
}

TEST(RatingTextStore, the_list_round_trips_through_its_own_section_and_leaves_the_rest_alone)
{
    TemporaryFolder folder;
    const ProfileStore store(folder / "sys.ini");
    ASSERT_TRUE(store.write(G("设置"), G("评价内容"), G("宝贝很好")));
    EXPECT_TRUE(readRatingTexts(store).empty());

    const std::vector<Text> three = {G("很好"), G("谢谢 合作愉快"), G("下次再来")};
    ASSERT_TRUE(writeRatingTexts(store, three));
    EXPECT_EQ(readRatingTexts(store), three);
    // A shorter list: the keys an earlier list left do not come back.
    ASSERT_TRUE(writeRatingTexts(store, {G("只有一条")}));
    EXPECT_EQ(readRatingTexts(store), std::vector<Text>{G("只有一条")});
    EXPECT_EQ(store.read(G("设置"), G("评价内容")), G("宝贝很好"));
    ASSERT_TRUE(writeRatingTexts(store, {}));
    EXPECT_TRUE(readRatingTexts(store).empty());
}

TEST(RatingTextStore, a_save_that_fails_at_any_call_leaves_the_old_list_whole)
{
    const std::vector<Text> old = {G("旧的一"), G("旧的二"), G("旧的三")};
    const std::vector<std::vector<Text>> saves = {
        {G("新的一"), G("新的二"), G("新的三")},
        {G("新的一"), G("新的二"), G("新的三"), G("新的四")},
        {G("只有一条")},
    };
    for (const auto& saved : saves) {
        for (const FileCall call : {FileCall::Open, FileCall::Write, FileCall::Sync, FileCall::Close, FileCall::Rename}) {
            for (const int from : {1, 2, 3}) {
                SCOPED_TRACE(::testing::Message() << saved.size() << " texts, " << fileCallName(call) << " failing from call "
                                                  << from);
                TemporaryFolder folder;
                const ProfileStore store(folder / "sys.ini");
                ASSERT_TRUE(store.write(G("设置"), G("评价内容"), G("宝贝很好")));
                ASSERT_TRUE(writeRatingTexts(store, old));
                const auto before = readFileBytes(store.path());
                bool written = false;
                {
                    FailingFileSystem failing(call, EIO, from);
                    written = writeRatingTexts(store, saved).has_value();
                }
                EXPECT_EQ(readRatingTexts(store), written ? saved : old);
                if (!written) {
                    EXPECT_EQ(readFileBytes(store.path()), before);
                }
                EXPECT_EQ(store.read(G("设置"), G("评价内容")), G("宝贝很好"));
            }
        }
    }
}

TEST(RatingTextStore, a_save_replaces_the_settings_file_once)
{
    TemporaryFolder folder;
    const ProfileStore store(folder / "sys.ini");
    ASSERT_TRUE(writeRatingTexts(store, {G("一"), G("二"), G("三")}));
    for (const std::vector<Text>& saved : {std::vector<Text>{G("1"), G("2"), G("3"), G("4"), G("5")}, std::vector<Text>{}}) {
        FailingFileSystem counting;
        ASSERT_TRUE(writeRatingTexts(store, saved));
        EXPECT_EQ(counting.calls(FileCall::Rename), 1);
        EXPECT_EQ(readRatingTexts(store), saved);
    }
}

TEST(RatingTextTurns, each_rating_takes_the_next_text_and_no_list_means_the_one_text)
{
    RatingTextTurns turns({"a", "b", "c"}, "one");
    std::vector<Text> taken;
    for (int i = 0; i < 5; ++i)
        taken.push_back(turns.next());
    EXPECT_EQ(taken, (std::vector<Text>{"a", "b", "c", "a", "b"}));
    RatingTextTurns none({}, "one");
    EXPECT_EQ(none.next(), "one");
    EXPECT_EQ(none.next(), "one");
}
