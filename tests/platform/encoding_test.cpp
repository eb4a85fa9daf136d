#include "platform/encoding.h"

#include <gtest/gtest.h>

TEST(encoding, converts_chinese_both_ways)
{
    EXPECT_EQ(utf8ToGbk("一口价"), "\xD2\xBB\xBF\xDA\xBC\xDB");
    EXPECT_EQ(gbkToUtf8("\xD2\xBB\xBF\xDA\xBC\xDB"), "一口价");
    EXPECT_EQ(gbkToUtf8(utf8ToGbk("评价：很好 ok\r\n")), "评价：很好 ok\r\n");
}

TEST(encoding, unrepresentable_characters_become_question_marks)
{
    struct Case {
        std::string utf8, gbk;
    };
    const Case cases[] = {
        {"a😀b", "a?b"},             // outside GBK
        {"x\xFFy", "x?y"},          // not UTF-8
        {"\xE4\xB8", "?"},          // cut-off sequence at the end
        {"\xE4\xB8" "A", "?A"},     // cut-off sequence inside
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8ToGbk(c.utf8), c.gbk) << c.utf8;
}

TEST(encoding, invalid_gbk_becomes_question_marks_without_losing_what_follows)
{
    EXPECT_EQ(gbkToUtf8("a\xFF" "b"), "a?b");
    EXPECT_EQ(gbkToUtf8("\xD2"), "?");                       // lead byte at the end
    EXPECT_EQ(gbkToUtf8("\xD2\xBB\xD2"), "一?");
}

TEST(encoding, long_texts_convert_whole)
{
    std::string utf8;
    for (int i = 0; i < 5000; ++i)
        utf8 += "评价";
    const Text gbk = utf8ToGbk(utf8);
    EXPECT_EQ(gbk.size(), 20000u);
    EXPECT_EQ(gbkToUtf8(gbk), utf8);
}

TEST(encoding, a_reused_converter_starts_each_text_afresh)
{
    // A text cut off in the middle of a character must not leave anything
    // for the next text to inherit.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(utf8ToGbk("\xE4\xB8"), "?");
        EXPECT_EQ(utf8ToGbk("中"), "\xD6\xD0");
        EXPECT_EQ(gbkToUtf8("\xD2"), "?");
        EXPECT_EQ(gbkToUtf8("\xD6\xD0"), "中");
    }
}

TEST(encoding, a_source_literal_is_converted_once)
{
    const Text& first = "评价"_gbk;
    EXPECT_EQ(first, utf8ToGbk("评价"));
    EXPECT_EQ(&first, &"评价"_gbk);
    EXPECT_EQ("a\r\nb"_gbk, "a\r\nb");
}
