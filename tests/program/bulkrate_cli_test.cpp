// The program itself, run as a user runs it.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "platform/file_io.h"
#include "platform/profile_store.h"
#include "platform/stored_settings.h"
#include "test_support.h"

namespace {

// The arguments become part of a shell command, so a value with a space needs its own quotes.
// Error messages reach `out` only where a command adds 2>&1 itself.
ProgramRun runBulkrate(const std::string& arguments) { return runProgram(std::string(BULKRATE_BINARY) + " " + arguments); }

// A page of five rows with the counterparts 20001 to 20004; listing those four as never rated
// leaves nothing to send, which the summaries below rely on.
const std::string sample = std::string(BULKRATE_SAMPLES) + "/rating-list.html";

} // namespace

TEST(bulkrate_cli, inspect_prints_the_submissions_of_the_sample_page)
{
    // With --buyer the number given by --qq must come out as nBuyerUin and the counterpart as
    // nSellerUin.
    const ProgramRun run = runBulkrate("--inspect " + sample + " --qq 10001 --text '很好 谢谢' --buyer");
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("\"browser\": \"网页浏览框11\", \"url\": \"http://account.localhost:18080/cgi-bin/"
                           "evalrate/rated?sDealId=2023010112345678&"),
              std::string::npos)
        << run.out;
    // The text is form-encoded from its GBK bytes, not from UTF-8: 很好 gives %BA%DC%BA%C3, the
    // space a plus sign, 谢谢 gives %D0%BB%D0%BB.
    EXPECT_NE(run.out.find("ratecontent0=%BA%DC%BA%C3+%D0%BB%D0%BB&evalNums=1&nOperaterRole=0&nBuyerUin=10001&"
                           "nSellerUin=20001&nIsNewDeal=0"),
              std::string::npos);
    EXPECT_NE(run.out.find("\"title\": \"正品运动鞋男款42码\""), std::string::npos);
    // "complete" is false because the page still has deals to submit. The newline in the pattern
    // pins the end of the summary, so a further field would fail here.
    EXPECT_NE(run.out.find("{\"rows\": 5, \"complete\": false}\n"), std::string::npos);
}

TEST(bulkrate_cli, options_override_the_site_bases)
{
    // All three bases are moved away from the hosts the sample page links to.
    const ProgramRun run = runBulkrate("--inspect " + sample +
                                " --account-base http://a.test --shop-base http://s.test --chat-base http://c.test");
    // Finding no deal to submit is still a successful inspection, so the status stays 0; only the
    // output tells the difference.
    ASSERT_EQ(run.status, 0);
    // The sample links to the demo hosts, so no deal matches other hosts.
    EXPECT_EQ(run.out.find("\"url\": \"http"), std::string::npos) << run.out;
}

TEST(bulkrate_cli, the_settings_are_read_from_the_config_folder_unless_a_file_is_given)
{
    // A site base that is refused names the file it came from: so the
    // program says which settings file it read.
    TemporaryFolder folder;
    // The place the program must look by itself once XDG_CONFIG_HOME points at folder/config.
    const auto config = folder / "config" / "bulkrate" / "sys.ini";
    std::filesystem::create_directories(config.parent_path());
    // The slash at the end makes this base unacceptable, so reading this file cannot go unnoticed.
    ASSERT_TRUE(replaceFileBytes(config, G("[站点]\r\naccountBase=http://config.test/\r\n")));
    // This file sets no base. The config folder's file stays in place with its bad one, so a run
    // that succeeds with --settings proves that only the given file was read.
    ASSERT_TRUE(replaceFileBytes(folder / "given.ini", G("[设置]\r\n评价QQ=10001\r\n")));
    const std::string environment = "XDG_CONFIG_HOME=" + (folder / "config").string() + " ";

    // The refusal is written to stderr; the redirection inside the braces brings it into `out`,
    // where the path is looked for.
    const ProgramRun fromConfig = runProgram("{ " + environment + BULKRATE_BINARY + " --inspect " + sample + " 2>&1; }");
    EXPECT_EQ(fromConfig.status, 2) << fromConfig.out;
    EXPECT_NE(fromConfig.out.find(config.string()), std::string::npos) << fromConfig.out;

    const ProgramRun given = runProgram(environment + BULKRATE_BINARY + " --inspect " + sample + " --settings " +
                                        (folder / "given.ini").string());
    EXPECT_EQ(given.status, 0) << given.out;
}

TEST(bulkrate_cli, usage_errors_exit_with_status_two)
{
    // Among these are a file that does not exist, an option without its value, an unknown option,
    // a timeout that is no number, a base with a user and password, and ports just outside the
    // valid range: 65536 is one above the highest, 0 is below the lowest.
    const std::string bad[] = {"--inspect /nonexistent/page.txt", "--inspect", "--frobnicate", "--headless --timeout x",
                               "--inspect x --account-base http://a.test/",
                               "--inspect " + sample + " --account-base http://u:p@a.test",
                               "--inspect " + sample + " --shop-base http://s.test:65536",
                               "--inspect " + sample + " --chat-base http://c.test:0"};
    for (const std::string& arguments : bad) {
        const ProgramRun run = runBulkrate(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        // Standard output is for results, so a caller that reads it as JSON gets nothing at all
        // from a refused command line.
        EXPECT_EQ(run.out, "") << arguments;
    }
}

TEST(bulkrate_cli, a_history_that_is_no_regular_file_is_refused_at_start)
{
    TemporaryFolder folder;
    const auto fifo = folder / "history.fifo";
    // Nobody opens the other end of this FIFO during the test, so an open for writing that waits
    // would never return.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Without a reader, a FIFO opened for writing would hold the program for ever.
    const ProgramRun run = runProgram("timeout -s KILL 60 " + std::string(BULKRATE_BINARY) +
                                      " --headless --demo --qq 10001 --text ok --timeout 50 --settings " +
                                      (folder / "sys.ini").string() + " --browser-data " +
                                      (folder / "browser").string() + " --history " + fifo.string());
    // The outer limit of 60 s lies above the program's own 50 s and kills without asking. A killed
    // program cannot end with status 2, so this status shows that the refusal came from the
    // program itself.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
}

TEST(bulkrate_cli, a_texts_file_with_a_line_beyond_the_box_is_refused_before_anything_runs)
{
    TemporaryFolder folder;
    std::string lines = "很好\n";
    // 112 characters of two GBK bytes each make the 224 bytes; in UTF-8 the same line has 336.
    for (int i = 0; i < 112; ++i)
        lines += "好"; // 224 bytes in GBK
    lines += "\n谢谢\n好评😀\n";
    ASSERT_TRUE(replaceFileBytes(folder / "texts.txt", lines));
    const ProgramRun run = runProgram("{ " + std::string(BULKRATE_BINARY) + " --headless --texts " +
                                      (folder / "texts.txt").string() + " --settings " + (folder / "s.ini").string() +
                                      " --browser-data " + (folder / "b").string() + " 2>&1; }");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("第2行"), std::string::npos) << run.out;
    // The terminal shows the character a line may not hold beside its name.
    EXPECT_NE(run.out.find("第4行"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("😀（U+1F600）"), std::string::npos) << run.out;
    // A texts file that cannot be read is refused with the same status as one with bad lines.
    const ProgramRun missing = runProgram("{ " + std::string(BULKRATE_BINARY) + " --headless --texts " +
                                          (folder / "none.txt").string() + " 2>&1; }");
    EXPECT_EQ(missing.status, 2) << missing.out;
}

TEST(bulkrate_cli, inspect_leaves_counterparts_never_rated_unsent_with_the_reason)
{
    TemporaryFolder folder;
    // The blanks around 20003 must be dropped before it is compared with a counterpart's number.
    ASSERT_TRUE(replaceFileBytes(folder / "skip.txt", "20001\n 20003 \n"));
    ASSERT_TRUE(replaceFileBytes(folder / "all.txt", "20001\n20002\n20003\n20004\n"));
    // In sys.ini the list is a section of its own, with one number under each key.
    ASSERT_TRUE(replaceFileBytes(folder / "sys.ini", G("[不评价名单]\r\n1=20002\r\n")));
    const std::string settings = " --settings " + (folder / "sys.ini").string();
    // Where both sources are given, the file replaces the stored list and is not added to it:
    // 20002 from sys.ini is then sent again, and the count is 2, not 3. With all four listed
    // nothing is left to send, so "complete" turns true.
    const struct {
        const char* name;
        std::string options;
        std::vector<std::string> skipped; // counterparts left unsent
        std::string summary;
    } cases[] = {
        {"from the file", " --skip " + (folder / "skip.txt").string(), {"20001", "20003"},
         "{\"rows\": 5, \"complete\": false, \"skippedByList\": 2}\n"},
        {"from sys.ini", settings, {"20002"}, "{\"rows\": 5, \"complete\": false, \"skippedByList\": 1}\n"},
        {"the file wins", settings + " --skip " + (folder / "skip.txt").string(), {"20001", "20003"},
         "{\"rows\": 5, \"complete\": false, \"skippedByList\": 2}\n"},
        {"every counterpart listed: done", " --skip " + (folder / "all.txt").string(),
         {"20001", "20002", "20003", "20004"}, "{\"rows\": 5, \"complete\": true, \"skippedByList\": 4}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runBulkrate("--inspect " + sample + " --qq 10001" + c.options);
        ASSERT_EQ(run.status, 0) << run.out;
        // Every counterpart is looked up in every case, so one skipped by mistake fails just as
        // one sent by mistake does.
        for (const std::string uin : {"20001", "20002", "20003", "20004"}) {
            const std::string row = "\"counterpartUin\": \"" + uin + "\", ";
            const bool listed = std::find(c.skipped.begin(), c.skipped.end(), uin) != c.skipped.end();
            // A skipped row is compared to its closing brace, with null for browser and url and
            // the reason given. For the others the start of a browser's name is enough to show
            // that a submission was planned.
            const std::string expected =
                listed ? row + "\"browser\": null, \"url\": null, \"skipped\": true, \"reason\": \"对方QQ在不评价名单中\"}"
                       : row + "\"browser\": \"网页浏览框";
            EXPECT_NE(run.out.find(expected), std::string::npos) << uin << "\n" << run.out;
        }
        EXPECT_NE(run.out.find(c.summary), std::string::npos) << run.out;
    }
}

TEST(bulkrate_cli, a_skip_file_with_a_line_that_is_no_number_stops_before_anything_runs)
{
    TemporaryFolder folder;
    ASSERT_TRUE(replaceFileBytes(folder / "skip.txt", "20001\n张三\n"));
    const ProgramRun run =
        runProgram("{ " + std::string(BULKRATE_BINARY) + " --inspect " + sample + " --skip " + (folder / "skip.txt").string() + " 2>&1; }");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.out.find("--skip：第2行不是QQ号码"), std::string::npos) << run.out;
    // Without --inspect or --headless the command would open the window, and there the option is
    // refused even before its contents matter.
    EXPECT_EQ(runBulkrate("--skip " + (folder / "skip.txt").string()).status, 2); // not for the window
}

// A QQ number and a rating text stored as the window stores them: what a
// daily run needs.
void storeInputsStartTakes(const std::filesystem::path& settings)
{
    // The folder may not exist yet, as with "my settings" below.
    std::filesystem::create_directories(settings.parent_path());
    storeQqNumber(settings, "10001");
    // ASSERT_TRUE may only stand in a function returning void, and it leaves only this helper: the
    // calling test goes on and fails later, at its own checks.
    ASSERT_TRUE(ProfileStore(settings).write(storedSettingsSection(), ratingTextKey(), G("好评")));
}

TEST(bulkrate_cli, schedule_writes_the_daily_units_and_unschedule_removes_them)
{
    TemporaryFolder folder;
    // A systemctl of the test's own: the user's real service manager is
    // never told anything, and what it would have been told is kept.
    std::filesystem::create_directories(folder / "bin");
    // The script notes its arguments, one call a line, and then fails, which the program takes as
    // having no user manager to talk to.
    ASSERT_TRUE(replaceFileBytes(folder / "bin" / "systemctl",
                                 "#!/bin/sh\necho \"$*\" >> \"" + (folder / "calls").string() + "\"\nexit 1\n"));
    // Without the right to execute it, the shell would pass over this script and find the real
    // systemctl further along PATH.
    std::filesystem::permissions(folder / "bin" / "systemctl", std::filesystem::perms::owner_all);
    // The test's folder comes first in PATH; the rest is kept because the script and the program
    // need the usual tools. $PATH is expanded by the shell that runs the command.
    const std::string environment = "PATH=" + (folder / "bin").string() + ":$PATH XDG_CONFIG_HOME=" +
                                    (folder / "config").string() + " ";
    // The space in the folder's name shows whether the path stays one argument, here in the shell
    // and later in the unit's command line.
    const std::string settings = (folder / "my settings" / "sys.ini").string();
    // This has to come before --schedule, which refuses to write units while the stored inputs
    // could not start a run.
    storeInputsStartTakes(settings);
    const auto units = folder / "config" / "systemd" / "user";
    // Without a user manager the units are written and the way to enable
    // them is told.
    const ProgramRun scheduled = runProgram("{ " + environment + BULKRATE_BINARY + " --schedule 04:30 --buyer --settings '" +
                                            settings + "' 2>&1; }");
    // A failing systemctl does not fail the command: the units are on disk, and the person is told
    // the one command that is left to give.
    EXPECT_EQ(scheduled.status, 0) << scheduled.out;
    EXPECT_NE(scheduled.out.find("systemctl --user enable --now bulkrate.timer"), std::string::npos) << scheduled.out;
    // Compared as a whole: after daemon-reload has failed, no attempt to enable the timer follows.
    EXPECT_EQ(readFileBytes(folder / "calls"), "--user daemon-reload\n");
    const auto timer = readFileBytes(units / "bulkrate.timer");
    const auto service = readFileBytes(units / "bulkrate.service");
    ASSERT_TRUE(timer && service) << scheduled.out;
    EXPECT_NE(timer->find("OnCalendar=*-*-* 04:30:00"), std::string::npos);
    // Each argument stands in its own quotes in the unit, so the path with the space reaches the
    // program undivided. --scheduled is added by the program, not by the caller.
    EXPECT_NE(service->find("\"--headless\" \"--scheduled\" \"--settings\" \"" + settings + "\""), std::string::npos)
        << *service;
    EXPECT_NE(service->find("\"--buyer\""), std::string::npos);

    // Hours end at 23, so 24:00 is no time of day.
    EXPECT_EQ(runProgram(environment + BULKRATE_BINARY + " --schedule 24:00").status, 2);
    // A number given by --qq is refused together with --schedule, even though the time is good.
    EXPECT_EQ(runProgram(environment + BULKRATE_BINARY + " --schedule 04:30 --qq 1").status, 2);

    // The units are deleted although the test's systemctl fails on this call too.
    const ProgramRun removed = runProgram("{ " + environment + BULKRATE_BINARY + " --unschedule 2>&1; }");
    EXPECT_EQ(removed.status, 0) << removed.out;
    EXPECT_FALSE(std::filesystem::exists(units / "bulkrate.timer"));
    EXPECT_FALSE(std::filesystem::exists(units / "bulkrate.service"));
}

// On a terminal without a desktop login systemctl says "Failed to connect to
// bus" in English: the person reads Chinese words first, systemctl's line
// only behind them, never on a line of its own.
TEST(bulkrate_cli, systemctl_words_come_behind_chinese_ones_and_unscheduling_nothing_says_so)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "bin");
    // The words go to stderr, as the real systemctl's do, so the program has to catch that stream
    // to place them in its own sentence.
    ASSERT_TRUE(replaceFileBytes(folder / "bin" / "systemctl",
                                 "#!/bin/sh\necho 'Failed to connect to bus: No medium found' >&2\nexit 1\n"));
    std::filesystem::permissions(folder / "bin" / "systemctl", std::filesystem::perms::owner_all);
    const std::string environment = "PATH=" + (folder / "bin").string() + ":$PATH XDG_CONFIG_HOME=" +
                                    (folder / "config").string() + " ";
    storeInputsStartTakes(folder / "sys.ini");
    const ProgramRun scheduled = runProgram("{ " + environment + BULKRATE_BINARY + " --schedule 04:30 --settings " +
                                            (folder / "sys.ini").string() + " 2>&1; }");
    EXPECT_EQ(scheduled.status, 0) << scheduled.out;
    // rfind from position 0 matches only at the very start, so nothing may be printed before the
    // Chinese words.
    EXPECT_EQ(scheduled.out.rfind("bulkrate: 定时任务已写入", 0), 0u) << scheduled.out;
    EXPECT_NE(scheduled.out.find("连接不到用户服务管理器"), std::string::npos) << scheduled.out;
    // The closing bracket and newline belong to the pattern: systemctl's line, without its own
    // line end, is the last thing in the sentence.
    EXPECT_NE(scheduled.out.find("（systemctl：Failed to connect to bus: No medium found）\n"), std::string::npos)
        << scheduled.out;

    const ProgramRun removed = runProgram("{ " + environment + BULKRATE_BINARY + " --unschedule 2>&1; }");
    EXPECT_EQ(removed.status, 0) << removed.out;
    EXPECT_EQ(removed.out.rfind("bulkrate: 已取消定时评价", 0), 0u) << removed.out;
    // The units went with the first call, so the second finds none. The output is compared whole,
    // which also rules out any words of systemctl's here.
    const ProgramRun again = runProgram("{ " + environment + BULKRATE_BINARY + " --unschedule 2>&1; }");
    EXPECT_EQ(again.status, 0) << again.out;
    EXPECT_EQ(again.out, "bulkrate: 没有设定定时评价，不需要取消。\n");
}

TEST(bulkrate_cli, a_schedule_systemd_could_not_run_is_refused_and_a_bad_time_is_told_back_escaped)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "bin");
    ASSERT_TRUE(replaceFileBytes(folder / "bin" / "systemctl", "#!/bin/sh\nexit 1\n"));
    std::filesystem::permissions(folder / "bin" / "systemctl", std::filesystem::perms::owner_all);
    // A relative XDG_CONFIG_HOME is ignored: the units go under HOME, never
    // under a folder of the working directory's.
    std::filesystem::create_directories(folder / "home");
    std::filesystem::create_directories(folder / "started-in");
    // The program starts inside started-in, so a relative folder wrongly taken as valid would
    // appear there as "rel" and be found below.
    const std::string environment = "cd " + (folder / "started-in").string() + " && PATH=" + (folder / "bin").string() +
                                    ":$PATH HOME=" + (folder / "home").string() + " XDG_CONFIG_HOME=rel ";
    // HOME/.config is the fallback for a config folder that is unset or not absolute.
    const auto units = folder / "home" / ".config" / "systemd" / "user";

    // Settings under a folder whose name is GBK bytes, not UTF-8: systemd
    // would ignore the whole command line.
    std::filesystem::create_directories(folder / "\xB2\xE2\xCA\xD4");
    // The inputs are complete, so the path is the only thing left to refuse.
    storeInputsStartTakes(folder / "\xB2\xE2\xCA\xD4" / "sys.ini");
    const ProgramRun notUtf8 = runProgram("{ " + environment + BULKRATE_BINARY + " --schedule 04:30 --settings " +
                                          (folder / "\xB2\xE2\xCA\xD4" / "sys.ini").string() + " 2>&1; }");
    EXPECT_EQ(notUtf8.status, 2) << notUtf8.out;
    EXPECT_NE(notUtf8.out.find("不是UTF-8的字符"), std::string::npos) << notUtf8.out;
    // The refusal must come before anything is written, or systemd would keep a unit it cannot
    // use.
    EXPECT_FALSE(std::filesystem::exists(units / "bulkrate.service"));

    // The same environment with a plain path must succeed: this shows that the refusal above was
    // due to the folder's name alone.
    storeInputsStartTakes(folder / "sys.ini");
    const ProgramRun written = runProgram("{ " + environment + BULKRATE_BINARY + " --schedule 04:30 --settings " +
                                          (folder / "sys.ini").string() + " 2>&1; }");
    EXPECT_EQ(written.status, 0) << written.out;
    EXPECT_TRUE(std::filesystem::exists(units / "bulkrate.service"));
    EXPECT_FALSE(std::filesystem::exists(folder / "started-in" / "rel"));

    // The shell's printf turns \033 into a real escape byte, and the program receives a sequence
    // that would clear the screen if it were printed back as it is.
    const ProgramRun badTime = runProgram("{ " + environment + BULKRATE_BINARY + " --schedule \"$(printf '\\033[2J0')\" 2>&1; }");
    EXPECT_EQ(badTime.status, 2);
    EXPECT_NE(badTime.out.find("填的是“\\x1b[2J0”"), std::string::npos) << badTime.out;
    // The escaped form is present, and the raw byte must not appear anywhere in the output as
    // well.
    EXPECT_EQ(badTime.out.find('\x1b'), std::string::npos);
}

// A daily run whose stored inputs Start would refuse would fail every night.
TEST(bulkrate_cli, a_schedule_is_refused_while_the_stored_inputs_would_not_start_a_run_and_names_the_files_in_effect)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "bin");
    ASSERT_TRUE(replaceFileBytes(folder / "bin" / "systemctl", "#!/bin/sh\nexit 1\n"));
    std::filesystem::permissions(folder / "bin" / "systemctl", std::filesystem::perms::owner_all);
    // XDG_DATA_HOME is set too, since the default browser data and history lie under it and are
    // looked for in the unit at the end.
    const std::string environment = "PATH=" + (folder / "bin").string() + ":$PATH XDG_CONFIG_HOME=" +
                                    (folder / "config").string() + " XDG_DATA_HOME=" + (folder / "data").string() + " ";
    const auto units = folder / "config" / "systemd" / "user";
    // One command for all three runs; only what is stored in sys.ini changes between them.
    const std::string schedule = "{ " + environment + BULKRATE_BINARY + " --schedule 04:30 --settings " +
                                 (folder / "sys.ini").string() + " 2>&1; }";
    // At this point sys.ini does not exist, which counts as no number stored.
    const ProgramRun noQq = runProgram(schedule);
    EXPECT_EQ(noQq.status, 2);
    EXPECT_NE(noQq.out.find("定时评价没有设定：你必须先填写上您的QQ号码"), std::string::npos) << noQq.out;
    storeQqNumber(folder / "sys.ini", "10001");
    // The number alone is not enough: the rating text is still missing.
    const ProgramRun noText = runProgram(schedule);
    EXPECT_EQ(noText.status, 2);
    // Checked after both refusals, so neither of them may have left a unit behind.
    EXPECT_FALSE(std::filesystem::exists(units / "bulkrate.service"));

    ASSERT_TRUE(ProfileStore(folder / "sys.ini").write(storedSettingsSection(), ratingTextKey(), G("好评")));
    const ProgramRun set = runProgram(schedule);
    EXPECT_EQ(set.status, 0) << set.out;
    // The default history and browser data, named: a default changed later
    // does not move the run to another login.
    const std::string service = readFileBytes(units / "bulkrate.service").value_or("");
    // The command named neither path, so both must have been worked out when the schedule was set,
    // not left to the nightly run.
    EXPECT_NE(service.find("\"--browser-data\" \"" + (folder / "data" / "bulkrate" / "browser").string() + "\""),
              std::string::npos)
        << service;
    EXPECT_NE(service.find("\"--history\" \"" + (folder / "data" / "bulkrate" / "history.csv").string() + "\""),
              std::string::npos);
}
