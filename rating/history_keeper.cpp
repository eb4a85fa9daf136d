/*
 * Passes each event to the history and turns a failure into a log line or, once told, into
 * nothing.
 */
#include "history_keeper.h"

#include "platform/encoding.h"
#include "text/text_helpers.h"

Text HistoryKeeper::record(const RatingEvent& event, const Text& now)
{
    const FileResult<> recorded = history_.record(event);
    if (recorded)
        return {};
    const bool notSynced = recorded.error() == FileFailure::NotSynced;
    // Each kind has its own flag, which a later success does not clear.
    if (!notSynced && !notWrittenTold_) {
        notWrittenTold_ = true;
        return concatText(now, gbk(" 评价记录无法写入："), utf8ToGbk(file().string()), "\r\n");
    }
    if (notSynced && !notSyncedTold_) {
        notSyncedTold_ = true;
        return concatText(now, gbk(" 评价记录已写入，但磁盘报告了错误，断电时可能丢失："), utf8ToGbk(file().string()),
                          "\r\n");
    }
    return {};
}
