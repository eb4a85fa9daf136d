#include "run_end_notification.h"

#include "platform_qt/unicode_text.h"
#include "rating/end_notice.h"

DesktopNotifier programNotifier()
{
    return DesktopNotifier(QString::fromUtf8("批量评价助手"), QString::fromLatin1(kDesktopId),
                           QString::fromLatin1(kDesktopId));
}

bool notifyRunEnded(DesktopNotifier& notifier, RunEnd how, const Text& status, const Text& summary,
                    const RunTotals& totals)
{
    const auto notice = endNotice(how, status, summary, totals);
    if (!notice)
        return false;
    return notifier.notify(toQString(notice->title), toQString(notice->body));
}
