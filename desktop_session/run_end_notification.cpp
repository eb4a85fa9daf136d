/*
 * Turns the end of a run, or a scheduled run that could not begin, into a desktop notification.
 * While the program stays open the caller's notifier is used; just before an exit a notifier is
 * made on the spot and given a moment to send.
 */
#include "run_end_notification.h"

#include <chrono>

#include "platform/append_file.h"
#include "rating/run_journal.h"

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
    // This timer is what ends the loop below, so the exit is held up for about half a second and
    // no longer.
    QTimer::singleShot(500, &sending, &QEventLoop::quit);
    sending.exec();
    return true;
}

bool notifyRunEnded(DesktopNotifier& notifier, RunEnd how, const Text& status, const Text& summary,
                    const RunTotals& totals)
{
    // Not every ending is worth a notice; an empty one sends nothing.
    const auto notice = endNotice(how, status, summary, totals);
    if (!notice)
        return false;
    return notifier.notify(toQString(notice->title), toQString(notice->body));
}

void tellScheduledRunNotBegun(const std::optional<std::filesystem::path>& historyFile, bool buyer, const Text& reason,
                              const Text& advice, int exitStatus)
{
    // The journal comes before the desktop, and a failed append is ignored, so the user is still
    // told.
    if (historyFile && canHoldRecords(*historyFile))
        (void)appendToRunJournal(runJournalFileFor(*historyFile),
                                 runNotBegun(std::chrono::system_clock::now(), RunStartedBy::Schedule, buyer, reason,
                                             exitStatus));
    tellTheDesktopBeforeEnding(scheduledRunNotStarted(reason, advice));
}
