/*
 * Runs the deal list handlers against in-memory controls and a fake page. A listing click reads
 * the page into a summary label and a list box, and choosing an item opens the rating page of its
 * deal. Between the two steps a deal lives only as one text, title|deal number|counterpart, so the
 * tests also cover building that text, splitting it and finding the deal number in an address. The
 * fixture's show() decides which page the next click reads.
 */
#include "window/deal_list_tools.h"

#include <gtest/gtest.h>

#include "doubles/memory_controls.h"
#include "rating/list_page.h"

namespace {

const SiteConfig sites = demoSiteConfig();

// The document the visible browser shows.
class ShownPage final : public WebPage {
public:
    ShownPage(const Text& html, const Text& total, const Text& address) : html_(html), total_(total), address_(address) {}
    bool attach(std::optional<AutoObject>, std::optional<WindowHandle>) override { return true; }
    // Only these two names are answered. Asking for another property gives an empty text, not a
    // failure.
    Text pageText(const Text& name) override { return name == "outerHTML" ? html_ : name == "URL" ? address_ : Text{}; }
    Text fieldValue(const Text& id, int mode) override { return id == "total" && mode == 0 ? total_ : Text{}; }

private:
    Text html_;
    Text total_;
    Text address_;
};

class DealListTools : public ::testing::Test {
protected:
    void show(const Text& html, const Text& total, const Text& address = {})
    {
        // The page texts are captured by copy, so the factory can still build pages after the
        // caller's temporaries are gone, and again for a second click.
        controls.makePage = [=] { return std::make_unique<ShownPage>(html, total, address); };
    }

    MemoryBrowser visible{7};
    MemoryLabel summary;
    MemoryListBox deals;
    MemoryEventPump events;
    // Declared last because members are built in declaration order and this one is built from the
    // four above.
    DealListControls controls{visible, summary, deals, events};
};

} // namespace

TEST_F(DealListTools, listing_writes_the_summary_and_shows_each_deal_as_it_is_added)
{
    // The page's total element says 13 while only three deals are listed, so the summary cannot be
    // counting rows. The middle deal has empty fields and must still take its place, as "||".
    show(listPageHtml(sites, {{"童装 套装", "1001", "20001"}, {"", "", ""}, {"鞋", "1003-2", "17003"}}, "3", "2"),
         "13");
    std::vector<int> shownAtPump;
    // Notes the length of the list at each pump. The expected 1, 2, 3 means exactly one pump after
    // each added deal, not one at the end.
    events.duringPump = [&] { shownAtPump.push_back(deals.count()); };
    onListDealsClicked(controls, sites);

    EXPECT_EQ(summary.text(), G("需要评价的交易数量：13，页数：2"));
    EXPECT_EQ(deals.items, (std::vector<Text>{G("童装套装|1001|20001"), "||", G("鞋|1003-2|17003")}));
    EXPECT_EQ(shownAtPump, (std::vector<int>{1, 2, 3}));

    // A second click empties the list before it fills it again.
    onListDealsClicked(controls, sites);
    EXPECT_EQ(deals.count(), 3);
}

TEST_F(DealListTools, a_page_that_is_no_rating_list_gives_an_empty_summary_and_list)
{
    // A leftover item, so that a count of 0 shows the list is emptied even when the page yields no
    // deals.
    deals.addItem("old|1|2");
    show(G("<HTML><BODY>请登录</BODY></HTML>"), "");
    onListDealsClicked(controls, sites);
    EXPECT_EQ(summary.text(), G("需要评价的交易数量：，页数："));
    EXPECT_EQ(deals.count(), 0);

    // The total is the page's own element, found also without the region.
    show(G("<HTML><BODY>维护中</BODY></HTML>"), "7");
    onListDealsClicked(controls, sites);
    EXPECT_EQ(summary.text(), G("需要评价的交易数量：7，页数："));
}

TEST(deal_list_item, shows_the_title_as_plain_text_and_keeps_its_fields_apart)
{
    const struct {
        const char* title;
        const char* shown;
    } cases[] = {
        {"全新纯棉短袖T恤男款</A>", "全新纯棉短袖T恤男款"},
        {"<B>新款</B>T恤", "新款T恤"},
        {"T恤&amp;短裤&lt;2件&gt;", "T恤&短裤<2件>"},
        {"&quot;包邮&quot;&#39;", "\"包邮\"'"},
        {"上衣|裤子", "上衣｜裤子"}, // a "|" would move the deal number to another field
        {"5<6", "5<6"},          // no tag: kept as it stands
        {"&unknown;", "&unknown;"},
    };
    for (const auto& c : cases) {
        const PendingDeal deal{G(c.title), "1001", "20001"};
        EXPECT_EQ(dealListItemText(deal), G(c.shown) + "|1001|20001") << c.title;
        // The number must still be the second field after the title is cleaned. With "上衣|裤子" the
        // bar turns into the full-width "｜", so the split finds 1001 and not 裤子.
        EXPECT_EQ(dealIdOfListItem(dealListItemText(deal)), "1001") << c.title;
    }
}

TEST_F(DealListTools, choosing_a_deal_opens_its_rating_page_when_the_item_has_a_second_field)
{
    // One "|" is enough to open a page: "a|b" opens b, and "||" opens an address with an empty
    // number. Without a bar, or with nothing selected (-1), the browser is left alone.
    const struct {
        const char* item;
        int selected;
        const char* opened; // nullptr: nothing opened
    } cases[] = {
        {"title|2011031600012350|8086", 0, "/cgi-bin/rate?sDealID=2011031600012350"},
        {"title|77005678-20110311-0000001288|39999", 0, "/cgi-bin/rate?sDealID=77005678-20110311-0000001288"},
        {"||", 0, "/cgi-bin/rate?sDealID="},
        {"a|b", 0, "/cgi-bin/rate?sDealID=b"},
        {"no fields", 0, nullptr},
        {"", 0, nullptr},
        {"title|1|2", -1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        deals.clear();
        deals.addItem(c.item);
        deals.selected = c.selected;
        visible.addresses.clear();
        onDealSelected(controls, sites);
        if (c.opened == nullptr) {
            EXPECT_TRUE(visible.addresses.empty());
        } else {
            EXPECT_EQ(visible.addresses, std::vector<Text>{sites.accountBase + c.opened});
        }
    }
}

TEST_F(DealListTools, the_chosen_deal_comes_with_the_role_of_the_list_it_was_listed_from)
{
    const Text page = listPageHtml(sites, {{"水杯", "7002-1", "17002"}, {"雨伞", "7001", "20001"}}, "2", "1");
    // The buyer role needs a query parameter named exactly type with the value exactly 0. So
    // subtype=0, type=01 and a type=0 behind "#" do not count, and an empty address gives false.
    const struct {
        const char* address;
        bool buyer;
    } cases[] = {
        {"/cgi-bin/rating?page=0&total=0&type=1", false},
        {"/cgi-bin/rating?page=0&total=0&type=0", true},
        {"/cgi-bin/rating?type=0&page=1", true},
        {"/cgi-bin/rating?page=0&subtype=0&type=1", false},
        {"/cgi-bin/rating?page=0&type=01", false},
        {"/cgi-bin/rating#type=0", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        show(page, "2", *c.address ? sites.accountBase + c.address : Text{});
        onListDealsClicked(controls, sites);
        deals.selected = -1;
        EXPECT_FALSE(chosenDeal(controls));
        // Takes the second deal, so an answer that ignored the selected index would return 7002-1
        // instead of 7001.
        deals.selected = 1;
        const std::optional<ChosenDeal> chosen = chosenDeal(controls);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(chosen->deal.title, G("雨伞"));
        EXPECT_EQ(chosen->deal.dealId, "7001");
        EXPECT_EQ(chosen->deal.counterpartUin, "20001");
        EXPECT_EQ(chosen->buyer, c.buyer);
    }
}

TEST(deal_list_item, gives_back_the_deal_it_shows_and_a_rating_page_its_deal_number)
{
    // Giving a whole deal back takes all three fields, though they may be empty. That is stricter
    // than opening a page: "a|b" gives nothing here.
    const struct {
        const char* item;
        std::optional<PendingDeal> deal;
    } cases[] = {
        {"水杯|7002-1|17002", PendingDeal{G("水杯"), "7002-1", "17002"}},
        {"||", PendingDeal{"", "", ""}},
        {"a|b", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const std::optional<PendingDeal> deal = dealOfListItem(G(c.item));
        ASSERT_EQ(deal.has_value(), c.deal.has_value());
        if (deal) {
            EXPECT_EQ(deal->title, c.deal->title);
            EXPECT_EQ(deal->dealId, c.deal->dealId);
            EXPECT_EQ(deal->counterpartUin, c.deal->counterpartUin);
        }
    }
    // A two-byte character whose second byte is "|" stays in the title.
    const Text title = "\x81|\x81|";
    // The title is two characters in four bytes. A split that looked at single bytes would cut it
    // after the first \x81 and take the wrong deal number.
    const std::optional<PendingDeal> twoByte = dealOfListItem(dealListItemText({title, "9", "8"}));
    ASSERT_TRUE(twoByte);
    EXPECT_EQ(twoByte->title, title);
    EXPECT_EQ(twoByte->dealId, "9");

    EXPECT_EQ(dealIdOfRatingPageAddress(dealRatingPageAddress(sites, "7002-1")), "7002-1");
    // The number ends at the next "&", and the parameter name has to match whole, so xsDealID=9
    // below gives an empty text, as does an address without the parameter.
    EXPECT_EQ(dealIdOfRatingPageAddress(sites.accountBase + "/cgi-bin/rate?x=1&sDealID=9&y=2#a"), "9");
    EXPECT_EQ(dealIdOfRatingPageAddress(sites.accountBase + "/cgi-bin/rate?xsDealID=9"), "");
    EXPECT_EQ(dealIdOfRatingPageAddress(sites.accountBase + "/cgi-bin/rating"), "");
}
