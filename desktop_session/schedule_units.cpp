/*
 * Composes the systemd unit texts for a daily run and reads the time back out of one. A DailyRun
 * is the input: its paths and role become an argument list, each argument is quoted for systemd,
 * and the result is the service's command line, while its hour and minute go into the timer.
 * Anything that cannot be written faithfully gives an empty optional instead of a damaged unit.
 * Times are checked by withTime on the way in and again when a timer's text is read.
 */
#include "schedule_units.h"

#include <cstdio>

#include "platform/encoding.h"

namespace {

// Exactly two ASCII digits, up to and including `highest`: "07" gives 7, while "7", "+7" and, for
// hours, "24" give nothing.
std::optional<int> twoDigits(std::string_view text, int highest)
{
    if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9')
        return std::nullopt;
    const int value = (text[0] - '0') * 10 + (text[1] - '0');
    return value <= highest ? std::optional<int>(value) : std::nullopt;
}

std::string hhmm(int hour, int minute)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour, minute);
    return text;
}

} // namespace

std::optional<DailyRun> withTime(DailyRun run, std::string_view time)
{
    // With the length and the colon settled first, both substr calls below stay in range; "7:30"
    // is refused here for its length.
    if (time.size() != 5 || time[2] != ':')
        return std::nullopt;
    const auto hour = twoDigits(time.substr(0, 2), 23);
    const auto minute = twoDigits(time.substr(3, 2), 59);
    if (!hour || !minute)
        return std::nullopt;
    run.hour = *hour;
    run.minute = *minute;
    return run;
}

std::optional<std::string> unitArgument(std::string_view argument)
{
    // systemd ignores a whole line that is not UTF-8.
    if (!isValidUtf8(argument))
        return std::nullopt;
    // Quotes keep spaces inside one argument. As an example, 5% of $x is written as "5%% of $$x",
    // which systemd reads back as the original.
    std::string quoted = "\"";
    for (const char c : argument) {
        switch (c) {
        case '\n':
        case '\r':
        case '\0': return std::nullopt;
        case '\\': quoted += "\\\\"; break;
        case '"': quoted += "\\\""; break;
        case '%': quoted += "%%"; break;
        case '$': quoted += "$$"; break;
        default: quoted += c;
        }
    }
    return quoted + '"';
}

std::optional<std::string> unitExecutable(std::string_view path)
{
    if (!isValidUtf8(path))
        return std::nullopt;
    std::string quoted = "\"";
    for (const char c : path) {
        // Below the space: control characters, a line break among them.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == '\\' || c == '"' || c == '\'')
            return std::nullopt;
        // Only "%" is doubled here: a "$" in the executable's path is not expanded, so doubling it
        // would name another file.
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    return quoted + '"';
}

ScheduleUnitNames scheduleUnitNamesFor(std::string_view account)
{
    if (account.empty())
        return {};
    // As systemd-escape writes a string: every byte but letters, digits,
    // ":" and "_" (and "." after the first) as \xNN.
    std::string escaped;
    for (std::size_t i = 0; i < account.size(); ++i) {
        const auto byte = static_cast<unsigned char>(account[i]);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == ':' || byte == '_' || (byte == '.' && i > 0);
        if (plain) {
            escaped += static_cast<char>(byte);
        } else {
            // Room for exactly four characters and the terminating null: "-" is byte 0x2d and
            // becomes \x2d, so the account "a-b" gets bulkrate-a\x2db.timer.
            char code[5];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            escaped += code;
        }
    }
    return {"bulkrate-" + escaped + ".timer", "bulkrate-" + escaped + ".service"};
}

std::vector<std::string> scheduledRunArguments(const DailyRun& run)
{
    // Each option and its value are separate entries, so a path with spaces needs no care until
    // unitArgument quotes it.
    std::vector<std::string> arguments = {"--headless", "--scheduled", "--settings", run.settingsFile.string(),
                                          "--timeout", std::to_string(kScheduledRunTimeoutSeconds)};
    if (run.historyFile)
        arguments.insert(arguments.end(), {"--history", run.historyFile->string()});
    if (run.browserData)
        arguments.insert(arguments.end(), {"--browser-data", run.browserData->string()});
    if (run.buyer)
        arguments.push_back("--buyer");
    return arguments;
}

std::optional<std::string> serviceUnit(const DailyRun& run)
{
    std::optional<std::string> executable = unitExecutable(run.program.string());
    if (!executable)
        return std::nullopt;
    // The program is quoted by other rules than its arguments, so it starts the command and only
    // the rest goes through add.
    std::string command = std::move(*executable);
    const auto add = [&command](std::string_view argument) {
        const auto quoted = unitArgument(argument);
        if (!quoted)
            return false;
        command += " " + *quoted;
        return true;
    };
    // One argument that cannot be quoted gives up the whole unit, so a shortened command is never
    // returned.
    for (const std::string& argument : scheduledRunArguments(run))
        if (!add(argument))
            return std::nullopt;
    // The start timeout comes to 4 * 3600 + 600 = 15000 seconds, ten minutes after the run's own
    // limit, which leaves the run time to stop by itself first.
    return "# Written by bulkrate --schedule; bulkrate --unschedule removes it.\n"
           "[Unit]\n"
           "Description=bulkrate: the daily rating run\n"
           "\n"
           "[Service]\n"
           "Type=oneshot\n"
           "ExecStart=" + command + "\n"
           // The run stops itself at its --timeout; this is the backstop.
           "TimeoutStartSec=" + std::to_string(kScheduledRunTimeoutSeconds + 600) + "\n";
}

std::string timerUnit(const DailyRun& run)
{
    // timerTime searches for the OnCalendar line exactly as spelled here, so the two have to
    // change together.
    return "# Written by bulkrate --schedule; bulkrate --unschedule removes it.\n"
           "[Unit]\n"
           "Description=bulkrate: the daily rating run at " + hhmm(run.hour, run.minute) + "\n"
           "\n"
           "[Timer]\n"
           "OnCalendar=*-*-* " + hhmm(run.hour, run.minute) + ":00\n"
           // A run missed while the computer was off runs at the next start.
           "Persistent=true\n"
           "Unit=" + run.units.service + "\n"
           "\n"
           "[Install]\n"
           "WantedBy=timers.target\n";
}

std::string escapedForTerminal(std::string_view text)
{
    std::string escaped;
    for (const char c : text) {
        // Where char is signed, the bytes of a Chinese character are negative and would pass as
        // below 0x20; the cast lets them through unescaped.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            escaped += code;
        } else {
            // The backslash is doubled so that a typed \x1b, told back as \\x1b, cannot be
            // mistaken for an escaped control character.
            escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
        }
    }
    return escaped;
}

std::optional<std::string> timerTime(std::string_view text)
{
    // The leading line break ties the match to the start of a line, so the same words inside a
    // comment do not count.
    constexpr std::string_view key = "\nOnCalendar=*-*-* ";
    const auto at = text.find(key);
    if (at == std::string_view::npos || text.size() < at + key.size() + 5)
        return std::nullopt;
    // From "07:30:00" the five characters "07:30" are taken and the seconds left behind.
    const std::string time(text.substr(at + key.size(), 5));
    // Only the check matters here, so an empty DailyRun serves; a timer edited by hand to "25:00"
    // gives nothing.
    if (!withTime(DailyRun{}, time))
        return std::nullopt;
    return time;
}
