/*
 * Runs messages through shownMessage and compares what a person would read: a capital U+ name of a
 * visible character that GBK lacks gets the character put before it and the name kept in brackets,
 * while the other texts come back unchanged. Each table row carries its own label for the failure
 * text.
 */
#include "platform_qt/shown_message.h"

#include <QString>
#include <gtest/gtest.h>

#include "platform/encoding.h"

TEST(shown_message, a_character_named_by_its_code_point_is_shown_beside_it_where_a_person_can_see_it)
{
    // Rows with equal message and shown guard against matching too much: U+1F6 has three digits,
    // U+1F6000A seven.
    const struct {
        const char* name;
        const char* message; // UTF-8 here, GBK when shown
        const char* shown;
    } cases[] = {
        {"an emoji", "有网站不能接受的字符（如表情符号）：U+1F600。请删去",
         "有网站不能接受的字符（如表情符号）：😀（U+1F600）。请删去"},
        {"each of a list", "字符：U+1F600、U+1F44D等", "字符：😀（U+1F600）、👍（U+1F44D）等"},
        {"a character of the basic plane GBK lacks", "字符：U+2603", "字符：☃（U+2603）"},
        {"a control character stays a name", "有控制字符：U+001B、U+007F、U+0085", "有控制字符：U+001B、U+007F、U+0085"},
        {"an invisible one too", "字符：U+FEFF、U+200D、U+FE0F、U+E000", "字符：U+FEFF、U+200D、U+FE0F、U+E000"},
        {"a lone half of a pair and what lies past the last code point", "字符：U+D83D、U+110000",
         "字符：U+D83D、U+110000"},
        {"a character GBK holds is no name of the program's", "U+4E2D", "U+4E2D"},
        {"lower case, too few or too many digits are not names", "u+1F600 U+1F6 U+1F6000A", "u+1F600 U+1F6 U+1F6000A"},
        {"a name at the very end", "U+1F600", "😀（U+1F600）"},
        {"no name", "评价内容是空的", "评价内容是空的"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shownMessage(gbk(c.message)), QString::fromUtf8(c.shown)) << c.name;
}
