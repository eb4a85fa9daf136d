/*
 * Maps account names to folders below the accounts folder, and lists, creates, renames and deletes
 * those folders. The folders themselves are the record of which accounts exist: nothing is cached,
 * and each operation asks the disk again. A name has to pass accountNameProblem before the disk is
 * touched with it. The default account has no folder here; its files are handed in by the caller,
 * and its reserved name cannot be added, renamed or removed.
 */
#include "accounts.h"

#include <algorithm>

#include "platform/encoding.h"

namespace {

// Only puts paths together and looks at nothing on disk, so the files named may not exist yet. The
// values stand in the order of the fields of AccountFiles.
AccountFiles filesIn(std::string name, const std::filesystem::path& folder)
{
    return {std::move(name), folder, folder / "sys.ini", folder / "browser", folder / "history.csv"};
}

// Characters, not bytes: a Chinese name of 32 characters is 96 bytes.
std::size_t characterCount(std::string_view utf8)
{
    // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "默认" has 6 bytes, of
    // which 2 are counted.
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

} // namespace

// The order of the tests matters: front() and back() need a name that is not empty, and the
// character count is right only for valid UTF-8.
std::optional<std::string> accountNameProblem(std::string_view name)
{
    if (name.empty())
        return "账号名称是空的";
    if (!isValidUtf8(name))
        return "账号名称不是UTF-8文字";
    if (name == kDefaultAccountName)
        return "“默认”是原有账号的名称";
    if (characterCount(name) > kLongestAccountName)
        return "账号名称太长（最多" + std::to_string(kLongestAccountName) + "个字）";
    // Refusing a leading dot rules out "." and "..". Together with the refusal of slashes below,
    // this keeps a name to a single folder directly under the accounts folder.
    if (name.front() == '.' || name.front() == '-' || name.front() == ' ' || name.back() == ' ')
        return "账号名称不能以“.”、“-”或空格开头，也不能以空格结尾";
    for (const char c : name) {
        // Where char is signed, the bytes of a Chinese character are negative and would pass for
        // control characters without this cast.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F)
            return "账号名称里有控制字符";
        if (c == '/' || c == '\\')
            return "账号名称里不能有“/”或“\\”";
    }
    // C1 control characters (U+0080 to U+009F) drive some terminals too.
    if (replaceControlCharacters(std::string(name)) != name)
        return "账号名称里有控制字符";
    return std::nullopt;
}

std::filesystem::path accountsFolder(const std::filesystem::path& dataFolder) { return dataFolder / "accounts"; }

std::optional<AccountFiles> findAccount(std::string_view name, const std::filesystem::path& dataFolder,
                                        const AccountFiles& defaultFiles)
{
    // Must come before the name test, which refuses the default account's name.
    if (name == kDefaultAccountName)
        return defaultFiles;
    if (accountNameProblem(name))
        return std::nullopt;
    const std::filesystem::path folder = accountsFolder(dataFolder) / std::filesystem::path(std::string(name));
    std::error_code error;
    // A folder that cannot be examined counts as no account; the error is not passed on.
    if (!std::filesystem::is_directory(folder, error))
        return std::nullopt;
    return filesIn(std::string(name), folder);
}

std::vector<AccountFiles> allAccounts(const std::filesystem::path& dataFolder, const AccountFiles& defaultFiles)
{
    std::vector<AccountFiles> accounts;
    std::error_code error;
    // When the accounts folder is missing, the iterator starts at its end and only the default
    // account is listed.
    for (const auto& entry : std::filesystem::directory_iterator(accountsFolder(dataFolder), error)) {
        const std::string name = entry.path().filename().string();
        // Folders whose names break the rules are left out, since findAccount would not find them
        // either.
        if (entry.is_directory(error) && !accountNameProblem(name))
            accounts.push_back(filesIn(name, entry.path()));
    }
    // Sorts by the bytes of the names. The default account goes in afterwards, so that sorting
    // cannot move it from the front.
    std::sort(accounts.begin(), accounts.end(), [](const AccountFiles& a, const AccountFiles& b) { return a.name < b.name; });
    accounts.insert(accounts.begin(), defaultFiles);
    return accounts;
}

tl::expected<AccountFiles, std::string> addAccount(std::string_view name, const std::filesystem::path& dataFolder)
{
    if (const std::optional<std::string> problem = accountNameProblem(name))
        return tl::unexpected(*problem);
    const std::filesystem::path folder = accountsFolder(dataFolder) / std::filesystem::path(std::string(name));
    std::error_code error;
    // A failure here needs no test of its own: without the parent folder, create_directory fails
    // too and reports why.
    std::filesystem::create_directories(accountsFolder(dataFolder), error);
    // Made here and now, or the name is taken: two accounts never share a folder.
    if (!std::filesystem::create_directory(folder, error))
        return tl::unexpected(error ? "账号的文件夹无法建立：" + folder.string() + "（" + error.message() + "）"
                                    : "已经有名为“" + std::string(name) + "”的账号");
    return filesIn(std::string(name), folder);
}

tl::expected<AccountFiles, std::string> renameAccount(std::string_view name, std::string_view newName,
                                                      const std::filesystem::path& dataFolder)
{
    if (name == kDefaultAccountName)
        return tl::unexpected(std::string("“默认”账号不能改名"));
    if (accountNameProblem(name))
        return tl::unexpected("没有名为“" + std::string(name) + "”的账号");
    if (const std::optional<std::string> problem = accountNameProblem(newName))
        return tl::unexpected(*problem);
    const std::filesystem::path from = accountsFolder(dataFolder) / std::filesystem::path(std::string(name));
    const std::filesystem::path to = accountsFolder(dataFolder) / std::filesystem::path(std::string(newName));
    std::error_code error;
    if (!std::filesystem::is_directory(from, error))
        return tl::unexpected("没有名为“" + std::string(name) + "”的账号");
    // Tested before the move because a POSIX rename can replace an empty folder without an error.
    // Renaming an account to its present name also ends here, as taken.
    if (std::filesystem::exists(to, error))
        return tl::unexpected("已经有名为“" + std::string(newName) + "”的账号");
    std::filesystem::rename(from, to, error);
    if (error)
        return tl::unexpected("账号的文件夹无法改名：" + from.string() + "（" + error.message() + "）");
    return filesIn(std::string(newName), to);
}

tl::expected<void, std::string> removeAccount(std::string_view name, const std::filesystem::path& dataFolder)
{
    if (name == kDefaultAccountName)
        return tl::unexpected(std::string("“默认”账号的文件不会删除"));
    const std::filesystem::path folder = accountsFolder(dataFolder) / std::filesystem::path(std::string(name));
    std::error_code error;
    // The name is tested first, so a refused one never reaches the disk.
    if (accountNameProblem(name) || !std::filesystem::is_directory(folder, error))
        return tl::unexpected("没有名为“" + std::string(name) + "”的账号");
    // A failure part way does not bring back what was already deleted.
    std::filesystem::remove_all(folder, error);
    if (error)
        return tl::unexpected("账号的文件夹没有删完：" + folder.string() + "（" + error.message() + "）");
    return {};
}
