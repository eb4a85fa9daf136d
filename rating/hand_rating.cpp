/*
 * Builds the history record of one rating sent by hand, with a send count of 1.
 */
#include "hand_rating.h"

RatingEvent handSentRating(const SubmittedRatingForm& form, const std::optional<ChosenDeal>& chosen,
                           bool buyerBoxTicked, DateTime at)
{
    RatingEvent event{at, {}, true};
    LedgerEntry& entry = event.entry;
    // An empty form number matches no deal, so a form without one cannot borrow the chosen deal's
    // title.
    const bool chosenDealSent = chosen && !form.dealId.empty() && chosen->deal.dealId == form.dealId;
    entry.deal = chosenDealSent ? chosen->deal : PendingDeal{{}, form.dealId, {}};
    entry.buyer = chosenDealSent ? chosen->buyer : buyerBoxTicked;
    entry.ratingText = form.ratingText;
    entry.sendCount = 1;
    entry.outcome = RatingOutcome::Sent;
    return event;
}
