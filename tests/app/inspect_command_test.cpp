/*
 * Compares the whole output of inspectRatingPage, one JSON line for each visited row and a
 * summary, with the expected text.
 */
#include "app/inspect_command.h"

#include <gtest/gtest.h>

#include "rating/list_page.h"
#include "rating/rating_pass.h"

namespace {

const SiteConfig sites = demoSiteConfig();

} // namespace

TEST(inspect_rating_page, prints_each_visited_row_then_the_summary)
{
    // Three deals make four rows, the first row carrying no deal. The last, deal 1003, is counted
    // in the summary but gets no line of its own.
    const Text page = listPageHtml(sites, {{"连体衣 \"新\"", "1001", "20001"}, {"鞋", "", "20002"}, {"帽", "1003", "3"}});
    const std::string out = inspectRatingPage(page, sites, {G("好"), "Q", false});
    // Built by the function the rating itself uses, so this test fixes the printing and not the
    // address format.
    const std::string url = gbkToUtf8(buildRatingUrl(sites, "1001", "20001", {G("好"), "Q", false}));
    EXPECT_EQ(out,
              "{\"row\": 1, \"title\": \"\", \"dealId\": \"\", \"counterpartUin\": \"\", \"browser\": null, \"url\": null}\n"
              "{\"row\": 2, \"title\": \"连体衣\\\"新\\\"\", \"dealId\": \"1001\", \"counterpartUin\": \"20001\", "
              "\"browser\": \"网页浏览框11\", \"url\": \"" + url + "\"}\n"
              "{\"row\": 3, \"title\": \"鞋\", \"dealId\": \"\", \"counterpartUin\": \"20002\", \"browser\": null, \"url\": null}\n"
              "{\"rows\": 4, \"complete\": true}\n");
}

TEST(inspect_rating_page, an_empty_page_has_no_rows_and_does_not_complete)
{
    EXPECT_EQ(inspectRatingPage("", sites, {}), "{\"rows\": 0, \"complete\": false}\n");
}
