#pragma once
// The list readers as they stood before they were made faster, with the text
// services they used, for differential checks: the fast readers must give
// the same bytes for every page.

#include <string_view>
#include <vector>

#include "marketplace/pending_deals.h"
#include "text/text.h"

namespace reference {

long long findText(std::string_view text, std::string_view sub, long long start, bool ignoreCase);
Text replaceText(std::string_view text, std::string_view find, std::string_view replacement, long long start,
                 long long count);
std::vector<Text> splitText(std::string_view text, std::string_view delimiter);
Text textBetween(std::string_view text, std::string_view left, std::string_view right, bool caseSensitive = false,
                 int mode = 0);
Text squeezeText(std::string_view text);
std::vector<PendingDeal> parsePendingDeals(const Text& page, const SiteConfig& sites);
DealListRegion parseDealListRegion(const Text& page, const SiteConfig& sites);

} // namespace reference
