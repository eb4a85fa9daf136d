#include "program/command_line.h"

#include <gtest/gtest.h>

#include "test_support.h"

TEST(command_line, inspect_with_every_option)
{
    // Mixes the two spellings of an option with a value, as a separate argument and after "=".
    // Each element is one argument, so the space inside the --text value belongs to the text.
    const auto result = parseCommandLine({"--inspect", "page.txt", "--buyer", "--qq", "10001", "--text=很好 谢谢",
                                          "--account-base", "http://a.test", "--shop-base=http://s.test",
                                          "--chat-base", "http://c.test"});
    ASSERT_EQ(result.error, "");
    const CommandLine& o = result.options;
    EXPECT_EQ(o.inspectFile, "page.txt");
    EXPECT_TRUE(o.buyer);
    EXPECT_EQ(o.qq, "10001");
    // The argument is UTF-8 while ratingText holds GBK, so the expected text is converted as well.
    EXPECT_EQ(o.ratingText, G("很好 谢谢"));
    EXPECT_EQ(o.sites.accountBase, "http://a.test");
    EXPECT_EQ(o.sites.shopBase, "http://s.test");
    EXPECT_EQ(o.sites.chatBase, "http://c.test");
}

TEST(command_line, errors)
{
    // Each list breaks one rule: a missing value, a value given to a switch, an unknown name, or
    // options that do not go together. For example "--timeout 5" has a number inside the range;
    // what it lacks is --headless. "--qq --buyer" must not take the next option as the number.
    const std::vector<std::vector<std::string>> bad = {
        {"--inspect"},
        {"--inspect", "f", "--qq"},
        {"--inspect", "f", "--bogus"},
        {"--inspect", "f", "--buyer=yes"},
        {"stray"},
        {"--inspect", "f", "--demo"},
        {"--timeout", "5"},
        {"--headless", "--timeout", "0"},
        {"--headless", "--interval", "9s"},
        // The QQ number goes into every request: digits only.
        {"--headless", "--qq", "10001#"},
        {"--headless", "--qq", "abc&level0=1"},
        {"--headless", "--qq", "--buyer"},
        {"--headless", "--qq", ""},
        {"--inspect", "f", "--qq", "1 0"},
        {"--dump"},
        {"--inspect", "f", "--dump", "d.txt"}, // a dry run reads no list, so it keeps none
        {"--headless", "--texts"},
        {"--texts", "t.txt"}, // the window edits its list with its own dialog
    };
    // Any message will do here, so rewording one does not break this test; the printed list tells
    // which line was wrongly accepted.
    for (const auto& arguments : bad)
        EXPECT_NE(parseCommandLine(arguments).error, "") << ::testing::PrintToString(arguments);
    EXPECT_EQ(parseCommandLine({"--help"}).error, "");
}

TEST(command_line, headless_run_options)
{
    // --demo is accepted beside --headless, though the list of errors above refuses it beside
    // --inspect.
    const auto result = parseCommandLine({"--demo", "--headless", "--qq", "10001", "--interval", "8", "--timeout=90",
                                          "--settings", "/tmp/s.ini", "--browser-data", "/tmp/b", "--history",
                                          "/tmp/h.csv", "--dump", "/tmp/d.txt", "--texts", "/tmp/t.txt"});
    ASSERT_EQ(result.error, "");
    const CommandLine& o = result.options;
    EXPECT_TRUE(o.demo);
    EXPECT_TRUE(o.headless);
    // Whether an option was given is kept apart from its value. --texts is on this line and --text
    // is not, so textGiven has to stay false.
    EXPECT_TRUE(o.qqGiven);
    EXPECT_FALSE(o.textGiven);
    EXPECT_EQ(o.interval, "8");
    EXPECT_EQ(o.timeoutSeconds, 90.0);
    EXPECT_EQ(o.settingsFile, "/tmp/s.ini");
    EXPECT_EQ(o.browserData, "/tmp/b");
    EXPECT_EQ(o.historyFile, "/tmp/h.csv");
    EXPECT_EQ(o.dumpFile, "/tmp/d.txt");
    EXPECT_EQ(o.textsFile, "/tmp/t.txt");
    EXPECT_EQ(parseCommandLine({}).error, ""); // the window
}

TEST(command_line, numbers_out_of_range_are_refused_with_the_range_and_never_cut_or_wrapped)
{
    struct Case {
        std::string option;
        std::string value;
        std::string error; // "" when accepted
    };
    const std::string timeoutRange = "--timeout 要填写1到1000000之间的整数（秒）";
    const std::string intervalRange = "--interval 要填写8到86400之间的整数（秒）";
    const Case cases[] = {
        {"--timeout", "1", ""},
        {"--timeout", "1000000", ""},
        {"--timeout", "0001000000", ""},
        {"--timeout", "1000001", timeoutRange},
        {"--timeout", "3000000", timeoutRange},
        {"--timeout", "1234567890", timeoutRange},
        {"--timeout", "99999999999999999999999", timeoutRange},
        {"--timeout", "0", timeoutRange},
        {"--timeout", "-5", timeoutRange},
        {"--interval", "8", ""},
        {"--interval", "86400", ""},
        {"--interval", "7", intervalRange},
        {"--interval", "86401", intervalRange},
        {"--interval", "2147483648", intervalRange},
        {"--interval", "4294967296", intervalRange},
        {"--interval", "99999999999", intervalRange},
        {"--interval", "0012", ""},
        {"--interval", "8.5", intervalRange},
        {"--interval", "7.99999995", intervalRange},
    };
    for (const Case& c : cases) {
        const auto result = parseCommandLine({"--headless", c.option, c.value});
        EXPECT_EQ(result.error, c.error) << c.option << " " << c.value;
        if (!c.error.empty())
            continue;
        if (c.option == "--timeout")
            EXPECT_EQ(result.options.timeoutSeconds, std::stod(c.value)) << c.value;
        else
            EXPECT_EQ(result.options.interval, c.value);
    }
}

TEST(command_line, a_rating_text_that_cannot_be_sent_is_refused_by_name_before_anything_runs)
{
    const struct {
        std::string text;
        const char* named; // nullptr: taken
    } cases[] = {
        {"宝贝很好，谢谢！", nullptr},
        {"很好😀", "😀（U+1F600）"},
        {"a\x1b[31mb", "U+001B"},
        {"a\bb", "U+0008"},
        {std::string(223, 'a'), "223"},
    };
    for (const auto& c : cases) {
        const CommandLineResult parsed = parseCommandLine({"--headless", "--text", c.text});
        if (c.named == nullptr) {
            EXPECT_EQ(parsed.error, "") << c.text;
            EXPECT_EQ(parsed.options.ratingText, utf8ToGbk(c.text));
        } else {
            EXPECT_NE(parsed.error.find("--text"), std::string::npos) << parsed.error;
            EXPECT_NE(parsed.error.find(c.named), std::string::npos) << parsed.error;
        }
    }
}

TEST(command_line, the_help_lists_every_option_and_every_exit_status)
{
    const std::string help = usageText();
    for (const char* option : {"--demo", "--headless", "--interval", "--timeout", "--qq", "--text ", "--texts",
                               "--buyer", "--settings", "--browser-data", "--history", "--dump", "--verbose",
                               "--inspect", "--account-base", "--shop-base", "--chat-base", "--help", "--version",
                               "--account ", "--add-account", "--accounts"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    for (const char* status : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  3 ", "\n  4 ", "\n  5 ", "\n  6 ", "\n  7 ", "\n  70 ",
                               "SIGHUP", "SIGQUIT", "SIGINT", "SIGTERM"})
        EXPECT_NE(help.find(status), std::string::npos) << status;
    EXPECT_TRUE(parseCommandLine({"--version"}).options.version);
    EXPECT_EQ(versionText().rfind("bulkrate ", 0), 0u);
    const std::string told = usageErrorLine(parseCommandLine({"--frobnicate"}).error);
    EXPECT_EQ(told, "bulkrate: 没有这个选项：--frobnicate（bulkrate --help 列出所有选项）\n");
}
