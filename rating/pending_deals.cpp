#include "pending_deals.h"

#include "platform/encoding.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

struct Markers {
    Text row = "<TD class=tdSide>";
    Text titleLeft = "target=_blank>";
    Text titleRight = "一口价"_gbk;
    Text dealIdLeft;
    Text dealIdRight = "\">评价"_gbk;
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
    for (const Text& segment : splitText(page, m.row)) {
        PendingDeal deal;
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
    const TextArray segments = splitText(region, m.row);
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        const Text& segment = segments[i];
        PendingDeal deal;
        deal.title = squeezeText(textBetween(segment, m.titleLeft, m.titleRight));
        deal.dealId = squeezeText(textBetween(segment, m.dealIdLeft, m.dealIdRight));
        deal.counterpartUin = textBetween(segment, m.chatCounterpartLeft, m.chatCounterpartRight);
        result.rows.push_back(std::move(deal));
    }
    return result;
}
