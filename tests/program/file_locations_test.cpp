// Where the settings file and the page dump are looked for.

#include <gtest/gtest.h>

#include "program/file_locations.h"
#include "platform/file_io.h"
#include "test_support.h"

TEST(file_locations, the_settings_file_is_the_option_then_the_one_beside_the_program_then_the_config_folder)
{
    TemporaryFolder folder;
    const auto program = folder / "bin";
    const auto config = folder / "config";
    const auto given = (folder / "given.ini").string();
    std::filesystem::create_directories(program);
    const struct {
        const char* name;
        bool besideExists;
        std::optional<std::string> option;
        std::filesystem::path expected;
    } cases[] = {
        {"nothing beside the program", false, std::nullopt, config / "sys.ini"},
        {"a sys.ini beside the program", true, std::nullopt, program / "sys.ini"},
        {"--settings over the config folder", false, given, given},
        {"--settings over the file beside the program", true, given, given},
    };
    for (const auto& c : cases) {
        // The rows share one folder, so a sys.ini left by an earlier row would change the answer
        // for this one. Removing a missing file is no error.
        std::filesystem::remove(program / "sys.ini");
        if (c.besideExists) {
            ASSERT_TRUE(replaceFileBytes(program / "sys.ini", "[x]\r\n"));
        }
        EXPECT_EQ(settingsFileFor(c.option, program, config), c.expected) << c.name;
    }
}
