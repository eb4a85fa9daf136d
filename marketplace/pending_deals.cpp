#include "pending_deals.h"

#include "platform/encoding.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

constexpr std::string_view kPageCountLeft = "<SCRIPT>PageInfo(\"eval_list\",1,";
constexpr std::string_view kPageCountRight = ");";

struct Markers {
    Text row = "<TD class=tdSide>";
    Text titleLeft = "target=_blank>";
    Text titleRight = "一口价"_gbk;
    Text dealIdLeft;
    Text dealIdRight = "\">评价"_gbk;
    Text counterpartRight = "\" target=_blank";
    Text counterpartLinkLeft;
    Text chatCounterpartLinkLeft;
    Text chatCounterpartLeft;
    Text chatCounterpartRight = ":17";
    Text regionLeft = "<DIV class=sideT>";
    Text regionRight = "<DIV id=footV3 class=m950>";
    Text pageCountLeft{kPageCountLeft};
    Text pageCountRight{kPageCountRight};

    explicit Markers(const SiteConfig& sites)
        : dealIdLeft(concatText("<DIV><A href=\"", sites.accountBase, "/cgi-bin/rate?sDealID=")),
          counterpartLinkLeft(concatText("<A href=\"", sites.shopBase, "/cgi-bin/user_info?uin=")),
          chatCounterpartLinkLeft(concatText("<A href=\"", sites.chatBase, "/pa?p=1:")),
          chatCounterpartLeft(concatText(sites.chatBase, "/pa?p=1:"))
    {
    }
};

// squeezeText(textBetween(segment, left, right)) in one pass and one
// allocation: the field without its exact-case left marker, without blanks,
// up to the first NUL.
Text squeezedBetween(std::string_view segment, std::string_view left, std::string_view right)
{
    const long long p = findText(segment, left, 1, true);
    if (p < 0)
        return {};
    const long long q = findText(segment, right, p, true);
    if (q < 0)
        return {};
    const std::string_view piece = segment.substr(static_cast<std::size_t>(p - 1), static_cast<std::size_t>(q - p));
    const long long marker = left.empty() ? -1 : findText(piece, left, 1, false);
    const std::size_t cut = marker < 0 ? piece.size() : static_cast<std::size_t>(marker - 1);
    const std::size_t resume = marker < 0 ? piece.size() : cut + left.size();
    Text out;
    if (piece.size() > 64) // short fields fit in the string itself
        out.reserve(piece.size());
    for (const std::string_view part : {piece.substr(0, cut), piece.substr(resume)}) {
        for (const char c : part) {
            if (c == '\0')
                return out;
            if (c != '\r' && c != '\n' && c != '\t' && c != ' ')
                out.push_back(c);
        }
    }
    return out;
}

// The chat link's number. Its end ":17" is looked for after the whole start:
// the start ends in ":", so a number beginning with 17 would end it there.
Text chatCounterpart(std::string_view segment, std::string_view start, const Markers& m)
{
    const long long left = findText(segment, start, 1, true);
    if (left <= 0)
        return {};
    const long long from = left + static_cast<long long>(start.size());
    const long long right = findText(segment, m.chatCounterpartRight, from, true);
    if (right <= 0)
        return {};
    return replaceText(middleText(segment, left, right - left), start, {}, 1, 1);
}

PendingDeal readRow(std::string_view segment, const Markers& m, bool engine)
{
    PendingDeal deal;
    deal.title = squeezedBetween(segment, m.titleLeft, m.titleRight);
    if (engine) {
        if (const long long link = findText(deal.title, "</A>", 1, false); link > 0)
            deal.title.erase(static_cast<std::size_t>(link - 1), 4);
    }
    deal.dealId = squeezedBetween(segment, m.dealIdLeft, m.dealIdRight);
    if (engine) {
        // The user link's own start: the seller's title comes first in the
        // row and may hold the rest of such a link as text.
        deal.counterpartUin = textBetween(segment, m.counterpartLinkLeft, m.counterpartRight);
        deal.chatUin = chatCounterpart(segment, m.chatCounterpartLinkLeft, m);
    } else {
        deal.counterpartUin = chatCounterpart(segment, m.chatCounterpartLeft, m);
    }
    return deal;
}

} // namespace

std::vector<PendingDeal> parsePendingDeals(const Text& page, const SiteConfig& sites)
{
    const Markers m(sites);
    const std::vector<std::string_view> segments = splitTextViews(page, m.row);
    std::vector<PendingDeal> rows;
    rows.reserve(segments.size());
    for (const std::string_view segment : segments)
        rows.push_back(readRow(segment, m, true));
    return rows;
}

Text listPageCount(const Text& page) { return textBetween(page, kPageCountLeft, kPageCountRight); }

DealListRegion parseDealListRegion(const Text& page, const SiteConfig& sites)
{
    const Markers m(sites);
    // The region as textBetween cuts it; where the page spells the left
    // marker as it is written here (always, on a list page) it is a view
    // into the page instead of a copy of most of it.
    Text copied;
    std::string_view region;
    const long long left = findText(page, m.regionLeft, 1, true);
    const long long right = left < 0 ? -1 : findText(page, m.regionRight, left, true);
    if (right >= 0 && findText(page, m.regionLeft, left, false) == left &&
        right - left >= static_cast<long long>(m.regionLeft.size()))
        region = std::string_view(page).substr(static_cast<std::size_t>(left - 1) + m.regionLeft.size(),
                                               static_cast<std::size_t>(right - left) - m.regionLeft.size());
    else
        region = copied = textBetween(page, m.regionLeft, m.regionRight);
    DealListRegion result;
    result.pageCount = textBetween(region, m.pageCountLeft, m.pageCountRight);
    // One deal per row marker: what stands before the first marker is the
    // region's head, and the last deal runs to the region's end.
    const std::vector<std::string_view> segments = splitTextViews(region, m.row);
    if (segments.size() > 1)
        result.rows.reserve(segments.size() - 1);
    for (std::size_t i = 1; i < segments.size(); ++i)
        result.rows.push_back(readRow(segments[i], m, false));
    return result;
}
