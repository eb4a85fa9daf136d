/*
 * Installs, removes and reads back the daily run's two unit files, and tells the user's systemd
 * manager about each change. The unit texts come from the schedule_units functions; the manager is
 * reached through a SystemctlCall passed in, so the file work does not depend on a real systemctl.
 * Scheduling writes the files before calling the manager, and unscheduling disables the timer
 * before removing them. The outcome keeps the two halves apart: files changed, and manager
 * informed.
 */
#include "schedule_command.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/file_io.h"

namespace {

// The command that enables the timer by hand; an account's timer name holds
// backslashes, so it is quoted for the shell.
QString enableCommandFor(const ScheduleUnitNames& units)
{
    // The default name needs no quoting. For the account "a-b" the name is bulkrate-a\x2db.timer,
    // and an unquoted shell word would lose the backslash.
    const QString timer = QString::fromStdString(units.timer);
    return QStringLiteral("systemctl --user daemon-reload && systemctl --user enable --now ") +
           (units.timer == kTimerUnitName ? timer : QLatin1Char('\'') + timer + QLatin1Char('\''));
}

} // namespace

SystemctlCall userSystemctl()
{
    return [](const QStringList& arguments) -> SystemctlAnswer {
        QProcess process;
        // Its error lines are kept for the message, never left on the
        // terminal in English ahead of it.
        process.setStandardOutputFile(QProcess::nullDevice());
        // "--user" is put ahead here, so callers pass only the verb and what follows it.
        process.start(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user")} + arguments);
        if (!process.waitForStarted(5000))
            return {-1, process.errorString()};
        // systemctl answers in a moment or its manager is gone; never wait long.
        if (!process.waitForFinished(30000)) {
            // The second wait gives the killed process a moment to be reaped before its QProcess
            // goes out of scope.
            process.kill();
            process.waitForFinished(1000);
            return {-1, QString::fromLocal8Bit(process.readAllStandardError()).trimmed()};
        }
        const QString errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        // After a crash the exit code means nothing, so it is told as -1, like a command that
        // could not be run.
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, errors};
    };
}

std::filesystem::path userUnitFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
    // An absolute value such as /home/a/conf is taken; an unset, empty or relative one such as
    // "conf" falls back to .config in the home folder.
    const bool usable = !configHome.isEmpty() && std::filesystem::path(configHome.toStdString()).is_absolute();
    const std::filesystem::path config = usable
                                             ? std::filesystem::path(configHome.toStdString())
                                             : std::filesystem::path(QStandardPaths::writableLocation(
                                                                         QStandardPaths::HomeLocation)
                                                                         .toStdString()) /
                                                   ".config";
    return config / "systemd" / "user";
}

ScheduleOutcome scheduleDailyRun(const DailyRun& run, const std::filesystem::path& unitFolder,
                                 const SystemctlCall& systemctl)
{
    ScheduleOutcome outcome;
    // Built before anything touches the disk, so paths that no unit can hold leave an earlier
    // schedule as it was.
    const std::optional<std::string> service = serviceUnit(run);
    if (!service) {
        outcome.message = QString::fromUtf8("程序、设置或数据的路径中有换行符、引号、反斜杠或不是UTF-8的字符，"
                                            "systemd无法按它运行，所以没有写入定时任务。");
        return outcome;
    }
    std::error_code error;
    // The error is not looked at: a folder that is still missing shows up as a failed write just
    // below.
    std::filesystem::create_directories(unitFolder, error);
    // The service goes first, so no timer is written when the service it starts could not be.
    if (!replaceFileBytes(unitFolder / run.units.service, *service) ||
        !replaceFileBytes(unitFolder / run.units.timer, timerUnit(run))) {
        outcome.message = QString::fromUtf8("定时任务无法写入：") + QString::fromStdString(unitFolder.string());
        return outcome;
    }
    // Both files are in place from here on, so a manager that fails changes only enabled and the
    // message.
    outcome.done = true;
    const QString time = QString::asprintf("%02d:%02d", run.hour, run.minute);
    // The manager has to reread its unit files before it can enable the new timer. "enable" covers
    // later logins, and "--now" starts the timer in this one.
    SystemctlAnswer answer = systemctl({QStringLiteral("daemon-reload")});
    if (answer.ok())
        answer = systemctl({QStringLiteral("enable"), QStringLiteral("--now"), QString::fromStdString(run.units.timer)});
    if (answer.ok()) {
        outcome.enabled = true;
        outcome.message = QString::fromUtf8("已设定每天%1自动评价。").arg(time);
        return outcome;
    }
    // All three texts go into a single arg() call, which fills the places in one pass; with
    // chained calls, a "%2" inside the folder's path would be taken for a place to fill.
    outcome.message = withSystemctlDetails(QString::fromUtf8("定时任务已写入%1，但还没有启用：%2。登录桌面后运行：%3")
                                               .arg(QString::fromStdString(unitFolder.string()),
                                                    systemctlTrouble(answer), enableCommandFor(run.units)),
                                           answer);
    return outcome;
}

ScheduleOutcome unscheduleDailyRun(const std::filesystem::path& unitFolder, const SystemctlCall& systemctl,
                                   const ScheduleUnitNames& units)
{
    ScheduleOutcome outcome;
    std::error_code error;
    const bool timerThere = std::filesystem::exists(unitFolder / units.timer, error);
    const bool serviceThere = std::filesystem::exists(unitFolder / units.service, error);
    // A file that is merely missing leaves error clear. A lookup that failed for another reason
    // sets it, and then the removal is tried instead of reporting that nothing was scheduled.
    if (!timerThere && !serviceThere && !error) {
        outcome.done = true;
        outcome.enabled = true; // nothing for the manager to take
        outcome.message = QString::fromUtf8("没有设定定时评价，不需要取消。");
        return outcome;
    }
    // Disabled first, while its file is still there for the manager to read.
    const SystemctlAnswer disabled =
        systemctl({QStringLiteral("disable"), QStringLiteral("--now"), QString::fromStdString(units.timer)});
    // A file that is already gone is no error to remove(), so half a schedule can be cleared too.
    // The timer goes first: if the service then cannot be removed, no timer file is left to start
    // it.
    for (const std::string& name : {units.timer, units.service}) {
        std::filesystem::remove(unitFolder / name, error);
        if (error) {
            outcome.message = QString::fromUtf8("定时任务无法删除：") + QString::fromStdString((unitFolder / name).string());
            return outcome;
        }
    }
    outcome.done = true;
    // The reload makes the manager forget the removed units. When disabling already failed it is
    // skipped, and the first answer is kept so that the message gives that cause.
    const SystemctlAnswer answer = disabled.ok() ? systemctl({QStringLiteral("daemon-reload")}) : disabled;
    outcome.enabled = answer.ok();
    // The files are gone, so the timer cannot start the run again; a
    // manager that was not told may still list it until the next login.
    outcome.message = answer.ok() ? QString::fromUtf8("已取消定时评价。")
                                  : withSystemctlDetails(QString::fromUtf8("已取消定时评价：定时任务的文件已删除，但用户服务管理器没有得到通知：%1。")
                                                             .arg(systemctlTrouble(answer)),
                                                         answer);
    return outcome;
}

std::optional<std::string> scheduledTime(const std::filesystem::path& unitFolder, const ScheduleUnitNames& units)
{
    // A timer without its service has nothing to run, so it does not count as a schedule.
    if (!std::filesystem::exists(unitFolder / units.service))
        return std::nullopt;
    const auto timer = readFileBytes(unitFolder / units.timer);
    return timer ? timerTime(*timer) : std::nullopt;
}
