#pragma once
// Accounts: each one a folder of its own under the user's data folder,
// holding its settings (with its lists of texts and of counterparts never
// rated), its browser data (its login), its rating history and the run
// journal beside it. The account a user already had is the default account,
// whose files stay where they always were.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

// What the default account is called where accounts are listed.
inline constexpr std::string_view kDefaultAccountName = "默认";
inline constexpr std::size_t kLongestAccountName = 32; // characters

struct AccountFiles {
    std::string name; // UTF-8; kDefaultAccountName for the default account
    std::filesystem::path folder;
    std::filesystem::path settingsFile;
    std::filesystem::path browserData;
    std::filesystem::path historyFile;
};

// Why a name (UTF-8, as typed) cannot name an account; nothing when it can.
std::optional<std::string> accountNameProblem(std::string_view name);

// Where the accounts' folders are: `dataFolder`/accounts.
std::filesystem::path accountsFolder(const std::filesystem::path& dataFolder);

// The account's files; nothing for a name no account has. `defaultFiles` are
// the default account's (its settings file may lie beside the program).
std::optional<AccountFiles> findAccount(std::string_view name, const std::filesystem::path& dataFolder,
                                        const AccountFiles& defaultFiles);
// Every account, the default first, then by name.
std::vector<AccountFiles> allAccounts(const std::filesystem::path& dataFolder, const AccountFiles& defaultFiles);

// Makes the account's folder; why not when the name is refused or taken or
// the folder cannot be made.
tl::expected<AccountFiles, std::string> addAccount(std::string_view name, const std::filesystem::path& dataFolder);
// Gives an account (never the default one) another name, its folder and
// all in it with it; why not when either name is refused, the new one is
// taken or the folder cannot be moved.
tl::expected<AccountFiles, std::string> renameAccount(std::string_view name, std::string_view newName,
                                                      const std::filesystem::path& dataFolder);
// Deletes an account's folder and all in it: its settings, login, history
// and journal. Never the default account's files.
tl::expected<void, std::string> removeAccount(std::string_view name, const std::filesystem::path& dataFolder);
