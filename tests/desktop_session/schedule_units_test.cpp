// The daily run's systemd units: their text, what systemd makes of them, and
// how they are written, enabled and removed.

#include "desktop_session/schedule_command.h"
#include "desktop_session/schedule_units.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "test_support.h"

namespace {

// Hour and minute have one digit each, so the tests below see them padded, as 03:05. Buyer and
// history file stay at their defaults; a test that needs them sets them.
DailyRun sampleRun()
{
    DailyRun run;
    run.hour = 3;
    run.minute = 5;
    run.program = BULKRATE_BINARY;
    run.settingsFile = "/home/u/.config/bulkrate/sys.ini";
    return run;
}

// The shell's quoting of one word.
std::string shellWord(const std::string& word) { return "'" + word + "'"; }

} // namespace

TEST(daily_run, times_of_day_are_hh_mm)
{
    // The hour and minute of a refused text are not compared. 24:00 and 12:60 are each one past
    // the range; 3:05 lacks its leading zero, and 03:05:00 has more than hours and minutes.
    const struct {
        const char* text;
        bool taken;
        int hour, minute;
    } cases[] = {
        {"03:05", true, 3, 5}, {"00:00", true, 0, 0}, {"23:59", true, 23, 59}, {"24:00", false, 0, 0},
        {"12:60", false, 0, 0}, {"3:05", false, 0, 0}, {"03-05", false, 0, 0}, {"03:05:00", false, 0, 0},
        {"", false, 0, 0},      {"ab:cd", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<DailyRun> run = withTime(DailyRun{}, c.text);
        ASSERT_EQ(run.has_value(), c.taken);
        if (run) {
            EXPECT_EQ(run->hour, c.hour);
            EXPECT_EQ(run->minute, c.minute);
        }
    }
}

TEST(daily_run, arguments_are_written_as_themselves_in_a_unit)
{
    // written is what must stand in the unit, quotes included; nullopt marks an argument that is
    // refused. systemd reads %% as one percent sign and $$ as one dollar sign, so both are
    // doubled. Inside the double quotes, a quote or backslash gets a backslash before it: a"b\c
    // becomes a\"b\\c. A line break is refused, not escaped.
    const struct {
        const char* argument;
        std::optional<std::string> written;
    } cases[] = {
        {"/usr/bin/bulkrate", "\"/usr/bin/bulkrate\""},
        {"/home/u/my files/sys.ini", "\"/home/u/my files/sys.ini\""},
        {"/home/u/100%/sys.ini", "\"/home/u/100%%/sys.ini\""},  // no specifier
        {"/home/u/$HOME/sys.ini", "\"/home/u/$$HOME/sys.ini\""}, // no variable
        {"/home/u/a\"b\\c", "\"/home/u/a\\\"b\\\\c\""},
        {"/home/u/a\nb", std::nullopt},
        {"/home/u/\xB2\xE2\xCA\xD4/sys.ini", std::nullopt}, // GBK bytes, no UTF-8: systemd drops the line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // Two empty optionals compare equal, so this one line covers refused arguments as well.
        EXPECT_EQ(unitArgument(c.argument), c.written);
    }
}

// systemd expands no variable in the program it runs, and refuses one whose
// path holds quotes or backslashes.
TEST(daily_run, the_program_is_written_as_systemd_reads_an_executable)
{
    // The rules differ from those of unitArgument(): a dollar sign stays single here, while a
    // percent sign is still doubled, 100% becoming 100%%. Quotes, backslashes and tabs are
    // refused, not escaped.
    const struct {
        const char* path;
        std::optional<std::string> written;
    } cases[] = {
        {"/usr/bin/bulkrate", "\"/usr/bin/bulkrate\""},
        {"/opt/my apps/bulkrate", "\"/opt/my apps/bulkrate\""},
        {"/opt/$HOME/bulkrate", "\"/opt/$HOME/bulkrate\""},
        {"/opt/100%/bulkrate", "\"/opt/100%%/bulkrate\""},
        {"/opt/it's/bulkrate", std::nullopt},
        {"/opt/a\\b/bulkrate", std::nullopt},
        {"/opt/a\"b/bulkrate", std::nullopt},
        {"/opt/a\tb/bulkrate", std::nullopt},
        {"/opt/\xB2\xE2/bulkrate", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(unitExecutable(c.path), c.written);
        DailyRun run = sampleRun();
        run.program = c.path;
        // The rest of sampleRun() can be written, so the program alone decides whether there is a
        // unit.
        EXPECT_EQ(serviceUnit(run).has_value(), c.written.has_value());
    }
}

TEST(daily_run, the_units_run_the_program_headless_with_the_stored_settings_at_the_time)
{
    DailyRun run = sampleRun();
    // Both are set so that the optional arguments show up too, --history with its file and --buyer
    // at the end.
    run.buyer = true;
    run.historyFile = "/data/history.csv";
    const std::optional<std::string> service = serviceUnit(run);
    ASSERT_TRUE(service);
    // The line breaks on both sides make the match a whole line, so a longer value that merely
    // begins with oneshot would not pass.
    EXPECT_NE(service->find("\nType=oneshot\n"), std::string::npos) << *service;
    // The command is compared as one line, which fixes the order of the arguments as well: adding
    // or moving one in serviceUnit() means changing this text.
    EXPECT_NE(service->find("\nExecStart=\"" + std::string(BULKRATE_BINARY) +
                            "\" \"--headless\" \"--scheduled\" \"--settings\" \"/home/u/.config/bulkrate/sys.ini\" "
                            "\"--timeout\" \"14400\" \"--history\" \"/data/history.csv\" \"--buyer\"\n"),
              std::string::npos)
        << *service;
    const std::string timer = timerUnit(run);
    EXPECT_NE(timer.find("\nOnCalendar=*-*-* 03:05:00\n"), std::string::npos) << timer;
    EXPECT_NE(timer.find("\nUnit=bulkrate.service\n"), std::string::npos);
    EXPECT_NE(timer.find("\n[Install]\nWantedBy=timers.target\n"), std::string::npos);
    // timerTime() reads back what timerUnit() wrote: 3 and 5 became 03:05:00 in OnCalendar and
    // come back as 03:05, without the seconds.
    EXPECT_EQ(timerTime(timer), "03:05");
    // One argument that cannot be written costs the whole unit, so no service comes out with its
    // settings missing.
    run.settingsFile = "/home/u/a\nb";
    EXPECT_FALSE(serviceUnit(run));
}

TEST(daily_run, systemd_finds_nothing_wrong_with_the_units)
{
    // command -v exits with a status other than 0 if the shell finds no such program.
    if (runProgram("command -v systemd-analyze").status != 0)
        GTEST_SKIP() << "systemd-analyze is not installed: the units are not verified";
    TemporaryFolder folder;
    DailyRun run = sampleRun();
    // The space and the percent sign put the quoting of arguments before systemd itself, not just
    // before the expected strings above.
    run.settingsFile = folder / "100% sys.ini";
    // The program under a folder whose name holds what systemd could expand.
    std::filesystem::create_directories(folder / "my $apps 100%");
    // verify looks for the program named in ExecStart, so a real executable has to be there;
    // copy_file carries the permissions over. The program is not run.
    std::filesystem::copy_file("/bin/true", folder / "my $apps 100%" / "bulkrate");
    run.program = folder / "my $apps 100%" / "bulkrate";
    ASSERT_TRUE(replaceFileBytes(folder / "bulkrate.service", *serviceUnit(run)));
    ASSERT_TRUE(replaceFileBytes(folder / "bulkrate.timer", timerUnit(run)));
    // Any word on the units, a warning included, is a fault.
    const ProgramRun verified = runProgram("{ cd " + shellWord(folder.path().string()) +
                                           " && systemd-analyze verify bulkrate.timer bulkrate.service 2>&1; }");
    EXPECT_EQ(verified.status, 0) << verified.out;
    // A mere warning may leave the exit status at 0, so the empty output is the stricter of the
    // two checks.
    EXPECT_EQ(verified.out, "");

    // The check itself catches a unit that is wrong.
    ASSERT_TRUE(replaceFileBytes(folder / "bulkrate.service", "[Service]\nExecStart=/nonexistent/bulkrate\n"));
    // Only the status is checked, as the wording of the complaint belongs to systemd.
    EXPECT_NE(runProgram("cd " + shellWord(folder.path().string()) + " && systemd-analyze verify bulkrate.service")
                  .status,
              0);
}

TEST(daily_run, scheduling_writes_both_units_and_enables_the_timer_when_a_manager_runs)
{
    TemporaryFolder folder;
    // Neither level exists yet, so scheduling has to create the folders itself.
    const auto units = folder / "systemd" / "user";
    std::vector<QStringList> calls;
    // Takes the place of systemctl: it records the arguments of each call and reports success, so
    // the test changes nothing in the user's own session.
    const SystemctlCall manager = [&calls](const QStringList& arguments) {
        calls.push_back(arguments);
        return 0;
    };
    const ScheduleOutcome scheduled = scheduleDailyRun(sampleRun(), units, manager);
    EXPECT_TRUE(scheduled.done);
    EXPECT_TRUE(scheduled.enabled);
    // Read back from the files in the folder, not from the outcome.
    EXPECT_EQ(scheduledTime(units), "03:05");
    // Asserted, because both entries are indexed next.
    ASSERT_EQ(calls.size(), 2u);
    // The order matters: a running manager keeps the units it has loaded, so it must read the new
    // files before it enables one. With --now the timer also starts at once.
    EXPECT_EQ(calls[0].join(' ').toStdString(), "daemon-reload");
    EXPECT_EQ(calls[1].join(' ').toStdString(), "enable --now bulkrate.timer");

    // Cleared so that calls[0] below is the first call made by the removal.
    calls.clear();
    const ScheduleOutcome removed = unscheduleDailyRun(units, manager);
    EXPECT_TRUE(removed.done);
    EXPECT_FALSE(std::filesystem::exists(units / "bulkrate.timer"));
    EXPECT_FALSE(std::filesystem::exists(units / "bulkrate.service"));
    EXPECT_EQ(scheduledTime(units), std::nullopt);
    // Only the first call is fixed; what may follow it is left open.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].join(' ').toStdString(), "disable --now bulkrate.timer");
}

TEST(daily_run, without_a_user_manager_the_units_are_written_and_the_message_says_how_to_enable_them)
{
    TemporaryFolder folder;
    const ScheduleOutcome scheduled =
        scheduleDailyRun(sampleRun(), folder.path(), [](const QStringList&) { return 1; });
    // done speaks of the files and enabled of the timer: with systemctl returning 1, the first is
    // true and the second false.
    EXPECT_TRUE(scheduled.done);
    EXPECT_FALSE(scheduled.enabled);
    EXPECT_TRUE(std::filesystem::exists(folder / "bulkrate.timer"));
    // indexOf() gives -1 if the text is absent. The message must hold the complete command, ready
    // to be run by hand.
    EXPECT_NE(scheduled.message.indexOf(QStringLiteral("systemctl --user enable --now bulkrate.timer")), -1)
        << scheduled.message.toStdString();
    // Removing them needs no manager either.
    EXPECT_TRUE(unscheduleDailyRun(folder.path(), [](const QStringList&) { return -1; }).done);
    EXPECT_FALSE(std::filesystem::exists(folder / "bulkrate.service"));
}

TEST(daily_run, unscheduling_with_nothing_scheduled_says_so_and_tells_no_manager)
{
    TemporaryFolder folder;
    int calls = 0;
    const ScheduleOutcome removed = unscheduleDailyRun(folder.path(), [&calls](const QStringList&) {
        ++calls;
        return 0;
    });
    // Removing nothing counts as success, so unscheduling can be repeated.
    EXPECT_TRUE(removed.done);
    EXPECT_EQ(removed.message.toStdString(), "没有设定定时评价，不需要取消。");
    EXPECT_EQ(calls, 0);
}

// systemctl writes English naming systemd's internals: the message says the
// trouble in Chinese first, systemctl's own line in parentheses at its end.
TEST(daily_run, a_manager_that_refuses_is_told_in_chinese_with_its_own_words_at_the_end)
{
    // Status 1 comes with three different troubles, so the message has to be chosen by systemctl's
    // text. A text it does not know falls back to naming the status, here 4, and -1 with no text
    // means that systemctl could not be run.
    const struct {
        SystemctlAnswer answer;
        const char* trouble;
    } cases[] = {
        {{1, "Failed to connect to bus: No medium found"}, "连接不到用户服务管理器"},
        {{1, "System has not been booted with systemd as init system (PID 1). Can't operate."}, "不是用 systemd 启动的"},
        {{5, "Failed to enable unit: Unit file bulkrate.timer does not exist."}, "找不到定时任务的文件"},
        {{1, "Failed to enable unit: Access denied"}, "没有权限"},
        {{4, "Something systemd has never said"}, "退出状态 4"},
        {{-1, ""}, "无法运行 systemctl"},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so no units are left over from the one before.
        TemporaryFolder folder;
        const ScheduleOutcome scheduled =
            scheduleDailyRun(sampleRun(), folder.path(), [&c](const QStringList&) { return c.answer; });
        const std::string told = scheduled.message.toStdString();
        EXPECT_FALSE(scheduled.enabled) << told;
        EXPECT_NE(told.find(c.trouble), std::string::npos) << told;
        // Without a text from systemctl there are no parentheses to look for; this case ends here,
        // before the removal below.
        if (c.answer.errors.isEmpty())
            continue;
        const std::string details = "（systemctl：" + c.answer.errors.toStdString() + "）";
        // Asserted, because the sizes are unsigned: with a shorter message the subtraction below
        // would wrap round to a huge position.
        ASSERT_GE(told.size(), details.size()) << told;
        EXPECT_EQ(told.substr(told.size() - details.size()), details) << told;
        // The text in parentheses is at the end, so this holds the Chinese explanation to a place
        // before it.
        EXPECT_LT(told.find(c.trouble), told.find(details));

        // Removing the units tells the same way, the files gone all the same.
        const ScheduleOutcome removed =
            unscheduleDailyRun(folder.path(), [&c](const QStringList&) { return c.answer; });
        EXPECT_TRUE(removed.done);
        EXPECT_FALSE(std::filesystem::exists(folder / "bulkrate.timer"));
        EXPECT_NE(removed.message.toStdString().find(c.trouble), std::string::npos) << removed.message.toStdString();
    }
}
