#pragma once
// What the deal list tools show and read back: one list item per deal, the
// summary of a list page, and the address of a deal's own rating page.

#include <optional>

#include "marketplace/pending_deals.h"
#include "marketplace/site_config.h"
#include "text/text.h"

// The title as a person reads it: without the page's markup, its entities
// turned into their characters, and "|" (the items' field separator) as
// "｜".
Text plainDealTitle(const Text& title);
// plain title|dealId|counterpartUin, each field whole GBK characters
Text dealListItemText(const PendingDeal& deal);
// "需要评价的交易数量：" total "，页数：" page count
Text dealListSummary(const Text& total, const Text& pageCount);
// The deal's own rating page, the one its rating link leads to.
Text dealRatingPageAddress(const SiteConfig& sites, const Text& dealId);
// The deal number such an address names ("sDealID="), or "".
Text dealIdOfRatingPageAddress(const Text& address);
// The deal number of a list item: its second field (split on characters),
// possibly empty; nothing
// for an item with fewer than two fields.
std::optional<Text> dealIdOfListItem(const Text& item);
// The deal a list item shows, its title as shown; nothing for an item with
// fewer than three fields. Items are split at "|" characters, never at the
// byte 0x7C inside a two-byte character.
std::optional<PendingDeal> dealOfListItem(const Text& item);
// Whether a rating-list address is the list of deals the buyer has to rate
// ("type=0"); the seller's is "type=1".
bool isBuyerRatingListAddress(const Text& address);
