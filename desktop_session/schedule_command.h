#pragma once
// Writing, enabling and removing the daily run's systemd user units, for
// --schedule, --unschedule and the window's "定时评价..." dialog.

#include <QStringList>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "desktop_session/schedule_units.h"
#include "desktop_session/systemctl_answer.h"

// Runs `systemctl --user` with the arguments: its exit status (-1 when it
// could not be run) and its error lines.
using SystemctlCall = std::function<SystemctlAnswer(const QStringList& arguments)>;
SystemctlCall userSystemctl();

// $XDG_CONFIG_HOME/systemd/user, or ~/.config/systemd/user.
std::filesystem::path userUnitFolder();

struct ScheduleOutcome {
    bool done = false;    // the files are written (or removed)
    bool enabled = false; // the user's service manager took the change
    // What happened and, when needed, what to do, in Chinese; systemctl's
    // own lines, when it wrote any, in parentheses at the end.
    QString message;
};

ScheduleOutcome scheduleDailyRun(const DailyRun& run, const std::filesystem::path& unitFolder,
                                 const SystemctlCall& systemctl);
ScheduleOutcome unscheduleDailyRun(const std::filesystem::path& unitFolder, const SystemctlCall& systemctl,
                                   const ScheduleUnitNames& units = {});
// The time of the daily run the units in `unitFolder` hold, "HH:MM".
std::optional<std::string> scheduledTime(const std::filesystem::path& unitFolder, const ScheduleUnitNames& units = {});
