#pragma once
// The deal list tools: the rating-list page the user has open in the visible
// browser is listed deal by deal in a list box, and choosing a deal there
// opens that deal's own rating page in the same browser, where it can be
// rated by hand. They share nothing with the rating run.

#include <functional>
#include <memory>

#include "page/web_page.h"
#include "platform/controls.h"
#include "marketplace/deal_list_items.h"
#include "rating/hand_rating.h"
#include "marketplace/site_config.h"

struct DealListControls {
    Browser& visibleBrowser;
    Label& summary;         // the deal count and page count; never the rating text box
    ListBox& dealListBox;   // the deals, one item each
    EventPump& events;
    // Makes the page object bound to the visible browser for one click.
    std::function<std::unique_ptr<WebPage>()> makePage = [] { return std::make_unique<WebPage>(); };
    // The listed deals are the buyer's to rate: their list was "type=0".
    bool listedBuyerDeals = false;
};

// Lists the deals of the page in the visible browser: the summary goes to
// its own label (the rating text box holds what the user will send), the
// list box is emptied and gets one item per deal,
// shown as it is added.
void onListDealsClicked(DealListControls& controls, const SiteConfig& sites);

// Opens the rating page of the chosen item's deal (its second field). An
// item with fewer than two fields, or no selection, opens nothing; an item
// whose deal number is empty opens the address without one.
void onDealSelected(DealListControls& controls, const SiteConfig& sites);

// The deal chosen in the list box, with the role of the list it came from;
// nothing without a selection.
std::optional<ChosenDeal> chosenDeal(const DealListControls& controls);
