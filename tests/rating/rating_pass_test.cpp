#include "rating/rating_pass.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

const SiteConfig sites{"http://acc.test", "http://shop.test", "http://chat.test"};
const RatingInputs inputs{"Good", "Q", false};

PendingDeal deal(std::string id) { return {"t" + id, id, "9" + id}; }
PendingDeal head() { return {"", "", ""}; }

struct Walk {
    std::vector<RowOutcome> outcomes;
    bool complete = false;
};

Walk walk(std::vector<PendingDeal> rows)
{
    RatingPass pass(std::move(rows), sites);
    Walk w;
    while (!pass.finished())
        w.outcomes.push_back(pass.visitNext(inputs));
    w.complete = pass.runComplete();
    return w;
}

} // namespace

TEST(browser_for_row, rows_share_browsers_only_beyond_ten)
{
    const int expected[] = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 9, 4, 4};
    for (int row = 1; row <= 13; ++row)
        EXPECT_EQ(browserForRow(row), G("网页浏览框") + std::to_string(expected[row - 1])) << "row " << row;
}

TEST(rating_pass, a_second_row_without_deal_ends_the_run_before_later_rows)
{
    const Walk w = walk({head(), deal("101"), deal("102"), head(), deal("103")});
    ASSERT_EQ(w.outcomes.size(), 4u);
    EXPECT_FALSE(w.outcomes[0].submission);
    EXPECT_EQ(w.outcomes[1].submission->browser, G("网页浏览框11"));
    EXPECT_EQ(w.outcomes[2].submission->browser, G("网页浏览框10"));
    EXPECT_TRUE(w.outcomes[3].runComplete);
    EXPECT_TRUE(w.complete);
}

TEST(rating_pass, a_page_of_deals_sends_every_row_and_goes_on)
{
    std::vector<PendingDeal> rows{head()};
    for (int i = 1; i <= 12; ++i)
        rows.push_back(deal(std::to_string(i)));
    const Walk w = walk(rows);
    ASSERT_EQ(w.outcomes.size(), 13u);
    EXPECT_FALSE(w.complete);
    EXPECT_EQ(w.outcomes[10].submission->browser, G("网页浏览框9"));
    EXPECT_EQ(w.outcomes[11].submission->browser, G("网页浏览框4"));
    EXPECT_EQ(w.outcomes[12].submission->browser, G("网页浏览框4"));
    EXPECT_EQ(w.outcomes[1].submission->url, buildRatingUrl(sites, "1", "91", inputs));
    EXPECT_EQ(w.outcomes[1].submission->buyerUin, "91");
}

TEST(rating_pass, a_single_segment_page_is_read_then_complete)
{
    const Walk sent = walk({deal("104")});
    ASSERT_EQ(sent.outcomes.size(), 1u);
    EXPECT_TRUE(sent.outcomes[0].submission);
    EXPECT_TRUE(sent.complete);

    const Walk login = walk({head()});
    ASSERT_EQ(login.outcomes.size(), 1u);
    EXPECT_TRUE(login.complete);
}

TEST(rating_pass, an_empty_page_sends_nothing_and_does_not_end_the_run)
{
    const Walk w = walk({});
    EXPECT_TRUE(w.outcomes.empty());
    EXPECT_FALSE(w.complete);
}

TEST(rating_pass, inputs_are_taken_per_row)
{
    RatingPass pass({head(), deal("1"), deal("2")}, sites);
    pass.visitNext(inputs);
    const RowOutcome seller = pass.visitNext({"Good", "Q", false});
    const RowOutcome buyer = pass.visitNext({"Good", "Q", true});
    EXPECT_EQ(seller.submission->buyerUin, "91");
    EXPECT_EQ(buyer.submission->buyerUin, "Q");
    EXPECT_NE(buyer.submission->url.find("nOperaterRole=0"), Text::npos);
}

TEST(rating_pass, numbers_that_are_not_digits_and_dashes_are_skipped_not_sent)
{
    const struct {
        const char* dealId;
        const char* counterpart;
        bool sent;
    } cases[] = {
        {"1002-2", "10001", true},
        {"700001&level0=1&x=", "10001", false},
        {"7000 01", "10001", false},
        {"700001#", "10001", false},
        {"700001", "", false},
        {"700001", "10001&uin=2", false},
    };
    for (const auto& c : cases) {
        RatingPass pass({head(), {"t", c.dealId, c.counterpart}}, sites);
        pass.visitNext(inputs);
        const RowOutcome row = pass.visitNext(inputs);
        EXPECT_EQ(row.submission.has_value(), c.sent) << c.dealId << " / " << c.counterpart;
        EXPECT_EQ(row.skipped, !c.sent) << c.dealId << " / " << c.counterpart;
        EXPECT_FALSE(pass.runComplete()); // a skipped row is no empty row
    }
}
