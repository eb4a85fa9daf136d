#include "run_end_notification.h"

#include <QEventLoop>
#include <QTimer>

#include "platform_qt/unicode_text.h"
#include "rating/end_notice.h"

DesktopNotifier programNotifier()
{
    return DesktopNotifier(QString::fromUtf8("批量评价助手"), QString::fromLatin1(kDesktopId),
                           QString::fromLatin1(kDesktopId));
}

bool tellTheDesktopBeforeEnding(const EndNotice& notice)
{
    DesktopNotifier notifier = programNotifier();
    if (!notifier.notify(toQString(notice.title), toQString(notice.body)))
        return false;
    // The message leaves on the bus's own thread.
    QEventLoop sending;
    QTimer::singleShot(500, &sending, &QEventLoop::quit);
    sending.exec();
    return true;
}

bool notifyRunEnded(DesktopNotifier& notifier, RunEnd how, const Text& status, const Text& summary,
                    const RunTotals& totals)
{
    const auto notice = endNotice(how, status, summary, totals);
    if (!notice)
        return false;
    return notifier.notify(toQString(notice->title), toQString(notice->body));
}
