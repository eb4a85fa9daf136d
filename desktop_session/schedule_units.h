#pragma once
// Daily unattended runs as a systemd user timer and service: the texts of
// the two unit files. The service runs the program headless with the stored
// settings; its output goes to the user's journal.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kTimerUnitName = "bulkrate.timer";
inline constexpr const char* kServiceUnitName = "bulkrate.service";

// The names of one account's two units: bulkrate.timer and bulkrate.service
// for the default account, bulkrate-NAME.timer and .service for another
// (NAME escaped as systemd-escape writes it), so that scheduling one account
// never touches another's.
struct ScheduleUnitNames {
    std::string timer = kTimerUnitName;
    std::string service = kServiceUnitName;
};
// `account` empty: the default account's.
ScheduleUnitNames scheduleUnitNamesFor(std::string_view account);
// A scheduled run that has not ended in four hours is stopped as Stop stops it.
inline constexpr int kScheduledRunTimeoutSeconds = 4 * 3600;

struct DailyRun {
    int hour = 0;
    int minute = 0;
    std::filesystem::path program; // absolute
    std::filesystem::path settingsFile;
    std::optional<std::filesystem::path> historyFile;
    std::optional<std::filesystem::path> browserData;
    bool buyer = false; // the role is no stored setting: the schedule keeps it
    ScheduleUnitNames units;
};

// "HH:MM" (00:00 to 23:59), or nothing.
std::optional<DailyRun> withTime(DailyRun run, std::string_view hhmm);

// One argument of a command line in a unit file: quoted, with the
// characters systemd would read otherwise (specifiers, variables, escapes)
// written as themselves; nothing for one no unit can hold (a line break,
// bytes that are not UTF-8).
std::optional<std::string> unitArgument(std::string_view argument);
// The program a unit runs, as systemd reads an executable: quoted, "%"
// doubled, and nothing else expanded ("$" stays as it is); nothing for a
// path systemd refuses (quotes, backslashes, control characters, bytes that
// are not UTF-8).
std::optional<std::string> unitExecutable(std::string_view path);

// What the service runs the program with: a scheduled headless run on the
// run's files, with its time limit and role.
std::vector<std::string> scheduledRunArguments(const DailyRun& run);

// Nothing when a path cannot be written into a unit.
std::optional<std::string> serviceUnit(const DailyRun& run);
std::string timerUnit(const DailyRun& run);

// The text with its control characters and backslashes written as escapes
// (\x1b, \\): what a user typed, told back without driving the terminal.
std::string escapedForTerminal(std::string_view text);

// The time a timer unit's text runs at, "HH:MM", as timerUnit writes it.
std::optional<std::string> timerTime(std::string_view timerText);
