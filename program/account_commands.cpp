/*
 * Carries out the two account commands on the console: one creates an account and optionally
 * stores its QQ number, the other prints a tab-separated line for each account. Both work from the
 * user's data folder and write UTF-8, so stored GBK texts are converted before printing.
 */
#include "account_commands.h"

#include <iostream>

#include "desktop_session/schedule_command.h"
#include "desktop_session/schedule_units.h"
#include "platform/encoding.h"
#include "platform/stored_settings.h"
#include "program/command_line_files.h"
#include "rating/run_exit_status.h"
#include "rating/run_journal.h"

int runAddAccount(const CommandLine& options)
{
    // The caller must have checked that addAccount is set; it is dereferenced here without a test.
    const tl::expected<AccountFiles, std::string> added =
        addAccount(*options.addAccount, folderOf(QStandardPaths::AppDataLocation));
    if (!added) {
        std::cerr << "bulkrate: 账号没有添加：" << escapedForTerminal(added.error()) << "\n";
        return kExitCannotStart;
    }
    // The settings file is written only when --qq was given, and only after the account exists.
    if (options.qqGiven)
        storeQqNumber(added->settingsFile, options.qq);
    std::cout << "bulkrate: 已添加账号“" << added->name << "”：" << added->folder.string()
              << "\n先用 bulkrate --account " << added->name << " 打开窗口登录一次。\n";
    return 0;
}

// One line an account.
int runListAccounts()
{
    for (const AccountFiles& account :
         allAccounts(folderOf(QStandardPaths::AppDataLocation), defaultAccountFiles())) {
        const Text qq = readStoredSettings(account.settingsFile).qq;
        // The journal's first entry is the one printed as the last run; an empty journal prints a
        // placeholder.
        const std::vector<RunJournalFields> runs = readRunJournal(runJournalFileFor(account.historyFile));
        // The default account's schedule units are looked up under an empty name, the others'
        // under their own.
        const std::optional<std::string> daily = scheduledTime(
            userUnitFolder(), scheduleUnitNamesFor(account.name == kDefaultAccountName ? std::string() : account.name));
        std::cout << account.name << "\tQQ " << (qq.empty() ? std::string("（没有）") : gbkToUtf8(qq)) << "\t"
                  << account.folder.string() << "\t上次运行："
                  << (runs.empty() ? std::string("（没有）") : gbkToUtf8(runJournalSummary(runs.front())))
                  << "\t定时评价：" << (daily ? "每天" + *daily : std::string("没有")) << "\n";
    }
    return 0;
}
