#pragma once
// Readers of the rating-list page. The page is the document's HTML as the
// browser writes it out; it is cut into rows at a fixed marker and each row's
// fields are cut out between fixed markers, which include the site bases.

#include <vector>

#include "marketplace/site_config.h"
#include "text/text.h"

struct PendingDeal {
    Text title;          // display only
    Text dealId;         // empty when the row has no rating link
    Text counterpartUin; // the other party's account number, from the row's own user link
    Text chatUin = {};   // the number of the row's chat link; empty without one
};

struct DealListRegion {
    std::vector<PendingDeal> rows;
    Text pageCount;
};

// One row per segment of the page split at the row marker, in page order;
// row 1 is the page head. Rows without a deal number keep their place. The
// numbers come only from links: a marker that begins a tag ("<A href=") is
// never text or an attribute value in the written page, where "<" is
// written as "&lt;".
std::vector<PendingDeal> parsePendingDeals(const Text& page, const SiteConfig& sites);

// The page count of the list's PageInfo script call, as the page writes it.
Text listPageCount(const Text& page);

// One row per row marker of the list region, in order, and the page count
// from the region's PageInfo script call.
DealListRegion parseDealListRegion(const Text& page, const SiteConfig& sites);
