/*
 * Chooses the paths of the settings file and the page dump: a path from the command line wins,
 * otherwise a fixed file name is joined to a folder the caller supplies.
 */
#include "file_locations.h"

std::filesystem::path settingsFileFor(const std::optional<std::string>& given,
                                      const std::filesystem::path& programFolder,
                                      const std::filesystem::path& configFolder)
{
    if (given)
        return *given;
    // The error_code overload keeps exists() from throwing; a folder that cannot be examined
    // counts as holding no file.
    std::error_code unreadable;
    if (const auto beside = programFolder / kSettingsFileName; std::filesystem::exists(beside, unreadable))
        return beside;
    return configFolder / kSettingsFileName;
}

std::filesystem::path pageDumpFileFor(const std::optional<std::string>& given, const std::filesystem::path& dataFolder)
{
    return given ? std::filesystem::path(*given) : dataFolder / kPageDumpFileName;
}
