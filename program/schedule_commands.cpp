#include "schedule_commands.h"

#include <iostream>
#include <system_error>

#include "desktop_session/schedule_command.h"
#include "desktop_session/schedule_units.h"
#include "platform/encoding.h"
#include "platform/accounts.h"
#include "program/command_line_files.h"
#include "rating/run_exit_status.h"
#include "rating/stored_run_inputs.h"

namespace {

// Why Start would refuse the inputs the settings file holds; nothing when it
// would take them.
std::optional<Text> storedInputsRefused(const std::filesystem::path& settingsFile, bool buyer)
{
    const tl::expected<RunInputs, Text> read = readStoredRunInputs(settingsFile, buyer);
    return read ? std::nullopt : std::optional<Text>(read.error());
}

// The units of the account's daily run.
ScheduleUnitNames scheduleUnitsOf(const CommandLine& options)
{
    return scheduleUnitNamesFor(options.account && *options.account != kDefaultAccountName ? *options.account
                                                                                             : std::string());
}

} // namespace

int runSchedule(const CommandLine& options)
{
    const auto absolute = [](const std::filesystem::path& path) { return std::filesystem::absolute(path); };
    ScheduleOutcome outcome;
    if (options.unschedule) {
        outcome = unscheduleDailyRun(userUnitFolder(), userSystemctl(), scheduleUnitsOf(options));
    } else {
        DailyRun run;
        std::error_code error;
        run.program = std::filesystem::canonical("/proc/self/exe", error);
        run.settingsFile = absolute(settingsFileOf(options));
        // The files in effect, given or by default, are the run's: a
        // default changed later must not move a schedule to another login.
        run.historyFile = absolute(historyFileOf(options));
        run.browserData = absolute(browserDataOf(options).toStdString());
        run.buyer = options.buyer;
        run.units = scheduleUnitsOf(options);
        const std::optional<DailyRun> timed = withTime(run, *options.schedule);
        if (!timed) {
            std::cerr << "bulkrate: --schedule 要填写一天中的时间 HH:MM（00:00到23:59），填的是“"
                      << escapedForTerminal(*options.schedule) << "”\n";
            return kExitCannotStart;
        }
        // A schedule whose stored inputs Start would refuse would fail every night.
        if (const std::optional<Text> refused = storedInputsRefused(run.settingsFile, run.buyer)) {
            std::cerr << "bulkrate: 定时评价没有设定：" << gbkToUtf8(*refused)
                      << "（先在窗口中填写QQ号码和评价内容并保存，或运行一次 --headless --qq 号码 --text 评价内容）\n";
            return kExitCannotStart;
        }
        outcome = scheduleDailyRun(*timed, userUnitFolder(), userSystemctl());
    }
    (outcome.enabled ? std::cout : std::cerr) << "bulkrate: " << outcome.message.toStdString() << "\n";
    return outcome.done ? 0 : kExitCannotStart;
}
