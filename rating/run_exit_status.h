#pragma once
// The status a run's end gives the program that ran it: the headless run
// exits with it, and the run journal keeps it for every run.

#include "rating/run_end.h"

enum RunExitStatus {
    kExitCompleted = 0,
    kExitNotARatingList = 1,
    kExitCannotStart = 2,
    kExitTimedOut = 3,
    kExitListUnavailable = 4,
    kExitDealsLeft = 5,
    kExitInterrupted = 6,
    kExitListUnreadable = 7,
};

int exitStatusOf(RunEnd end);
