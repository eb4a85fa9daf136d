/*
 * Fills the list box from the page in the visible browser and turns the selected item's text back
 * into a deal. Apart from the role flag no deal data is kept, so the text dealListItemText writes
 * must stay readable by dealIdOfListItem and dealOfListItem.
 */
#include "deal_list_tools.h"

void onListDealsClicked(DealListControls& controls, const SiteConfig& sites)
{
    const std::unique_ptr<WebPage> page = controls.makePage();
    page->attach(std::nullopt, controls.visibleBrowser.nativeWindow());
    const DealListRegion region = parseDealListRegion(page->pageText("outerHTML"), sites);
    const Text total = page->fieldValue("total", FindBy::Id);
    controls.summary.setText(dealListSummary(total, region.pageCount));
    // Noted at listing time for chosenDeal, because selecting a deal moves the browser on to
    // another address.
    controls.listedBuyerDeals = isBuyerRatingListAddress(page->pageText("URL"));
    controls.dealListBox.clear();
    for (const PendingDeal& deal : region.rows) {
        controls.dealListBox.addItem(dealListItemText(deal));
        controls.events.processEvents();
    }
    page->destroy();
}

void onDealSelected(DealListControls& controls, const SiteConfig& sites)
{
    const int selected = controls.dealListBox.selectedIndex();
    const std::optional<Text> dealId = dealIdOfListItem(controls.dealListBox.itemText(selected));
    if (dealId)
        controls.visibleBrowser.navigate(dealRatingPageAddress(sites, *dealId));
}

std::optional<ChosenDeal> chosenDeal(const DealListControls& controls)
{
    const int selected = controls.dealListBox.selectedIndex();
    if (selected < 0)
        return std::nullopt;
    const std::optional<PendingDeal> deal = dealOfListItem(controls.dealListBox.itemText(selected));
    if (!deal)
        return std::nullopt;
    return ChosenDeal{*deal, controls.listedBuyerDeals};
}
