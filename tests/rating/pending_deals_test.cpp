/*
 * Checks how a list page is cut into deals, on pages from listPageHtml, hand-written fragments and
 * a sample file. parsePendingDeals splits the whole page at the row markers and gives the text
 * before the first marker as a row too, so deals start at index 1. parseDealListRegion reads the
 * part between the sideT and footV3 divisions, gives no head row and adds the page count. They
 * also differ on the "</A>" that closes a title: the former drops it, the latter keeps it.
 */
#include "marketplace/pending_deals.h"

#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "rating/list_page.h"
#include "text/text_services.h"

namespace {

const SiteConfig sites = demoSiteConfig();

} // namespace

TEST(parse_pending_deals, page_head_is_row_one_and_each_marker_starts_a_row)
{
    // The blank in the first title is there to be squeezed out: "宝宝 连体衣" has to come back as
    // "宝宝连体衣".
    const Text page = listPageHtml(sites, {{"宝宝 连体衣", "1001", "20001"}, {"运动鞋", "1002-1", "20002"}}, "2");
    const auto rows = parsePendingDeals(page, sites);
    // Two deals and the head make three rows. The size is asserted, not just expected, because the
    // lines below index into the vector.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].dealId, "");
    EXPECT_EQ(rows[1].title, G("宝宝连体衣"));
    EXPECT_EQ(rows[1].dealId, "1001");
    EXPECT_EQ(rows[1].counterpartUin, "20001");
    EXPECT_EQ(rows[2].title, G("运动鞋"));
    EXPECT_EQ(rows[2].dealId, "1002-1");
    EXPECT_EQ(rows[2].counterpartUin, "20002");
}

TEST(parse_pending_deals, a_page_without_row_marker_is_one_row)
{
    const auto rows = parsePendingDeals(G("<HTML><BODY>请登录</BODY></HTML>"), sites);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dealId, "");
    // An empty page gives no row at all, unlike a page that has text but no marker.
    EXPECT_TRUE(parsePendingDeals("", sites).empty());
}

TEST(parse_pending_deals, fields_follow_the_squeeze_rules)
{
    // A deal number broken over lines is squeezed; a counterpart number is not.
    const Text segment =
        G("<TD class=tdSide><A href=x target=_blank>a</A>b</A>c 一口价<DIV><A href=\"") + sites.accountBase +
        "/cgi-bin/rate?sDealID=10\r\n 01" + G("\">评价</A></DIV><A href=\"") + sites.shopBase +
        "/cgi-bin/user_info?uin=200 01\" target=_blank>";
    const auto rows = parsePendingDeals(segment, sites);
    // The segment begins with the marker itself, yet the empty text ahead of it still counts as
    // row 0.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].title, "ab</A>c"); // only the first "</A>" goes
    EXPECT_EQ(rows[1].dealId, "1001");
    EXPECT_EQ(rows[1].counterpartUin, "200 01");
}

TEST(parse_pending_deals, a_marker_in_another_case_is_found_and_kept)
{
    const Text segment = G("<TD class=tdSide><a href=x TARGET=_BLANK>title</A>一口价");
    const auto rows = parsePendingDeals(segment, sites);
    ASSERT_EQ(rows.size(), 2u);
    // The upper-case spelling is matched as the start of the title but not cut off it, while the
    // lower-case one in the other tests is.
    EXPECT_EQ(rows[1].title, "TARGET=_BLANK>title");
}

TEST(parse_pending_deals, missing_markers_empty_only_their_field)
{
    const Text page = listPageHtml(sites, {{"no price word", "1001", "20001"}});
    // The price word is what ends a title. Without it the title has no end and comes back empty,
    // while both numbers are still found through their links.
    const Text withoutPrice = replaceText(page, G("一口价"), "");
    const auto rows = parsePendingDeals(withoutPrice, sites);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].title, "");
    EXPECT_EQ(rows[1].dealId, "1001");
    EXPECT_EQ(rows[1].counterpartUin, "20001");
}

TEST(parse_pending_deals, links_to_other_hosts_do_not_match)
{
    const SiteConfig other{"http://account.other", "http://shop.other", "http://chat.other"};
    const Text page = listPageHtml(other, {{"t", "1001", "20001"}});
    const auto rows = parsePendingDeals(page, sites);
    // The row marker names no host, so the row is still counted; only the numbers, which are
    // looked up behind the addresses in sites, stay empty.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].dealId, "");
    EXPECT_EQ(rows[1].counterpartUin, "");
}

TEST(parse_pending_deals, reads_the_shipped_sample_page)
{
    const auto page = readFileBytes(std::filesystem::path(BULKRATE_SAMPLES) / "rating-list.html");
    ASSERT_TRUE(page);
    const auto rows = parsePendingDeals(*page, sites);
    // The head and four deals. The title of row 3 shows that entities are not decoded: "&amp;"
    // stays as written.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].dealId, "2023010212345679-1");
    EXPECT_EQ(rows[3].title, G("iPhone手机壳&amp;钢化膜"));
    EXPECT_EQ(rows[4].counterpartUin, "20004");
}

TEST(parse_deal_list_region, lists_exactly_the_deals_of_the_region)
{
    struct Case {
        const char* name;
        Text page;
        std::vector<PendingDeal> rows;
        Text pageCount;
    };
    // The page count is the third argument of PageInfo, so listPageHtml's "4" and the hand-written
    // "1,2" give "4" and "2". Numbers beginning with 17 matter because the chat link ends in
    // ":17": in "1:17001:17" that text also stands right before the number.
    const Case cases[] = {
        {"one row per marker, the last one included, nothing from the head",
         listPageHtml(sites, {{"a</A>x", "1", "11"}, {"b", "2", "22"}, {"c", "3-1", "33"}}, "3", "4"),
         {{"a</A>x</A>", "1", "11"}, {"b</A>", "2", "22"}, {"c</A>", "3-1", "33"}},
         "4"},
        {"a counterpart whose number begins with 17",
         listPageHtml(sites, {{"t", "1", "17001"}, {"u", "2", "1717"}}),
         {{"t</A>", "1", "17001"}, {"u</A>", "2", "1717"}},
         "1"},
        {"a row with empty fields",
         G("<DIV class=sideT>head<TD class=tdSide>nothing here<TD class=tdSide><A href=x target=_blank>t 一口价") +
             "<DIV id=footV3 class=m950>",
         {{"", "", ""}, {"t", "", ""}},
         ""},
        {"a region without row markers", G("<DIV class=sideT><SCRIPT>PageInfo(\"eval_list\",1,2);</SCRIPT>") +
                                             "<DIV id=footV3 class=m950>",
         {},
         "2"},
        {"a page without the region", G("<BODY><TD class=tdSide>x</BODY>"), {}, ""},
        {"an empty page", "", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DealListRegion region = parseDealListRegion(c.page, sites);
        EXPECT_EQ(region.pageCount, c.pageCount);
        ASSERT_EQ(region.rows.size(), c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            SCOPED_TRACE(i + 1);
            EXPECT_EQ(region.rows[i].title, c.rows[i].title);
            EXPECT_EQ(region.rows[i].dealId, c.rows[i].dealId);
            EXPECT_EQ(region.rows[i].counterpartUin, c.rows[i].counterpartUin);
        }
    }
}

TEST(parse_pending_deals, numbers_come_only_from_the_links_of_the_row)
{
    // The seller's title stands first in the row; as text it is written with
    // "<" escaped, so it can hold the rest of a link but never its start.
    const std::string forged = sites.shopBase + "/cgi-bin/user_info?uin=99999\" target=_blank " + sites.chatBase +
                               "/pa?p=1:99999:17 &lt;A href=\"" + sites.shopBase + "/cgi-bin/user_info?uin=88888\" target=_blank";
    // The title goes into the page unescaped by the helper, so the forged text carries its own
    // "&lt;". A search for the bare address would stop at 99999, which stands before the real
    // links; the expected 20001 shows that the link's start is needed too.
    const auto rows = parsePendingDeals(listPageHtml(sites, {{forged, "1001", "20001"}}), sites);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].counterpartUin, "20001");
    EXPECT_EQ(rows[1].chatUin, "20001");
    EXPECT_EQ(rows[1].dealId, "1001");
}
