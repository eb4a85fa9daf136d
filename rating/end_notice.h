#pragma once
// What the desktop is told when a run ends while the user is in another
// window: the end as the status line says it, what to do about it, and the
// run's summary line.

#include <optional>

#include "rating/run_end.h"
#include "text/text.h"

struct EndNotice {
    Text title; // the status text the run ended with
    Text body;  // what to do (when there is something to do), then the summary line
};

// `status` is the status text the run ended with, `summary` the run's
// summary line, `totals` what the run did. Nothing for an end the user made
// himself (Stop, quitting): he knows of it already.
std::optional<EndNotice> endNotice(RunEnd how, const Text& status, const Text& summary, const RunTotals& totals = {});

// The same for a scheduled run, which nobody watches: every end but a
// complete one and a stop the user made is told, the time limit included.
std::optional<EndNotice> scheduledRunNotice(RunEnd how, const Text& status, const Text& summary,
                                            const RunTotals& totals = {});
// A scheduled run that did not start: why, and what to do about it.
EndNotice scheduledRunNotStarted(const Text& reason, const Text& advice);
// What to do when the stored inputs are refused.
Text storeInputsAdvice();

// Every rating the run sent came back the same way, none taken: all
// refused, or none delivered. Then the deals are not the trouble, and
// rating them by hand would meet the same: the inputs are.
bool everyRatingFailedAlike(const RunTotals& totals);
// What to check then.
Text checkInputsAdvice();
