// The list of rating texts: read from lines with its limits, kept in the
// settings file beside other settings, and taken in turn.

#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "platform/file_io.h"
#include "rating/rating_texts.h"
#include "test_support.h"

TEST(RatingTextLines, each_line_is_a_text_and_lines_beyond_the_box_are_refused_by_number)
{
    // 222 bytes is the most that one line may hold, so this text fits and one more letter makes it
    // too long.
    const std::string longest(222, 'a');
    const std::string twoByteLongest = std::string(110, 'a') + "好好好好好好"; // 110 + 6 * 2 = 122
    // The limit applies to GBK bytes, not UTF-8 bytes: 211 letters and six characters make 211 +
    // 12 = 223, where UTF-8 would need 229. A refused line is named by its number counted from 1,
    // and the lines around it are still taken. A question mark typed by the user is kept, although
    // a character that GBK lacks is refused.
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
        {"a character GBK lacks", "好\n表情😀\n问号?", {G("好"), G("问号?")}, {G("第2行有网站不能接受的字符（如表情符号）")}},
        {"nothing", "", {}, {}},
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
    // A single rating text in the settings section is not part of the list, so reading the list
    // still finds nothing.
    ASSERT_TRUE(store.write(G("设置"), G("评价内容"), G("宝贝很好")));
    EXPECT_TRUE(readRatingTexts(store).empty());

    // The second text contains a blank, which must survive being written and read.
    const std::vector<Text> three = {G("很好"), G("谢谢 合作愉快"), G("下次再来")};
    ASSERT_TRUE(writeRatingTexts(store, three));
    EXPECT_EQ(readRatingTexts(store), three);
    // A shorter list: the keys an earlier list left do not come back.
    ASSERT_TRUE(writeRatingTexts(store, {G("只有一条")}));
    EXPECT_EQ(readRatingTexts(store), std::vector<Text>{G("只有一条")});
    EXPECT_EQ(store.read(G("设置"), G("评价内容")), G("宝贝很好"));
    // Writing an empty list removes the one before it, so the next reading finds no texts.
    ASSERT_TRUE(writeRatingTexts(store, {}));
    EXPECT_TRUE(readRatingTexts(store).empty());
}

TEST(RatingTextTurns, each_rating_takes_the_next_text_and_no_list_means_the_one_text)
{
    // Three texts and five ratings: after c the turn goes back to a. The text "one" is not used
    // while the list has entries.
    RatingTextTurns turns({"a", "b", "c"}, "one");
    std::vector<Text> taken;
    for (int i = 0; i < 5; ++i)
        taken.push_back(turns.next());
    EXPECT_EQ(taken, (std::vector<Text>{"a", "b", "c", "a", "b"}));
    // With an empty list there is nothing to take in turn, so every call gives the single text.
    RatingTextTurns none({}, "one");
    EXPECT_EQ(none.next(), "one");
    EXPECT_EQ(none.next(), "one");
}
