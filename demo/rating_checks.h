#pragma once
// The marketplace's strict checks of a rating, against the demo user's deals.
// A rating either matches its deal in every field and is recorded, or it is
// refused with the reason shown on the error page and nothing is recorded.

#include <string_view>

#include "demo/deal_book.h"

struct RatingVerdict {
    Text problem; // GBK; empty when the rating is accepted
    RatingRecord record;

    bool accepted() const { return problem.empty(); }
};

// The query of a rating link's request ("sDealId=...&...&nIsNewDeal=..."),
// still form-encoded. The time of the record is left to the caller.
RatingVerdict checkRatingRequest(const DealBook& book, std::string_view encodedQuery);

// The body posted by the deal rating page's form, still form-encoded.
RatingVerdict checkRatingForm(const DealBook& book, std::string_view encodedBody);
