/*
 * Checks the byte-level text helpers: joining, comparing, cutting between markers, squeezing and
 * truncating. The expected values pin the odd corners as well, such as text ending at a NUL,
 * markers found in one case but removed in another, and GBK characters whose second byte looks
 * like a letter. Callers depend on these results byte for byte.
 */
#include "text/text_helpers.h"

#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>

#include "test_support.h"

using namespace std::string_literals;

TEST(concat_text, joins_in_order_and_treats_missing_as_empty)
{
    EXPECT_EQ(concatText("", ""), "");
    EXPECT_EQ(concatText("a", "", "b"), "ab");
    EXPECT_EQ(concatText("a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n"), "abcdefghijklmn");
}

// The s suffix keeps the bytes behind the NUL in the literal, so it is concatText that drops "cd"
// and not the compiler's conversion.
TEST(concat_text, stops_each_part_at_its_first_nul)
{
    EXPECT_EQ(concatText("ab\0cd"s, "e"), "abe");
}

TEST(compare_text, orders_bytes_as_unsigned)
{
    struct Case {
        std::string left, right;
        int expected;
    };
    // 0xB0 must sort after "z", which a comparison of signed chars would get wrong. "a\0x" equals
    // "a" because the comparison ends at the NUL.
    const Case cases[] = {
        {"", "", 0},  {"a", "", 1},     {"", "a", -1}, {"A", "a", -1},
        {"ab", "a", 1}, {"\xB0", "z", 1}, {"a", "a", 0}, {"a\0x"s, "a", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(compareText(c.left, c.right), c.expected) << c.left << " vs " << c.right;
}

TEST(text_between, modes_keep_the_markers_they_name)
{
    struct Case {
        std::string text, left, right;
        int mode;
        std::string expected;
    };
    // In the last case the left marker is found at 1 and the right one at 2, inside it. The piece
    // is then just "a", which holds no whole left marker to remove.
    const Case cases[] = {
        {"x<B>id</B>y", "<B>", "</B>", 0, "id"},
        {"x<B>id</B>y", "<B>", "</B>", 1, "<B>id</B>"},
        {"x<B>id</B>y", "<B>", "</B>", 2, "<B>id"},
        {"x<B>id</B>y", "<B>", "</B>", 3, "id</B>"},
        {"x<B>id</B>y", "<B>", "</B>", 4, "id"},
        {"<B></B>", "<B>", "</B>", 0, ""},
        {"<B></B>", "<B>", "</B>", 1, "<B></B>"},
        {"<B></B>", "<B>", "</B>", 2, "<B>"},
        {"<B></B>", "<B>", "</B>", 3, "</B>"},
        // The right marker before the left one is never seen.
        {"E]x[A1]", "[", "]", 0, "A1"},
        // A right marker overlapping the left one is seen.
        {"abcd", "abc", "bc", 0, "a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textBetween(c.text, c.left, c.right, false, c.mode), c.expected)
            << c.text << " mode " << c.mode;
}

// The search ignores case by default, but the removal is exact. In the second check the piece is
// "<b>a<B>c", so the later "<B>" goes and the "<b>" that was found stays.
TEST(text_between, finds_markers_in_any_case_but_removes_only_the_exact_one)
{
    EXPECT_EQ(textBetween("x<b>id</B>y", "<B>", "</B>"), "<b>id");
    // The exact-case marker further inside the piece is what gets removed.
    EXPECT_EQ(textBetween("x<b>a<B>c</B>", "<B>", "</B>"), "<b>ac");
    EXPECT_EQ(textBetween("x<b>id</B>y", "<B>", "</B>", true), "");
}

TEST(text_between, absent_markers_give_empty_text)
{
    EXPECT_EQ(textBetween("no markers here", "<B>", "</B>"), "");
    EXPECT_EQ(textBetween("<B>open only", "<B>", "</B>"), "");
    EXPECT_EQ(textBetween("close only</B>", "<B>", "</B>"), "");
    EXPECT_EQ(textBetween("</B> before <B>", "<B>", "</B>"), "");
    EXPECT_EQ(textBetween("", "<B>", "</B>"), "");
}

// The first "a=" begins on the trail byte of the character 0xB0 0x61 and must be passed over,
// which makes the answer 2 and not 1. The last check also shows that an empty left marker matches
// at the start of the text.
TEST(text_between, never_matches_inside_a_double_byte_character)
{
    // 0xB0 0x61 is one character whose trail byte is "a".
    const std::string text = "\xB0" "a=1;a=2;";
    EXPECT_EQ(textBetween(text, "a=", ";"), "2");
    // Chinese markers are matched byte for byte.
    EXPECT_EQ(textBetween(G("标题一口价"), "", G("一口价")), G("标题"));
}

TEST(squeeze_text, drops_line_breaks_tabs_and_spaces_only)
{
    struct Case {
        std::string text, expected;
    };
    const Case cases[] = {
        {" 1 2\r\n\t", "12"},
        {"a\rb\nc", "abc"},
        {"", ""},
        {G("很好 谢谢\r\n下次再来"), G("很好谢谢下次再来")},
        {G("全　角"), G("全　角")}, // the full-width space stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(squeezeText(c.text), c.expected);
}

// The rounding mode is state of the whole thread. The loop checks that truncateToInteger leaves it
// as it was set, and the mode is put back to nearest at the end so that later tests are not
// affected.
TEST(truncate_to_integer, rounds_toward_zero_in_every_rounding_mode)
{
    const int modes[] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
    for (const int mode : modes) {
        std::fesetround(mode);
        EXPECT_EQ(truncateToInteger(7.9), 7);
        EXPECT_EQ(truncateToInteger(-7.9), -7);
        EXPECT_EQ(truncateToInteger(2.999), 2);
        EXPECT_EQ(truncateToInteger(-0.5), 0);
        EXPECT_EQ(std::fegetround(), mode);
    }
    std::fesetround(FE_TONEAREST);
}

// Converting a double that does not fit into an integer is undefined in C++, so such values must
// be caught before the conversion: the nearest limit for large ones and 0 for NaN.
TEST(truncate_to_integer, saturates_instead_of_overflowing)
{
    EXPECT_EQ(truncateToInteger(1e300), INT64_MAX);
    EXPECT_EQ(truncateToInteger(-1e300), INT64_MIN);
    EXPECT_EQ(truncateToInteger(std::nan("")), 0);
}
