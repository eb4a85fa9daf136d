/*
 * Checks the text services that the page readers and requests are built on. Positions are
 * one-based byte positions, a failed search gives -1, and double-byte characters are kept whole
 * when searching and folding case. Most tests run a table of inputs and expected outputs, so a new
 * edge case is one more row.
 */
#include "text/text_services.h"

#include <gtest/gtest.h>

#include "test_support.h"

TEST(find_text, gives_one_based_positions_or_minus_one)
{
    struct Case {
        std::string text, sub;
        long long start;
        bool ignoreCase;
        long long expected;
    };
    // A start of -1 is treated as 1, and a start of 4 in a text of three bytes finds nothing. In
    // the trail-byte rows the answer is 3, because the "a" at position 2 belongs to the character
    // begun by 0xB0.
    const Case cases[] = {
        {"abcabc", "bc", 1, false, 2},  {"abcabc", "bc", 3, false, 5}, {"abcabc", "BC", 1, false, -1},
        {"abcabc", "BC", 1, true, 2},   {"abc", "x", 1, false, -1},    {"abc", "abcd", 1, false, -1},
        {"abc", "a", -1, false, 1},     {"abc", "c", 4, false, -1},    {"", "a", 1, false, -1},
        // The trail byte of a double-byte character is not a match start.
        {"\xB0" "a" "a", "a", 1, false, 3}, {"\xB0" "A" "a", "a", 1, true, 3},
        // Trail bytes are not case-folded: \xB0\x61 must not match \xB0\x41.
        {"\xB0\x41", "\xB0\x61", 1, true, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(findText(c.text, c.sub, c.start, c.ignoreCase), c.expected) << c.text << " / " << c.sub;
}

// A length past the end is cut short, but a start of 0 gives empty text; it is not raised to 1 as
// findText does with its start.
TEST(middle_text, clips_to_the_text)
{
    EXPECT_EQ(middleText("abcdef", 2, 3), "bcd");
    EXPECT_EQ(middleText("abcdef", 5, 10), "ef");
    EXPECT_EQ(middleText("abcdef", 0, 3), "");
    EXPECT_EQ(middleText("abcdef", 7, 1), "");
    EXPECT_EQ(middleText("abcdef", 1, -1), "");
}

// Without further arguments each match is removed. With start 3 the X at position 2 is left alone,
// yet the text ahead of the start is still part of the result.
TEST(replace_text, replaces_up_to_the_count_with_exact_case)
{
    EXPECT_EQ(replaceText("a</A>b</A>c", "</A>", "", 1, 1), "ab</A>c");
    EXPECT_EQ(replaceText("a</a>b</A>c", "</A>", "", 1, 1), "a</a>bc");
    EXPECT_EQ(replaceText("aXbXc", "X"), "abc");
    EXPECT_EQ(replaceText("aXbXc", "X", "--", 3), "aXb--c");
    EXPECT_EQ(replaceText("abc", "", "x"), "abc");
}

TEST(split_text, pieces_in_order)
{
    struct Case {
        std::string text;
        TextArray expected;
    };
    // Delimiters at the edges or side by side give empty pieces, but empty text gives no pieces,
    // not one empty piece.
    const Case cases[] = {
        {"", {}},
        {"abc", {"abc"}},
        {"a|b|c", {"a", "b", "c"}},
        {"a||b", {"a", "", "b"}},
        {"||", {"", "", ""}},
        {"|a|", {"", "a", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitText(c.text, "|"), c.expected) << c.text;
    EXPECT_EQ(splitText("a<TD>b<td>c", "<TD>"), (TextArray{"a", "b<td>c"}));
}

TEST(text_to_number, reads_the_leading_number)
{
    struct Case {
        std::string text;
        double expected;
    };
    // Reading stops at the first character that cannot go on the number, and exponents are not
    // understood, so "1e3" is 1. Text without a leading number gives 0.
    const Case cases[] = {{"10", 10}, {"012", 12}, {" 7", 7},  {"12abc", 12}, {"abc", 0}, {"", 0},
                          {"-3", -3}, {"+9", 9},   {"7.99999995", 7.99999995}, {"1e3", 1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(textToNumber(c.text), c.expected) << c.text;
}

TEST(number_to_text, writes_whole_numbers_as_plain_digits)
{
    EXPECT_EQ(numberToText(10), "10");
    EXPECT_EQ(numberToText(-1), "-1");
    EXPECT_EQ(numberToText(0), "0");
    EXPECT_EQ(numberToText(2.5), "2.5");
    EXPECT_EQ(integerToText(-123456), "-123456");
}

TEST(small_conversions, right_part_character_from_code_and_hex)
{
    EXPECT_EQ(rightText("abcdef", 2), "ef");
    EXPECT_EQ(rightText("ab", 5), "ab");
    EXPECT_EQ(rightText("ab", 0), "");
    EXPECT_EQ(charFromCode(43), "+");
    EXPECT_EQ(charFromCode(0xB0), "\xB0");
    EXPECT_EQ(byteToHex(0x0A), "0A");
    EXPECT_EQ(byteToHex(0xFF), "FF");
    // 0xB0 0x41 is one character, so its second byte stays although it is the code of "A"; the Z
    // behind it is folded.
    EXPECT_EQ(toLowerAscii("AbC\xB0\x41Z"), "abc\xB0\x41z"); // a trail byte is not folded
}

TEST(url_encode, form_encodes_every_byte_but_letters_and_digits)
{
    struct Case {
        std::string text, expected;
    };
    // A space becomes a plus sign, so a real plus must be written as %2B to stay distinct. Chinese
    // text is encoded from its GBK bytes, two escapes to a character.
    const Case cases[] = {
        {"Good", "Good"},
        {"a b", "a+b"},
        {"a&b=c", "a%26b%3Dc"},
        {"-_.~*", "%2D%5F%2E%7E%2A"},
        {"+%", "%2B%25"},
        {G("很好"), "%BA%DC%BA%C3"},
        {"", ""},
        {"\r\n", "%0D%0A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(urlEncode(c.text, '+'), c.expected) << c.text;
}
