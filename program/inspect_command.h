#pragma once
// The dry run: what a rating pass would do with a saved list page, without a
// browser or network. One JSON object per line, UTF-8.

#include <string>

#include "marketplace/rating_request.h"
#include "marketplace/site_config.h"
#include "text/text.h"

// For each row the pass visits: {"row", "title", "dealId", "counterpartUin",
// "browser", "url"} (browser and url null for a row without deal number; a
// row never sent also has "skipped": true, with a "reason" when its
// counterpart is never rated); then {"rows": n, "complete": true|false}
// with "skippedByList": N when the list of counterparts never rated took N
// deals.
std::string inspectRatingPage(const Text& page, const SiteConfig& sites, const RatingInputs& inputs);
