/*
 * Checks the demo marketplace from opening its port to the pages it serves. The plain tests make
 * their own DemoMarketplace or read the seed deals directly. The others share DemoFixture, whose
 * site addresses, server and visitor they use; its two aliases let one fixture serve two suites,
 * as TEST_F takes the suite name from the class name. Pages are asked for over HTTP and judged by
 * status, content type and text found in the body.
 */
#include <gtest/gtest.h>
#include <set>

#include "demo/demo_pages.h"
#include "demo_fixture.h"
#include "text/text_helpers.h"

namespace {

using demo_sites = DemoFixture;
using demo_sign_in = DemoFixture;

} // namespace

TEST(demo_marketplace, serves_its_sites_at_the_port_it_reports)
{
    DemoMarketplace market;
    const auto port = market.start();
    // Asserted, since *port is read from here on.
    ASSERT_TRUE(port.has_value());
    EXPECT_EQ(market.port(), *port);
    EXPECT_EQ(market.start(), port); // already serving
    const SiteConfig sites = market.sites();
    const SiteConfig expected = demoSiteConfig(*port);
    EXPECT_EQ(sites.accountBase, expected.accountBase);
    EXPECT_EQ(sites.shopBase, expected.shopBase);
    EXPECT_EQ(sites.chatBase, expected.chatBase);
    DemoClient client;
    // Equal strings would not show that anything listens there, so one page is really fetched.
    EXPECT_EQ(client.get(sites.accountBase + "/").status, 200);
}

TEST(demo_marketplace, refuses_a_port_whose_digits_begin_with_17)
{
    DemoMarketplace market;
    EXPECT_FALSE(market.start(17080).has_value());
    EXPECT_EQ(market.port(), 0);
}

TEST(demo_marketplace, seeds_deals_for_both_roles_that_the_list_readers_can_cut_out)
{
    std::size_t seller = 0, buyer = 0, newNumbers = 0;
    std::set<Text> ids;
    for (const DemoDeal& deal : demoSeedDeals()) {
        SCOPED_TRACE(deal.dealId);
        (deal.userRole == RatingRole::Seller ? seller : buyer) += 1;
        // The comparison adds 1 for an id with a hyphen and 0 for one without.
        newNumbers += deal.dealId.find('-') != Text::npos;
        EXPECT_TRUE(ids.insert(deal.dealId).second);
        // rfind with position 0 looks at the start alone: "17345" gives 0 and fails, while "21745"
        // gives npos and passes.
        EXPECT_NE(deal.counterpartUin.rfind("17", 0), 0u);
        EXPECT_NE(deal.counterpartUin, kDemoUserUin);
        EXPECT_EQ(squeezeText(deal.title), deal.title); // the reader squeezes titles
        EXPECT_EQ(G(gbkToUtf8(deal.title)), deal.title);
    }
    // Strictly greater: exactly one full page of deals would leave nothing for a second page.
    EXPECT_GT(seller, static_cast<std::size_t>(kDealsPerListPage)); // more than one page
    EXPECT_GE(buyer, 3u);
    EXPECT_GE(newNumbers, 2u);
}

TEST_F(demo_sites, tells_the_sites_apart_by_the_host_header)
{
    struct Case {
        Text url;
        int status;
        const char* contentType;
        std::string shows; // UTF-8, or the start of the body for an image
    };
    // A host name that belongs to none of the three sites, at the same port, so the Host header
    // alone sets this request apart.
    const Text other = "http://other.localhost:" + std::to_string(market.port());
    // Paths are repeated at the wrong host on purpose: /item?id=50101 is 200 at the shop and 404
    // at the account site.
    const Case cases[] = {
        {sites.shopBase + "/item?id=50101", 200, "text/html; charset=gbk", "全新纯棉短袖T恤男款"},
        {sites.shopBase + "/cgi-bin/user_info?uin=23456", 200, "text/html; charset=gbk", "小鱼儿"},
        {sites.shopBase + "/", 200, "text/html; charset=gbk", "演示集市"},
        {sites.chatBase + "/pa?p=1:23456:17", 200, "image/gif", "GIF89a"},
        {sites.chatBase + "/pa?p=2:23456:17", 200, "image/gif", "GIF89a"},
        {sites.shopBase + "/cgi-bin/rating?page=0&total=0&type=1", 404, "text/html; charset=gbk", "页面不存在"},
        {sites.chatBase + "/", 404, "text/html; charset=gbk", "页面不存在"},
        {sites.accountBase + "/item?id=50101", 404, "text/html; charset=gbk", "页面不存在"},
        {other + "/cgi-bin/rating?page=0&total=0&type=1", 404, "text/html; charset=gbk", "页面不存在"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const HttpReply reply = visitor.get(c.url);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.contentType, c.contentType);
        // An image is no GBK text, so its bytes are compared unconverted.
        const std::string body = reply.contentType == "image/gif" ? reply.body.toStdString() : reply.utf8();
        EXPECT_NE(body.find(c.shows), std::string::npos);
    }
}

TEST_F(demo_sign_in, the_account_start_page_signs_the_visitor_in_with_a_host_only_cookie)
{
    DemoClient newcomer;
    const HttpReply start = newcomer.get(sites.accountBase + "/");
    ASSERT_EQ(start.status, 200);
    EXPECT_EQ(start.contentType, "text/html; charset=gbk");
    EXPECT_TRUE(start.setCookie.startsWith("demo_session="));
    EXPECT_TRUE(start.setCookie.contains("Path=/"));
    // A cookie without a Domain attribute goes back only to the host that set it. Attribute names
    // ignore case, hence the lowering.
    EXPECT_FALSE(start.setCookie.toLower().contains("domain"));
    EXPECT_NE(start.utf8().find("欢迎回来，10001"), std::string::npos);
    // The link stands inside HTML, so each & of the address is looked for as &amp;.
    EXPECT_NE(start.text().find(sites.accountBase + "/cgi-bin/rating?page=0&amp;total=0&amp;type=1"), Text::npos);

    // Coming back with the session signs in no one new.
    EXPECT_TRUE(newcomer.get(sites.accountBase + "/").setCookie.isEmpty());
    // The total field is on the list but not on the login page, so finding it shows that the
    // session was accepted.
    EXPECT_NE(newcomer.get(buildRatingListUrl(sites, false, 1.0)).text().find("id=\"total\""), Text::npos);
}

TEST_F(demo_sign_in, a_visitor_without_a_valid_session_gets_the_login_page_instead_of_the_list)
{
    // No cookie at all, the right name with an unknown value, and a cookie of another name.
    for (const char* cookie : {"", "demo_session=forged", "other=1"}) {
        SCOPED_TRACE(cookie);
        DemoClient stranger;
        stranger.setSessionCookie(cookie);
        const HttpReply reply = stranger.get(listUrl(false));
        // The login page also answers 200, so only the body tells it from the list.
        EXPECT_EQ(reply.status, 200);
        EXPECT_NE(reply.utf8().find("请先登录"), std::string::npos);
        EXPECT_EQ(reply.text().find("id=\"total\""), Text::npos);
        EXPECT_EQ(reply.text().find("tdSide"), Text::npos);
    }
}
