/*
 * Checks how one entry is read from, and put into, the text of a settings file. Both functions
 * work on strings and touch no disk: the writer returns the whole new text, which can be handed to
 * the next call. Sections and keys are found without regard to letter case, and bytes that do not
 * belong to the entry must come back unchanged.
 */
#include "platform/profile_file.h"

#include <gtest/gtest.h>

#include "test_support.h"

TEST(profile_file, reads_values_regardless_of_name_case)
{
    // Blanks around the key and the value are dropped, and so is a pair of quotes around the
    // value.
    const std::string file = "; comment\r\n[Other]\r\nKey=other\r\n[Main]\r\n  Key = value one \r\nquoted=\"a b\"\r\n";
    EXPECT_EQ(readProfileValue(file, "main", "KEY"), "value one");
    EXPECT_EQ(readProfileValue(file, "Other", "key"), "other");
    EXPECT_EQ(readProfileValue(file, "Main", "quoted"), "a b");
    // A missing key, section or file all give the empty text, so a caller can't tell them from an
    // empty value.
    EXPECT_EQ(readProfileValue(file, "Main", "missing"), "");
    EXPECT_EQ(readProfileValue(file, "Missing", "Key"), "");
    EXPECT_EQ(readProfileValue("", "Main", "Key"), "");
}

TEST(profile_file, reads_gbk_names_and_values)
{
    const Text file = G("[设置]\r\n评价内容=很好\r\n时间间隔=15\n评价QQ=10001");
    EXPECT_EQ(readProfileValue(file, G("设置"), G("评价内容")), G("很好"));
    EXPECT_EQ(readProfileValue(file, G("设置"), G("时间间隔")), "15");
    // Letter case is ignored for Latin letters inside a Chinese name too. The entry also follows a
    // bare LF and ends without a line break.
    EXPECT_EQ(readProfileValue(file, G("设置"), G("评价qq")), "10001");
}

TEST(profile_file, writes_keep_everything_else_in_place)
{
    struct Case {
        const char* what;
        std::string before, section, key, value, after;
    };
    // A replaced line takes the key as the caller spells it, so "K=old" becomes "k=new", and keeps
    // its own line break, even a bare LF. Added lines end in CRLF. A new key goes before the blank
    // line that closes its section, not after it. Line breaks inside a value are dropped, which
    // keeps the value on one line: "a", "[X]" and "b=c" join into "a[X]b=c".
    const Case cases[] = {
        {"new file", "", "S", "k", "v", "[S]\r\nk=v\r\n"},
        {"replace in place, other lines untouched",
         "; note\r\n[S]\r\na=1\r\nK=old\r\nb=2\r\n[T]\r\nk=t\r\n", "s", "k", "new",
         "; note\r\n[S]\r\na=1\r\nk=new\r\nb=2\r\n[T]\r\nk=t\r\n"},
        {"new key after the section's last entry", "[S]\r\na=1\r\n\r\n[T]\r\nx=2\r\n", "S", "b", "3",
         "[S]\r\na=1\r\nb=3\r\n\r\n[T]\r\nx=2\r\n"},
        {"new section at the end, missing final break", "[T]\r\nx=2", "S", "k", "v", "[T]\r\nx=2\r\n[S]\r\nk=v\r\n"},
        {"empty section gets its first key", "[S]\r\n[T]\r\n", "S", "k", "v", "[S]\r\nk=v\r\n[T]\r\n"},
        {"a header ending in a lone CR", "[S]\r", "S", "k", "v", "[S]\r\r\nk=v\r\n"},
        {"lf-only file keeps its lines", "[S]\nk=1\nz=2\n", "S", "k", "9", "[S]\nk=9\nz=2\n"},
        {"line breaks in a value cannot forge entries", "", "S", "k", "a\r\n[X]\r\nb=c", "[S]\r\nk=a[X]b=c\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writeProfileValue(c.before, c.section, c.key, c.value), c.after) << c.what;
}

TEST(profile_file, written_values_read_back)
{
    Text file;
    file = writeProfileValue(file, G("设置"), G("评价内容"), G("很好谢谢"));
    file = writeProfileValue(file, G("站点"), "accountBase", "http://a.example");
    // Goes back to the first section after another was added behind it, so the entry has to be put
    // in the middle of the text.
    file = writeProfileValue(file, G("设置"), G("时间间隔"), "12");
    EXPECT_EQ(readProfileValue(file, G("设置"), G("评价内容")), G("很好谢谢"));
    EXPECT_EQ(readProfileValue(file, G("设置"), G("时间间隔")), "12");
    EXPECT_EQ(readProfileValue(file, G("站点"), "ACCOUNTBASE"), "http://a.example");
}

TEST(profile_file, a_section_name_whose_character_ends_in_a_bracket_byte_is_read_whole)
{
    // "註" is D4 5D in GBK: its second byte is "]".
    const Text file = G("[註册]\r\nk=1\r\n[註]\r\nk=2\r\n");
    // Makes sure that the example really holds the awkward byte; without it the checks below would
    // prove nothing.
    ASSERT_EQ(G("註")[1], ']');
    EXPECT_EQ(readProfileValue(file, G("註册"), "k"), "1");
    EXPECT_EQ(readProfileValue(file, G("註"), "k"), "2");
    // The writer has to find the same header as the reader: a name cut at the first "]" byte would
    // make both sections look alike.
    EXPECT_EQ(writeProfileValue(file, G("註册"), "k", "9"), G("[註册]\r\nk=9\r\n[註]\r\nk=2\r\n"));
}
