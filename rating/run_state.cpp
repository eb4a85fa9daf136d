/*
 * Resets a run's state when it begins and ends, and chooses the words for its end. A run is on
 * exactly while inputs_ holds a value, so whatever is needed from the inputs has to be read before
 * end().
 */
#include "run_state.h"

#include <chrono>

#include "platform/encoding.h"
#include "rating/activity_log.h"
#include "text/text_helpers.h"

void RunState::begin(RunInputs inputs, Instant now)
{
    *this = RunState{};
    inputs_ = std::move(inputs);
    began_ = now;
}

void RunState::end()
{
    // The reset would set the countdown to 0, so it is carried across.
    const int left = countdown;
    *this = RunState{};
    countdown = left;
}

void RunState::useInterval(int seconds)
{
    // Without a run this does nothing. The range is not checked here; the caller passes a value
    // checkInterval accepted.
    if (inputs_)
        inputs_->intervalSeconds = seconds;
}

long long RunState::secondsSinceBegan(Instant now) const
{
    // Whole seconds, rounded down; meaningful only during a run, as end() resets began_.
    return std::chrono::duration_cast<std::chrono::seconds>(now - began_).count();
}

Text endStatus(const RunEndReport& end)
{
    switch (end.how) {
    case RunEnd::NotARatingList: return gbk("未取得评价列表，已停止");
    case RunEnd::ListUnavailable: return listUnavailableStatus(end.reason);
    case RunEnd::SessionExpired: return sessionExpiredStatus();
    case RunEnd::ListUnreadable: return listUnreadableStatus();
    case RunEnd::DealsLeft: return dealsLeftStatus(end.dealsLeft);
    case RunEnd::Completed: return end.skippedByList > 0 ? completedSkippingStatus(end.skippedByList) : completedStatus();
    // These three read alike on the status line; only the exit status tells TimedOut (3) from the
    // other two (6).
    case RunEnd::Stopped:
    case RunEnd::Interrupted:
    case RunEnd::TimedOut: return stoppedStatus();
    }
    return stoppedStatus();
}

Text endLogLine(RunEnd how, const Text& now, int failedLoadsInARow)
{
    switch (how) {
    case RunEnd::NotARatingList:
        return concatText(now, gbk(" 取得的页面不是评价列表（可能需要重新登录），已停止\r\n"));
    case RunEnd::ListUnavailable: return listUnavailableLine(now, failedLoadsInARow);
    case RunEnd::SessionExpired: return sessionExpiredLine(now);
    case RunEnd::ListUnreadable:
        // At once, the list's own line said why; after lists that came
        // incomplete, this one does.
        return failedLoadsInARow > 1 ? listIncompleteEndLine(now, failedLoadsInARow) : Text{};
    default: return {};
    }
}
