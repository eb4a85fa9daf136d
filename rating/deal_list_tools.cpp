/*
 * Fills the deal list from the page in the browser box and opens the rating page of the deal
 * picked in it. The item text in the list box is what links the two clicks: onDealSelected splits
 * the deal number out of what dealListItemText wrote.
 */
#include "deal_list_tools.h"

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

void onListDealsClicked(DealListControls& controls, const SiteConfig& sites)
{
    const std::unique_ptr<WebPage> page = controls.makePage();
    page->attach(std::nullopt, controls.网页浏览框1.nativeWindow());
    const DealListRegion region = parseDealListRegion(page->pageText("outerHTML"), sites);
    const Text total = page->fieldValue("total", 0);
    controls.编辑框1.setText(dealListSummary(total, region.pageCount));
    controls.列表框1.clear();
    for (const PendingDeal& deal : region.rows) {
        controls.列表框1.addItem(dealListItemText(deal));
        // Lets the window handle its events between rows, so a long list does not freeze it.
        controls.events.processEvents();
    }
    page->destroy();
}

void onDealSelected(DealListControls& controls, const SiteConfig& sites)
{
    const int selected = controls.列表框1.selectedIndex();
    // The split keeps empty fields: "||" has three, its deal number empty.
    const TextArray fields = splitText(controls.列表框1.itemText(selected), "|");
    if (elementCount(fields) < 2)
        return;
    // Fields count from 1, so the second is the deal number: "T|123|456" opens the page for 123.
    controls.网页浏览框1.navigate(dealRatingPageAddress(sites, elementAt(fields, 2)));
}
