/*
 * Cuts the deals out of a list page by searching for fixed pieces of its markup, without building
 * a tree of it. parsePendingDeals goes over the whole page and takes the counterpart from the user
 * link; parseDealListRegion keeps to the list's region, reads the page count as well and takes the
 * counterpart from the chat link. Both split at the same row marker, so a change in the site's
 * markup is met in Markers.
 */
#include "pending_deals.h"

#include "platform/encoding.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

// Left and right are the texts that stand around a value. Those holding a site's address are built
// from SiteConfig, so the links are found only under the configured bases.
struct Markers {
    Text row = "<TD class=tdSide>";
    Text titleLeft = "target=_blank>";
    Text titleRight = gbk("一口价");
    Text dealIdLeft;
    Text dealIdRight = gbk("\">评价");
    Text counterpartLeft;
    Text counterpartRight = "\" target=_blank";
    Text chatCounterpartLeft;
    Text chatCounterpartRight = ":17";
    Text regionLeft = "<DIV class=sideT>";
    Text regionRight = "<DIV id=footV3 class=m950>";
    Text pageCountLeft = "<SCRIPT>PageInfo(\"eval_list\",1,";
    Text pageCountRight = ");";

    explicit Markers(const SiteConfig& sites)
        : dealIdLeft(concatText("<DIV><A href=\"", sites.accountBase, "/cgi-bin/rate?sDealID=")),
          counterpartLeft(concatText(sites.shopBase, "/cgi-bin/user_info?uin=")),
          chatCounterpartLeft(concatText(sites.chatBase, "/pa?p=1:"))
    {
    }
};

} // namespace

std::vector<PendingDeal> parsePendingDeals(const Text& page, const SiteConfig& sites)
{
    const Markers m(sites);
    std::vector<PendingDeal> rows;
    // Unlike in parseDealListRegion, the piece before the first row marker is kept as a row too.
    for (const Text& segment : splitText(page, m.row)) {
        PendingDeal deal;
        // The title's link closes ahead of the right marker, so its "</A>" is cut out along with
        // the title and removed here.
        deal.title = replaceText(squeezeText(textBetween(segment, m.titleLeft, m.titleRight)), "</A>", {}, 1, 1);
        deal.dealId = squeezeText(textBetween(segment, m.dealIdLeft, m.dealIdRight));
        deal.counterpartUin = textBetween(segment, m.counterpartLeft, m.counterpartRight);
        rows.push_back(std::move(deal));
    }
    return rows;
}

DealListRegion parseDealListRegion(const Text& page, const SiteConfig& sites)
{
    const Markers m(sites);
    const Text region = textBetween(page, m.regionLeft, m.regionRight);
    DealListRegion result;
    result.pageCount = textBetween(region, m.pageCountLeft, m.pageCountRight);
    // One deal per row marker: what stands before the first marker is the
    // region's head, and the last deal runs to the region's end.
    const TextArray segments = splitText(region, m.row);
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const Text& segment = segments[i];
        PendingDeal deal;
        deal.title = squeezeText(textBetween(segment, m.titleLeft, m.titleRight));
        deal.dealId = squeezeText(textBetween(segment, m.dealIdLeft, m.dealIdRight));
        // The chat link's end ":17" is looked for after the whole start: the
        // start ends in ":", so a number beginning with 17 would end it there.
        const long long left = findText(segment, m.chatCounterpartLeft, 1, true);
        if (left > 0) {
            const long long from = left + static_cast<long long>(m.chatCounterpartLeft.size());
            // The cut below runs from the start marker to the end marker, and the start is then
            // removed. With a start of 30 characters at 101 and a number of 9 digits, from is 131
            // and right is 140: 39 characters are cut and 9 stay. Without either marker the
            // counterpart stays empty.
            const long long right = findText(segment, m.chatCounterpartRight, from, true);
            if (right > 0)
                deal.counterpartUin =
                    replaceText(middleText(segment, left, right - left), m.chatCounterpartLeft, {}, 1, 1);
        }
        result.rows.push_back(std::move(deal));
    }
    return result;
}
