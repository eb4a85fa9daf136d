/*
 * Checks that parseCommandLine fills in the options from both ways of writing them, and that it
 * reports bad arguments through the error text, which is empty on success.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include "test_support.h"

TEST(command_line, inspect_with_every_option)
{
    // Mixes "--qq 10001" with "--text=...", since a value may follow as the next argument or after
    // "=".
    const auto result = parseCommandLine({"--inspect", "page.txt", "--buyer", "--qq", "10001", "--text=很好 谢谢",
                                          "--account-base", "http://a.test", "--shop-base=http://s.test",
                                          "--chat-base", "http://c.test"});
    ASSERT_EQ(result.error, "");
    const CommandLine& o = result.options;
    EXPECT_EQ(o.inspectFile, "page.txt");
    EXPECT_TRUE(o.buyer);
    EXPECT_EQ(o.qq, "10001");
    EXPECT_EQ(o.ratingText, G("很好 谢谢"));
    EXPECT_EQ(o.sites.accountBase, "http://a.test");
    EXPECT_EQ(o.sites.shopBase, "http://s.test");
    EXPECT_EQ(o.sites.chatBase, "http://c.test");
}

TEST(command_line, errors)
{
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--inspect"},
        {"--inspect", "f", "--qq"},
        {"--inspect", "f", "--bogus"},
        {"--inspect", "f", "--buyer=yes"},
        {"stray"},
    };
    for (const auto& arguments : bad)
        EXPECT_NE(parseCommandLine(arguments).error, "") << ::testing::PrintToString(arguments);
    // Help needs no --inspect beside it, although an empty command line is an error.
    EXPECT_EQ(parseCommandLine({"--help"}).error, "");
}
