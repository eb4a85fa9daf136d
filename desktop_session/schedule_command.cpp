#include "schedule_command.h"

#include <QProcess>
#include <QStandardPaths>

#include "platform/file_io.h"

namespace {

const QString kEnableCommand = QStringLiteral("systemctl --user daemon-reload && systemctl --user enable --now bulkrate.timer");

} // namespace

SystemctlCall userSystemctl()
{
    return [](const QStringList& arguments) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user")} + arguments);
        if (!process.waitForStarted(5000))
            return -1;
        // systemctl answers in a moment or its manager is gone; never wait long.
        if (!process.waitForFinished(30000)) {
            process.kill();
            process.waitForFinished(1000);
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    };
}

std::filesystem::path userUnitFolder()
{
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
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
    const std::optional<std::string> service = serviceUnit(run);
    if (!service) {
        outcome.message = QString::fromUtf8("程序、设置或数据的路径中有换行符、引号、反斜杠或不是UTF-8的字符，"
                                            "systemd无法按它运行，所以没有写入定时任务。");
        return outcome;
    }
    std::error_code error;
    std::filesystem::create_directories(unitFolder, error);
    if (!replaceFileBytes(unitFolder / kServiceUnitName, *service) ||
        !replaceFileBytes(unitFolder / kTimerUnitName, timerUnit(run))) {
        outcome.message = QString::fromUtf8("定时任务无法写入：") + QString::fromStdString(unitFolder.string());
        return outcome;
    }
    outcome.done = true;
    const QString time = QString::asprintf("%02d:%02d", run.hour, run.minute);
    if (systemctl({QStringLiteral("daemon-reload")}) == 0 &&
        systemctl({QStringLiteral("enable"), QStringLiteral("--now"), QString::fromLatin1(kTimerUnitName)}) == 0) {
        outcome.enabled = true;
        outcome.message = QString::fromUtf8("已设定每天%1自动评价。").arg(time);
        return outcome;
    }
    outcome.message = QString::fromUtf8("定时任务已写入%1，但没有找到运行中的用户服务管理器（systemd --user），"
                                        "所以还没有启用。登录桌面后运行：%2")
                          .arg(QString::fromStdString(unitFolder.string()), kEnableCommand);
    return outcome;
}

ScheduleOutcome unscheduleDailyRun(const std::filesystem::path& unitFolder, const SystemctlCall& systemctl)
{
    ScheduleOutcome outcome;
    // Disabled first, while its file is still there for the manager to read.
    const bool managed =
        systemctl({QStringLiteral("disable"), QStringLiteral("--now"), QString::fromLatin1(kTimerUnitName)}) == 0;
    std::error_code error;
    for (const char* name : {kTimerUnitName, kServiceUnitName}) {
        std::filesystem::remove(unitFolder / name, error);
        if (error) {
            outcome.message = QString::fromUtf8("定时任务无法删除：") + QString::fromStdString((unitFolder / name).string());
            return outcome;
        }
    }
    outcome.done = true;
    outcome.enabled = managed && systemctl({QStringLiteral("daemon-reload")}) == 0;
    outcome.message = QString::fromUtf8("已取消定时评价。");
    return outcome;
}

std::optional<std::string> scheduledTime(const std::filesystem::path& unitFolder)
{
    if (!std::filesystem::exists(unitFolder / kServiceUnitName))
        return std::nullopt;
    const auto timer = readFileBytes(unitFolder / kTimerUnitName);
    return timer ? timerTime(*timer) : std::nullopt;
}
