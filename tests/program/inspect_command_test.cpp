/*
 * Runs inspectRatingPage on generated list pages and compares the text it prints, one JSON object
 * for each row and then a summary. The expected addresses come from buildRatingUrl with the same
 * sites and inputs, so the tests check which rows get an address and not how one is built.
 */
#include "program/inspect_command.h"

#include <gtest/gtest.h>

#include "rating/list_page.h"
#include "rating/rating_pass.h"

namespace {

const SiteConfig sites = demoSiteConfig();

} // namespace

TEST(inspect_rating_page, prints_every_row_then_the_summary)
{
    // Four deals give five rows, since the page has a first row without a deal. Row 3 has no deal
    // number and so no address; row 5 repeats deal 1003 and is marked a duplicate instead of
    // getting a second address.
    const Text page = listPageHtml(sites, {{"连体衣 \"新\"", "1001", "20001"}, {"鞋", "", "20002"}, {"帽", "1003", "3"},
                                           {"帽", "1003", "3"}});
    const std::string out = inspectRatingPage(page, sites, {G("好"), "Q", false});
    const std::string url = gbkToUtf8(buildRatingUrl(sites, "1001", "20001", {G("好"), "Q", false}));
    const std::string url3 = gbkToUtf8(buildRatingUrl(sites, "1003", "3", {G("好"), "Q", false}));
    EXPECT_EQ(out,
              "{\"row\": 1, \"title\": \"\", \"dealId\": \"\", \"counterpartUin\": \"\", \"browser\": null, \"url\": null}\n"
              "{\"row\": 2, \"title\": \"连体衣\\\"新\\\"\", \"dealId\": \"1001\", \"counterpartUin\": \"20001\", "
              "\"browser\": \"网页浏览框11\", \"url\": \"" + url + "\"}\n"
              "{\"row\": 3, \"title\": \"鞋\", \"dealId\": \"\", \"counterpartUin\": \"20002\", \"browser\": null, \"url\": null}\n"
              "{\"row\": 4, \"title\": \"帽\", \"dealId\": \"1003\", \"counterpartUin\": \"3\", "
              "\"browser\": \"网页浏览框9\", \"url\": \"" + url3 + "\"}\n"
              "{\"row\": 5, \"title\": \"帽\", \"dealId\": \"1003\", \"counterpartUin\": \"3\", "
              "\"browser\": null, \"url\": null, \"duplicate\": true}\n"
              "{\"rows\": 5, \"complete\": false}\n");
}

TEST(inspect_rating_page, only_a_page_without_deal_rows_is_complete)
{
    EXPECT_EQ(inspectRatingPage("", sites, {}), "{\"rows\": 0, \"complete\": true}\n");
    // Two rows and still complete: neither carries a deal number, so nothing is left to rate.
    const std::string noDeals = inspectRatingPage(listPageHtml(sites, {{"鞋", "", "20002"}}), sites, {});
    EXPECT_NE(noDeals.find("{\"rows\": 2, \"complete\": true}\n"), std::string::npos) << noDeals;
}
