#include "command_line_files.h"

#include <iostream>

#include "desktop_session/schedule_units.h"
#include "platform/encoding.h"
#include "platform/file_io.h"
#include "platform/profile_store.h"
#include "program/file_locations.h"
#include "rating/skip_list.h"
#include "text/text_services.h"

std::filesystem::path folderOf(QStandardPaths::StandardLocation location)
{
    return std::filesystem::path(QStandardPaths::writableLocation(location).toStdString());
}

std::filesystem::path settingsFileOf(const CommandLine& options)
{
    return settingsFileFor(options.settingsFile, programDirectory(), folderOf(QStandardPaths::AppConfigLocation));
}

AccountFiles defaultAccountFiles()
{
    const std::filesystem::path data = folderOf(QStandardPaths::AppDataLocation);
    return {std::string(kDefaultAccountName), data,
            settingsFileFor(std::nullopt, programDirectory(), folderOf(QStandardPaths::AppConfigLocation)),
            data / "browser", data / "history.csv"};
}

std::filesystem::path historyFileOf(const CommandLine& options)
{
    return options.historyFile ? std::filesystem::path(*options.historyFile) : defaultAccountFiles().historyFile;
}

QString browserDataOf(const CommandLine& options)
{
    return options.browserData ? QString::fromStdString(*options.browserData)
                               : QString::fromStdString(defaultAccountFiles().browserData.string());
}

void makeFolderFor(const std::filesystem::path& file, QStandardPaths::StandardLocation location)
{
    if (file.parent_path() != folderOf(location))
        return;
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
}

std::optional<std::set<Text>> skippedCounterpartsOf(const CommandLine& options)
{
    if (!options.skipFile)
        return asSkipSet(readSkipList(ProfileStore(settingsFileOf(options))));
    const auto bytes = readFileBytes(*options.skipFile);
    if (!bytes) {
        std::cerr << "bulkrate: --skip：读不出 " << *options.skipFile << "\n";
        return std::nullopt;
    }
    const SkipListLines lines = skipListFromUtf8(*bytes);
    for (const Text& refused : lines.refused)
        std::cerr << "bulkrate: --skip：" << gbkToUtf8(refused) << "\n";
    if (!lines.refused.empty())
        return std::nullopt;
    return asSkipSet(lines.numbers);
}

std::optional<std::string> useAccountFiles(CommandLine& options)
{
    if (!options.account)
        return std::nullopt;
    const std::filesystem::path data = folderOf(QStandardPaths::AppDataLocation);
    const std::optional<AccountFiles> account = findAccount(*options.account, data, defaultAccountFiles());
    if (!account) {
        std::string known;
        for (const AccountFiles& each : allAccounts(data, defaultAccountFiles()))
            known += (known.empty() ? "" : "、") + each.name;
        return "没有名为“" + escapedForTerminal(*options.account) + "”的账号；现有账号：" + known +
               "（bulkrate --add-account 名称 可以添加）";
    }
    if (account->name == kDefaultAccountName)
        return std::nullopt;
    if (!options.settingsFile)
        options.settingsFile = account->settingsFile.string();
    if (!options.browserData)
        options.browserData = account->browserData.string();
    if (!options.historyFile)
        options.historyFile = account->historyFile.string();
    if (!options.dumpFile)
        options.dumpFile = (account->folder / kPageDumpFileName).string();
    return std::nullopt;
}
