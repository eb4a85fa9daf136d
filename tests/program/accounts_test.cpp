// Accounts as a person makes and uses them from the command line: each a
// folder of its own, the default account's files never touched.

#include "platform/accounts.h"

#include <future>
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/profile_store.h"
#include "platform/stored_settings.h"
#include "rating/run_journal.h"
#include "test_support.h"

namespace {

// The program with the test's own config and data folders and a systemctl
// that only notes what it was told.
class AccountsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(folder / "bin");
        // This systemctl appends its arguments to the calls file, one line per call, and exits 0,
        // so the program believes every request was carried out. Tests read calls to learn what
        // would have been asked of systemd.
        ASSERT_TRUE(replaceFileBytes(folder / "bin" / "systemctl",
                                     "#!/bin/sh\necho \"$*\" >> \"" + (folder / "calls").string() + "\"\nexit 0\n"));
        // Without the execute bit the shell would pass over this script and could go on to the
        // real systemctl further along PATH.
        std::filesystem::permissions(folder / "bin" / "systemctl", std::filesystem::perms::owner_all);
    }
    ProgramRun bulkrate(const std::string& arguments) const
    {
        // The test's bin comes first in PATH so that its systemctl is found before the system's.
        // The two XDG folders keep settings, units and data inside the temporary folder, offscreen
        // lets Qt run without a display, and 2>&1 puts error messages into out, where the tests
        // look for them.
        return runProgram("{ PATH=" + (folder / "bin").string() + ":$PATH XDG_CONFIG_HOME=" + (folder / "config").string() +
                          " XDG_DATA_HOME=" + (folder / "data").string() +
                          " QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0 " +
                          BULKRATE_BINARY + " " + arguments + " 2>&1; }");
    }
    std::filesystem::path data() const { return folder / "data" / "bulkrate"; }
    std::filesystem::path units() const { return folder / "config" / "systemd" / "user"; }

    TemporaryFolder folder;
};

} // namespace

TEST(account_names, are_refused_with_their_reasons)
{
    // Each name is paired with a piece of the reason expected for it. The 33 letters are one over
    // the limit of 32, \xC2\x9B is the control character U+009B in UTF-8, and \xFF\xFE is no valid
    // UTF-8 at all. The literal before 31m is split because the hex escape would otherwise run on
    // into the digits.
    const std::pair<std::string, const char*> refused[] = {
        {"", "空的"},           {"店铺/A", "“/”"},        {"a\\b", "“/”"},   {"默认", "原有账号"},
        {".hidden", "开头"},    {"-x", "开头"},           {"shop\tA", "控制字符"}, {"\xC2\x9B" "31m", "控制字符"},
        {std::string(33, 'a'), "太长"}, {"\xFF\xFE", "UTF-8"},
    };
    for (const auto& [name, reason] : refused) {
        const std::optional<std::string> problem = accountNameProblem(name);
        ASSERT_TRUE(problem) << name;
        EXPECT_NE(problem->find(reason), std::string::npos) << *problem;
    }
    // The limit counts characters, not bytes: 32 times 店 is 96 bytes in UTF-8 and still has to
    // pass.
    std::string thirtyTwoChinese;
    for (int i = 0; i < 32; ++i)
        thirtyTwoChinese += "店";
    for (const std::string& name : {std::string("店铺A"), std::string("shop 2"), thirtyTwoChinese})
        EXPECT_FALSE(accountNameProblem(name)) << name;
}

TEST_F(AccountsFixture, an_account_is_a_folder_of_its_own_and_the_default_files_stay_byte_for_byte)
{
    // The files of a user who had the program before accounts.
    std::filesystem::create_directories(data());
    std::filesystem::create_directories(folder / "config" / "bulkrate");
    const std::string settings = G("[设置]\r\n评价QQ=10001\r\n");
    const std::string history = "\xEF\xBB\xBF时间,角色,交易单号,宝贝,对方QQ,评价内容,结果\r\n";
    ASSERT_TRUE(replaceFileBytes(folder / "config" / "bulkrate" / "sys.ini", settings));
    ASSERT_TRUE(replaceFileBytes(data() / "history.csv", history));

    const ProgramRun added = bulkrate("--add-account 店铺A --qq 20002");
    EXPECT_EQ(added.status, 0) << added.out;
    EXPECT_TRUE(std::filesystem::is_directory(data() / "accounts" / "店铺A"));
    // The number given with --qq belongs in the new account's own sys.ini; the default one keeps
    // 10001, as the listing below shows.
    EXPECT_EQ(ProfileStore(data() / "accounts" / "店铺A" / "sys.ini").read(storedSettingsSection(), qqKey()), "20002");
    const ProgramRun taken = bulkrate("--add-account 店铺A");
    EXPECT_EQ(taken.status, 2);
    EXPECT_NE(taken.out.find("已经有名为“店铺A”的账号"), std::string::npos) << taken.out;
    const ProgramRun badName = bulkrate("--add-account 'a/b'");
    EXPECT_EQ(badName.status, 2);
    EXPECT_NE(badName.out.find("“/”"), std::string::npos) << badName.out;

    const ProgramRun listed = bulkrate("--accounts");
    EXPECT_EQ(listed.status, 0);
    // rfind with position 0 matches only at the very start, so the default account has to be
    // listed first.
    EXPECT_EQ(listed.out.rfind("默认\tQQ 10001\t", 0), 0u) << listed.out;
    EXPECT_NE(listed.out.find("\n店铺A\tQQ 20002\t" + (data() / "accounts" / "店铺A").string()), std::string::npos)
        << listed.out;

    const ProgramRun unknown = bulkrate("--account 店铺B --headless --timeout 5");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.out.find("没有名为“店铺B”的账号；现有账号：默认、店铺A"), std::string::npos) << unknown.out;

    // A schedule per account, written and removed without touching the
    // default account's.
    ASSERT_TRUE(ProfileStore(folder / "config" / "bulkrate" / "sys.ini").write(storedSettingsSection(), ratingTextKey(), G("好评")));
    ASSERT_TRUE(ProfileStore(data() / "accounts" / "店铺A" / "sys.ini").write(storedSettingsSection(), ratingTextKey(), G("很好")));
    ASSERT_EQ(bulkrate("--schedule 03:00").status, 0);
    // Kept now as the reference: after the other account is scheduled and unscheduled, both
    // default units must still equal these bytes. An empty timer would make that comparison
    // worthless, hence the ASSERT.
    const std::string defaultTimer = readFileBytes(units() / "bulkrate.timer").value_or("");
    const std::string defaultService = readFileBytes(units() / "bulkrate.service").value_or("");
    ASSERT_FALSE(defaultTimer.empty());
    const ProgramRun scheduled = bulkrate("--schedule 04:30 --account 店铺A");
    EXPECT_EQ(scheduled.status, 0) << scheduled.out;
    // In the unit name each UTF-8 byte of the Chinese letters is written as \x and two hex digits,
    // so 店 (e5 ba 97) becomes \xe5\xba\x97, while A stays as it is. The doubled backslashes in the
    // literal are single ones in the file name.
    const std::string accountTimer = "bulkrate-\\xe5\\xba\\x97\\xe9\\x93\\xbaA.timer";
    const auto service = readFileBytes(units() / "bulkrate-\\xe5\\xba\\x97\\xe9\\x93\\xbaA.service");
    ASSERT_TRUE(service) << scheduled.out;
    // The unit has to name this account's settings and browser folder, or the nightly run would
    // not use this account's login.
    EXPECT_NE(service->find((data() / "accounts" / "店铺A" / "sys.ini").string()), std::string::npos);
    EXPECT_NE(service->find((data() / "accounts" / "店铺A" / "browser").string()), std::string::npos);
    EXPECT_NE(readFileBytes(units() / accountTimer).value_or("").find("04:30"), std::string::npos);
    EXPECT_NE(readFileBytes(folder / "calls").value_or("").find("enable --now " + accountTimer), std::string::npos);
    EXPECT_NE(bulkrate("--accounts").out.find("定时评价：每天04:30"), std::string::npos);
    ASSERT_EQ(bulkrate("--unschedule --account 店铺A").status, 0);
    EXPECT_FALSE(std::filesystem::exists(units() / accountTimer));
    EXPECT_EQ(readFileBytes(units() / "bulkrate.timer").value_or(""), defaultTimer);
    EXPECT_EQ(readFileBytes(units() / "bulkrate.service").value_or(""), defaultService);

    // Nothing of the default account moved or changed but its schedule.
    EXPECT_EQ(readFileBytes(data() / "history.csv"), history);
    EXPECT_FALSE(std::filesystem::exists(data() / "history-runs.csv"));
}

// Two accounts rate at once, each against a demo marketplace of its own:
// each run's ratings land in its own history, each login in its own
// browser data.
TEST_F(AccountsFixture, two_accounts_run_at_once_each_into_its_own_files)
{
    // Both accounts have the same QQ number, so only the stored texts tell their ratings apart.
    ASSERT_EQ(bulkrate("--add-account 甲 --qq 10001").status, 0);
    ASSERT_EQ(bulkrate("--add-account 乙 --qq 10001").status, 0);
    // Each account's own stored text, as its window would have saved it.
    ASSERT_TRUE(ProfileStore(data() / "accounts" / "甲" / "sys.ini").write(storedSettingsSection(), ratingTextKey(), "first-text"));
    ASSERT_TRUE(ProfileStore(data() / "accounts" / "乙" / "sys.ini").write(storedSettingsSection(), ratingTextKey(), "second-text"));
    const auto run = [this](const char* account, const char*) {
        return bulkrate(std::string("--account ") + account + " --demo --headless --buyer --interval 8 --timeout 120");
    };
    // launch::async forces a thread for each run; under the default policy both could be put off
    // until get() and then run one after the other, which would prove nothing about running at
    // once.
    auto first = std::async(std::launch::async, run, "甲", "first-text");
    auto second = std::async(std::launch::async, run, "乙", "second-text");
    const ProgramRun a = first.get(), b = second.get();
    EXPECT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(b.status, 0) << b.out;
    for (const auto& [account, text, other] : {std::tuple{"甲", "first-text", "second-text"},
                                               std::tuple{"乙", "second-text", "first-text"}}) {
        const auto accountFolder = data() / "accounts" / account;
        const std::string history = readFileBytes(accountFolder / "history.csv").value_or("");
        EXPECT_NE(history.find(std::string(",") + text + ",已接受"), std::string::npos) << account << history;
        EXPECT_EQ(history.find(other), std::string::npos) << account;
        EXPECT_TRUE(std::filesystem::is_directory(accountFolder / "browser")) << account;
        EXPECT_EQ(readRunJournal(runJournalFileFor(accountFolder / "history.csv")).size(), 1u) << account;
    }
    EXPECT_FALSE(std::filesystem::exists(data() / "history.csv")) << "the default account ran nothing";
}

TEST(accounts, are_renamed_and_removed_but_never_the_default_ones_files)
{
    // These calls go straight to the account functions, with the temporary folder as the data
    // folder and accounts beneath it; no program is started.
    TemporaryFolder folder;
    ASSERT_TRUE(addAccount("甲", folder.path()));
    ASSERT_TRUE(addAccount("乙", folder.path()));
    ASSERT_TRUE(replaceFileBytes(folder / "accounts" / "甲" / "history.csv", "kept"));
    // Renaming has to carry the folder's contents along: the file written under 甲 is found under
    // 丙, and 甲 is gone.
    const auto renamed = renameAccount("甲", "丙", folder.path());
    ASSERT_TRUE(renamed) << renamed.error();
    EXPECT_EQ(readFileBytes(folder / "accounts" / "丙" / "history.csv"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder / "accounts" / "甲"));
    EXPECT_NE(renameAccount("丙", "乙", folder.path()).error().find("已经有"), std::string::npos);
    EXPECT_NE(renameAccount("默认", "丁", folder.path()).error().find("不能改名"), std::string::npos);
    EXPECT_NE(renameAccount("丙", "a/b", folder.path()).error().find("“/”"), std::string::npos);
    EXPECT_NE(removeAccount("默认", folder.path()).error().find("不会删除"), std::string::npos);
    // Joined to the accounts folder, .. would mean the data folder itself, so it must be answered
    // like any unknown account and nothing removed.
    EXPECT_NE(removeAccount("..", folder.path()).error().find("没有名为"), std::string::npos);
    ASSERT_TRUE(removeAccount("丙", folder.path()));
    EXPECT_FALSE(std::filesystem::exists(folder / "accounts" / "丙"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "accounts" / "乙"));
}
