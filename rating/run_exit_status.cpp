/*
 * Turns the way a run ended into its process status; an expired session shares the status of a
 * page that is no rating list, and Stopped that of Interrupted.
 */
#include "run_exit_status.h"

int exitStatusOf(RunEnd end)
{
    switch (end) {
    case RunEnd::Completed: return kExitCompleted;
    case RunEnd::NotARatingList:
    case RunEnd::SessionExpired: return kExitNotARatingList;
    case RunEnd::ListUnavailable: return kExitListUnavailable;
    case RunEnd::DealsLeft: return kExitDealsLeft;
    case RunEnd::TimedOut: return kExitTimedOut;
    case RunEnd::ListUnreadable: return kExitListUnreadable;
    case RunEnd::Stopped:
    case RunEnd::Interrupted: return kExitInterrupted;
    }
    return kExitInterrupted;
}
