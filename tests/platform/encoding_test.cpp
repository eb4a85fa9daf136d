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

// UTF-16 goes through a table made from the UTF-8 converter: every character
// of the basic plane must come out as the converter makes it. The UTF-8 is
// made here, not by the code under test.
TEST(encoding, utf16_converts_every_character_as_utf8_does)
{
    auto utf8Of = [](char32_t c) {
        std::string out;
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
        return out;
    };
    int mismatches = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const std::u16string one(1, static_cast<char16_t>(c));
        if (utf16ToGbk(one) != utf8ToGbk(utf8Of(c)) && ++mismatches <= 5)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c);
    }
    EXPECT_EQ(mismatches, 0);

    const struct {
        std::u16string utf16;
        Text gbk;
    } cases[] = {
        {u"a\U0001F600b", "a?b"},                      // a pair: one character outside GBK
        {std::u16string{u'a', char16_t(0xD800), u'b'}, "a?b"}, // lone halves
        {std::u16string{char16_t(0xDC00)}, "?"},
        {std::u16string{char16_t(0xD83D)}, "?"},        // a first half at the end
        {u"评价 ok", utf8ToGbk("评价 ok")},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf16ToGbk(c.utf16), c.gbk);
}
