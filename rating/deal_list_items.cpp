/*
 * Writes a deal as one list item, with title, number and counterpart parted by "|", and reads the
 * number back out of such an item; the list's summary and the rating page's address are built here
 * too.
 */
#include "deal_list_items.h"

#include "platform/encoding.h"
#include "text/text_array.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

Text dealListItemText(const PendingDeal& deal)
{
    return concatText(deal.title, "|", deal.dealId, "|", deal.counterpartUin);
}

Text dealListSummary(const Text& total, const Text& pageCount)
{
    return concatText(gbk("需要评价的交易数量："), total, gbk("，页数："), pageCount);
}

Text dealRatingPageAddress(const SiteConfig& sites, const Text& dealId)
{
    return concatText(sites.accountBase, "/cgi-bin/rate?sDealID=", dealId);
}

std::optional<Text> dealIdOfListItem(const Text& item)
{
    // The split keeps empty fields: "||" has three, its deal number empty.
    const TextArray fields = splitText(item, "|");
    if (elementCount(fields) < 2)
        return std::nullopt;
    // Fields count from 1: "T|123|456" gives "123".
    return elementAt(fields, 2);
}
