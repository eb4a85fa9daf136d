/*
 * Checks the list pages of pending deals against the code that reads them. Pages are fetched
 * through the fixture's visitor, turned by writtenOut() into the form the readers expect, then cut
 * by parsePendingDeals() and parseDealListRegion(), and the rows are compared with
 * market.pendingDeals(). One test looks at the raw page instead, because the order of its marks
 * decides whether the readers can cut it.
 */
#include <gtest/gtest.h>

#include "demo/demo_pages.h"
#include "demo_fixture.h"
#include "marketplace/pending_deals.h"
#include "text/text_helpers.h"
#include "text/text_services.h"
#include "written_out.h"

namespace {

using demo_list_page = DemoFixture;

bool holds(const Text& text, const Text& part)
{
    return text.find(part) != Text::npos;
}

} // namespace

TEST_F(demo_list_page, shows_the_first_ten_pending_deals_of_each_role_as_the_readers_cut_them)
{
    struct Case {
        bool iAmBuyer;
        RatingRole role;
        const char* total;
        const char* pages;
    };
    // The 12 sold deals need two pages of ten, the 5 bought ones a single page. The numbers are
    // texts because they are searched for in the page as written.
    for (const Case& c : {Case{false, RatingRole::Seller, "12", "2"}, Case{true, RatingRole::Buyer, "5", "1"}}) {
        SCOPED_TRACE(c.iAmBuyer ? "as buyer" : "as seller");
        const HttpReply reply = visitor.get(listUrl(c.iAmBuyer));
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.contentType, "text/html; charset=gbk");
        const Text page = writtenOut(reply.text());
        // The upper-case tag and the missing quotes come from writtenOut(); the raw page has
        // id="total".
        EXPECT_TRUE(holds(page, concatText("<INPUT type=hidden id=total name=total value=", c.total, ">")));

        const std::vector<DemoDeal> pending = market.pendingDeals(c.role);
        const std::size_t shown = std::min<std::size_t>(pending.size(), kDealsPerListPage);

        const std::vector<PendingDeal> rows = parsePendingDeals(page, sites);
        // One more than the deals shown, 11 for the seller and 6 for the buyer, which is why the
        // loop below compares rows[i + 1] with pending[i].
        ASSERT_EQ(rows.size(), shown + 1);
        EXPECT_EQ(rows[0].dealId, ""); // the page head
        for (std::size_t i = 0; i < shown; ++i) {
            SCOPED_TRACE(pending[i].dealId);
            EXPECT_EQ(rows[i + 1].title, pending[i].title);
            EXPECT_EQ(rows[i + 1].dealId, pending[i].dealId);
            EXPECT_EQ(rows[i + 1].counterpartUin, pending[i].counterpartUin);
        }

        // The list tool reads exactly the listed deals, the last one included.
        const DealListRegion region = parseDealListRegion(page, sites);
        EXPECT_EQ(region.pageCount, c.pages);
        // This reader has no row for the page head, so its indexes match those of `pending`.
        ASSERT_EQ(region.rows.size(), shown);
        for (std::size_t i = 0; i < shown; ++i) {
            SCOPED_TRACE(pending[i].dealId);
            // Unlike the other reader, this one leaves the closing tag on the title.
            EXPECT_EQ(region.rows[i].title, concatText(pending[i].title, "</A>"));
            EXPECT_EQ(region.rows[i].dealId, pending[i].dealId);
            EXPECT_EQ(region.rows[i].counterpartUin, pending[i].counterpartUin);
        }
    }
}

TEST_F(demo_list_page, is_written_the_way_the_legacy_markers_need_it)
{
    const Text raw = visitor.get(listUrl(false)).text();
    const std::size_t body = raw.find("<body");
    // PageInfo is called in the list region, so it must be defined before it.
    EXPECT_LT(raw.find("function PageInfo("), body);
    EXPECT_TRUE(holds(raw, "<script>PageInfo(\"eval_list\",1,2);</script>"));
    // White space between the div and the rating link would survive as a space.
    EXPECT_TRUE(holds(raw, concatText("<div><a href=\"", sites.accountBase, "/cgi-bin/rate?sDealID=")));
    // These marks bound the part of the page that holds the deals: every row and the page control
    // must lie between the first and the last of them.
    const std::size_t regionStart = raw.find("<div class=\"sideT\">");
    const std::size_t firstRow = raw.find("<td class=\"tdSide\">");
    const std::size_t regionEnd = raw.find("<div id=\"footV3\" class=\"m950\">");
    EXPECT_LT(body, regionStart);
    EXPECT_LT(regionStart, firstRow);
    // rfind gives the last row, so this holds for all rows and not just the first.
    EXPECT_LT(raw.rfind("<td class=\"tdSide\">"), raw.find("PageInfo(\"eval_list\""));
    EXPECT_LT(raw.find("PageInfo(\"eval_list\""), regionEnd);
    // The first and the last match are the same, so the end mark occurs once.
    EXPECT_EQ(regionEnd, raw.rfind("<div id=\"footV3\""));
}

TEST_F(demo_list_page, shows_the_deals_after_the_first_ten_on_the_next_page)
{
    // The address counts pages from 0 while PageInfo counts from 1, so page=1 is shown as page 2
    // of 2. type=1 asks for the seller's deals.
    const HttpReply reply = visitor.get(sites.accountBase + "/cgi-bin/rating?page=1&total=0&type=1");
    ASSERT_EQ(reply.status, 200);
    const Text page = writtenOut(reply.text());
    const std::vector<DemoDeal> pending = market.pendingDeals(RatingRole::Seller);
    const std::vector<PendingDeal> rows = parsePendingDeals(page, sites);
    // The page head and the 12 - 10 = 2 deals left over.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].dealId, pending[10].dealId);
    EXPECT_EQ(rows[2].dealId, pending[11].dealId);
    EXPECT_TRUE(holds(page, "<SCRIPT>PageInfo(\"eval_list\",2,2);</SCRIPT>"));
    EXPECT_TRUE(holds(page, "value=12>")); // "total" counts every page
}

TEST_F(demo_list_page, without_pending_deals_has_no_row_and_a_total_of_zero)
{
    market.setDeals({});
    const Text page = writtenOut(visitor.get(listUrl(false)).text());
    EXPECT_FALSE(holds(page, "<TD class=tdSide>"));
    EXPECT_TRUE(holds(page, "id=total name=total value=0>"));
    const auto rows = parsePendingDeals(page, sites);
    ASSERT_EQ(rows.size(), 1u); // the run ends on such a page
    EXPECT_EQ(rows[0].dealId, "");
}

TEST_F(demo_list_page, refuses_a_type_or_page_it_does_not_know)
{
    // The type is missing or 2, or the page is not a number or below zero; each must give an error
    // and not fall back to a first page.
    for (const char* query : {"page=0&total=0", "page=0&total=0&type=2", "page=x&total=0&type=1", "page=-1&type=0"}) {
        SCOPED_TRACE(query);
        const HttpReply reply = visitor.get(concatText(sites.accountBase, "/cgi-bin/rating?", query));
        EXPECT_EQ(reply.status, 400);
        EXPECT_FALSE(holds(reply.text(), "id=\"total\""));
    }
}
