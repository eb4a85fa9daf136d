#pragma once
// Where a run stands between two ticks: the inputs it began with, the
// countdown to the next list, what the cycle waits for, and how long the run
// has lasted; and the words a run ends with.

#include <optional>

#include "platform/clock.h"
#include "rating/run_end.h"
#include "rating/run_inputs.h"
#include "text/text.h"

class RunState {
public:
    void begin(RunInputs inputs, Instant now);
    // The countdown stays where the run ended.
    void end();
    bool running() const { return inputs_.has_value(); }
    // Only while running.
    const RunInputs& inputs() const { return *inputs_; }
    const std::optional<RunInputs>& inputsIfRunning() const { return inputs_; }
    // A valid interval the user typed during the run counts from the next
    // list request.
    void useInterval(int seconds);
    long long secondsSinceBegan(Instant now) const;

    // Seconds left in this cycle: the list is read at 2, the next one
    // requested at 0.
    int countdown = 0;
    // The cycle holds its countdown until the list has loaded, or until the
    // pass's ratings have answered before the next list.
    bool holdingForList = false;
    bool holdingForRatings = false;
    // The first list waits for the last run's ratings still loading: they
    // may still reach the marketplace, and the list would show their deals.
    bool holdingForLastRun = false;
    // Lists not had in a row: failed loads, unreadable and incomplete pages.
    int failedLoadsInARow = 0;
    // A rating request of this cycle was stopped unanswered.
    bool ratingTimedOutThisCycle = false;

private:
    std::optional<RunInputs> inputs_;
    Instant began_{};
};

// The status line a run ends with; the one of Stop when it is its own.
// `count`: DealsLeft, the deals left; Completed, the deals skipped by the
// list of counterparts never rated.
Text endStatus(RunEnd how, std::size_t count);
// The log line that says why the run ended, where the status line alone
// does not; "" otherwise.
Text endLogLine(RunEnd how, const Text& now, int failedLoadsInARow);
