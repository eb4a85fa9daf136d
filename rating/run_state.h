#pragma once
// Where a run stands between two ticks: the inputs it began with, the
// countdown to the next list, what the cycle waits for, and how long the run
// has lasted; and the words a run ends with.

#include <optional>

#include "platform/clock.h"
#include "rating/run_end.h"
#include "marketplace/pending_deals.h"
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
    // What the cycle waits for: the countdown, or something that holds it.
    enum class Phase {
        CountingDown,
        // The list requested at 0 has not loaded, or its read not ended.
        WaitingForList,
        // At 0: the pass's ratings have not all answered, and the next list
        // would queue behind them.
        WaitingForRatings,
        // The first list waits for the last run's ratings still loading:
        // they may still reach the marketplace, and the list would show
        // their deals.
        WaitingForLastRun,
    };
    Phase phase = Phase::CountingDown;
    // Lists not had in a row: failed loads, unreadable and incomplete pages.
    int failedLoadsInARow = 0;
    // Why the latest list was not had: a run that gives up tells it, on the
    // status line and so in the desktop's notification.
    Text lastListProblem;
    // The list page the next request asks for, from 0. A page that holds
    // nothing the run may rate, of a list of several, sends the run on to
    // the next one: skipped deals never hide the others. A sweep ends at
    // the last page; one without a pass means no page holds anything to
    // rate, and what its pages held is what the run ends with.
    int listPage = 0;
    bool sweepHadAPass = false;
    std::size_t sweepSkipped = 0;            // deals skipped by the list, on the sweep's earlier pages
    std::vector<PendingDeal> sweepLeftUnrated; // deals the run could not rate, likewise
    // A rating request of this cycle was stopped unanswered.
    bool ratingTimedOutThisCycle = false;

private:
    std::optional<RunInputs> inputs_;
    Instant began_{};
};

// The status line a run ends as `end` says (its counts of the deals left
// and of those skipped by the list); the one of Stop when it is its own.
Text endStatus(const RunEndReport& end);
// The log line that says why the run ended, where the status line alone
// does not; "" otherwise.
Text endLogLine(RunEnd how, const Text& now, int failedLoadsInARow);
