#pragma once
// One rating as the history keeps it: when it was sent, and each outcome.

#include "platform/clock.h"
#include "rating/run_ledger.h"

struct RatingEvent {
    DateTime at;
    LedgerEntry entry; // the deal, the text sent, the role and the outcome
    // Sent from the rating form in the visible browser by the user's own
    // click, not by a run.
    bool byHand = false;
};
