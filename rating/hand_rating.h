#pragma once
// A rating the user sent by hand, by submitting the rating form the visible
// browser shows, kept in the history beside the runs' ratings. What is known
// at the click is recorded, and nothing more: the deal, the text sent and
// the role, with the outcome "已提交"; the marketplace's word is not judged.

#include <optional>

#include "platform/clock.h"
#include "marketplace/pending_deals.h"
#include "rating/rating_event.h"
#include "text/text.h"

// The rating form as it was at the click on its submit button.
struct SubmittedRatingForm {
    Text dealId;     // the form's deal number, else the page address's; may be empty
    Text ratingText; // the form's rating text field
};

// The deal chosen in the deal list, and whether that list was the buyer's.
struct ChosenDeal {
    PendingDeal deal;
    bool buyer = false;
};

// The record of a form submitted by hand. The chosen deal lends its title,
// counterpart and role only when it is the form's deal; otherwise the role
// is the one the buyer check box says.
RatingEvent handSentRating(const SubmittedRatingForm& form, const std::optional<ChosenDeal>& chosen,
                           bool buyerBoxTicked, DateTime at);
