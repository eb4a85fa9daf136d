/*
 * Puts a failed systemctl answer into Chinese words and can add the tool's own lines after them.
 * The error text is searched for known English fragments first; without a match, the exit status
 * alone decides the wording.
 */
#include "systemctl_answer.h"

namespace {

// Both are plain literals, the words in UTF-8.
struct KnownTrouble {
    const char* englishPart; // a part of systemctl's error line
    const char* words;
};

// systemctl's messages as systemd 252 writes them; a line matching none is
// told by its exit status.
constexpr KnownTrouble kKnownTroubles[] = {
    {"Failed to connect to bus", "连接不到用户服务管理器（systemd --user），可能没有从桌面登录"},
    {"DBUS_SESSION_BUS_ADDRESS", "连接不到用户服务管理器（systemd --user），可能没有从桌面登录"},
    {"System has not been booted with systemd", "这台电脑不是用 systemd 启动的，没有用户服务管理器"},
    {"does not exist", "用户服务管理器找不到定时任务的文件"},
    {"not found", "用户服务管理器找不到定时任务的文件"},
    {"Access denied", "用户服务管理器拒绝了这个操作（没有权限）"},
    {"Permission denied", "用户服务管理器拒绝了这个操作（没有权限）"},
    {"Connection timed out", "用户服务管理器没有及时回答"},
};

} // namespace

QString systemctlTrouble(const SystemctlAnswer& answer)
{
    if (answer.ok())
        return {};
    // The first matching row wins, so "Failed to connect to bus: Permission denied" is told as a
    // missing connection. A status of -1 gets these words too when its lines match.
    for (const KnownTrouble& known : kKnownTroubles)
        if (answer.errors.contains(QLatin1String(known.englishPart), Qt::CaseInsensitive))
            return QString::fromUtf8(known.words);
    if (answer.status < 0)
        return QString::fromUtf8("无法运行 systemctl，或它没有回答");
    return QString::fromUtf8("systemctl 没有完成（退出状态 %1）").arg(answer.status);
}

QString withSystemctlDetails(const QString& told, const SystemctlAnswer& answer)
{
    if (answer.errors.isEmpty())
        return told;
    QString lines = answer.errors;
    // Several error lines are joined with "; " to fit inside one pair of parentheses.
    lines.replace(QLatin1Char('\n'), QLatin1String("; "));
    return told + QString::fromUtf8("（systemctl：") + lines + QString::fromUtf8("）");
}
