#pragma once
// How a run ended, and what it had done by then: what a view tells the user
// and the headless mode turns into its exit status.

#include <cstddef>

#include "rating/run_ledger.h"
#include "text/text.h"

enum class RunEnd {
    Completed,       // a fresh list held no deal
    NotARatingList,  // the page was no rating list at all (a login or error page)
    Stopped,         // Stop was pressed
    ListUnavailable, // the list page failed to load several cycles in a row
    DealsLeft,       // only deals the run could not rate are listed
    Interrupted,     // the program is quitting: the window closed, or a signal
    ListUnreadable,  // the list says deals are waiting, but no row can be read
    TimedOut,        // the time the run was given passed first
    SessionExpired,  // a rating was answered with the login page
};

struct RunEndReport {
    RunEnd how = RunEnd::Completed;
    Text status;               // the status line the run ended with
    Text summary;              // the log's summary line of the run
    Text reason;               // ListUnavailable: why the last list was not had, in words
    RunTotals totals;          // what the run sent and learned
    std::size_t dealsLeft = 0; // DealsLeft: the deals it could not rate
    std::size_t skippedByList = 0; // Completed: deals of counterparts never rated
    long long seconds = 0;     // how long it took, on the monotonic clock
};

// A report that says only how a run ended; the run fills in the rest.
inline RunEndReport endedAs(RunEnd how)
{
    RunEndReport report;
    report.how = how;
    return report;
}
inline RunEndReport endedWithDealsLeft(std::size_t dealsLeft)
{
    RunEndReport report = endedAs(RunEnd::DealsLeft);
    report.dealsLeft = dealsLeft;
    return report;
}
inline RunEndReport completedSkipping(std::size_t skippedByList)
{
    RunEndReport report = endedAs(RunEnd::Completed);
    report.skippedByList = skippedByList;
    return report;
}
