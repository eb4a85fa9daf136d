#pragma once
// Where the program keeps its files on a Linux desktop: settings in the
// user's config folder, the page dump beside the history in the user's data
// folder. A sys.ini beside the program is still read first, for portable use
// and so that settings kept there before stay in use.

#include <filesystem>
#include <optional>
#include <string>

inline constexpr const char* kSettingsFileName = "sys.ini";
inline constexpr const char* kPageDumpFileName = "infomation.txt";

// `given` (--settings) when there is one; else sys.ini beside the program
// when it exists; else sys.ini in `configFolder`.
std::filesystem::path settingsFileFor(const std::optional<std::string>& given,
                                      const std::filesystem::path& programFolder,
                                      const std::filesystem::path& configFolder);

// `given` (--dump) when there is one; else infomation.txt in `dataFolder`.
std::filesystem::path pageDumpFileFor(const std::optional<std::string>& given, const std::filesystem::path& dataFolder);
