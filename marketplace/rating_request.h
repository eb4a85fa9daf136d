#pragma once
// The two addresses of a rating run: the rating-list page for a role, and
// the submission of one positive rating for one deal.

#include <cstdint>
#include <set>

#include "marketplace/site_config.h"
#include "text/text.h"

// What the user has typed and ticked, read from the boxes for every row.
struct RatingInputs {
    Text ratingText;
    Text ownUin;      // exactly as typed
    bool iAmBuyer = false;
    // Counterparts the user never rates (their QQ numbers): their deals are
    // left as they are.
    std::set<Text> skippedCounterparts = {};
};

// Who is who in a submission.
struct RatingRoles {
    Text operatorRole; // "0" buyer, "1" seller
    Text buyerUin;
    Text sellerUin;
};

RatingRoles ratingRoles(const RatingInputs& inputs, const Text& counterpartUin);

Text buildRatingUrl(const SiteConfig& sites, const Text& dealId, const Text& counterpartUin,
                    const RatingInputs& inputs);

// `dateTimeValue` is the current date-time's numeric value: the random number
// is drawn right after seeding with its whole part. `pageIndex`: which page
// of a list of several, from 0.
Text buildRatingListUrl(const SiteConfig& sites, bool iAmBuyer, double dateTimeValue, int pageIndex = 0);
