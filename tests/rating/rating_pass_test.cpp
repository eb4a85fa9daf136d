#include "rating/rating_pass.h"
#include "rating/run_browsers.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

const SiteConfig sites{"http://acc.test", "http://shop.test", "http://chat.test"};
const RatingInputs inputs{"Good", "Q", false};

// The id runs through every field that matters, so deal("101") gives title t101 and counterpart
// 9101. The chat number stays empty, so it cannot contradict the counterpart.
PendingDeal deal(std::string id) { return {"t" + id, id, "9" + id, ""}; }
PendingDeal head() { return {"", "", "", ""}; }

using Kind = PlannedRow::Kind;

// Reduces a plan to its kinds so that one comparison covers the order and also catches a missing
// or extra row.
std::vector<Kind> kinds(const PassPlan& plan)
{
    std::vector<Kind> out;
    for (const PlannedRow& row : plan.rows)
        out.push_back(row.kind);
    return out;
}

} // namespace

TEST(browser_for_row, rows_share_browsers_only_beyond_ten)
{
    // Rows 1 to 10 take browser 13 minus the row, from 12 down to 3. Row 11 then shares browser 9
    // with row 4, and rows 12 and 13 share browser 4 with row 9.
    const int expected[] = {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 9, 4, 4};
    for (int row = 1; row <= 13; ++row)
        EXPECT_EQ(browserForRow(row), G("网页浏览框") + std::to_string(expected[row - 1])) << "row " << row;
}

TEST(browser_names, a_name_is_read_back_only_when_it_names_one_of_the_twelve)
{
    const auto check = [](const Text& name, std::optional<int> number) {
        EXPECT_EQ(browserNumber(name), number) << name;
        if (number) {
            EXPECT_EQ(browserName(*number), name);
        }
    };
    check(G("网页浏览框1"), 1);
    check(G("网页浏览框2"), 2);
    check(G("网页浏览框12"), 12);
    check(G("网页浏览框13"), std::nullopt);
    check(G("网页浏览框0"), std::nullopt);
    check(G("网页浏览框03"), std::nullopt);
    check(G("网页浏览框"), std::nullopt);
    check(G("网页浏览框3x"), std::nullopt);
    check(G("网页浏览框-3"), std::nullopt);
    check(G("编辑框3"), std::nullopt);
    check(G("x网页浏览框3"), std::nullopt);
}

TEST(browser_names, only_the_list_browser_keeps_its_page_among_the_hidden_ones)
{
    EXPECT_EQ(browserRole(kShownBrowser), BrowserRole::Shown);
    EXPECT_EQ(browserRole(kListBrowser), BrowserRole::List);
    EXPECT_TRUE(keepsItsPage(kListBrowser));
    for (int number = kFirstRatingBrowser; number <= kLastRatingBrowser; ++number) {
        EXPECT_EQ(browserRole(number), BrowserRole::Rating) << number;
        EXPECT_FALSE(keepsItsPage(number)) << number;
    }
}

TEST(rating_pass, every_deal_row_is_planned_even_after_a_second_row_without_deal)
{
    const PassPlan plan = planPass({head(), deal("101"), deal("102"), head(), deal("103")}, sites, inputs);
    EXPECT_EQ(kinds(plan), (std::vector<Kind>{Kind::NoDeal, Kind::Send, Kind::Send, Kind::NoDeal, Kind::Send}));
    EXPECT_EQ(plan.dealRows, 3u);
    EXPECT_EQ(plan.rows[1].url, buildRatingUrl(sites, "101", "9101", inputs));
    EXPECT_EQ(plan.rows[1].buyerUin, "9101");
    // Row numbers start at 1 and count rows without a deal, so index 4 holds row 5.
    EXPECT_EQ(plan.rows[4].row, 5);
}

TEST(rating_pass, a_deal_listed_twice_is_planned_once)
{
    const PassPlan plan = planPass({head(), deal("1"), deal("2"), deal("1")}, sites, inputs);
    EXPECT_EQ(kinds(plan), (std::vector<Kind>{Kind::NoDeal, Kind::Send, Kind::Send, Kind::Duplicate}));
    // The repeat still counts as a deal row; only distinctDeals leaves it out.
    EXPECT_EQ(plan.dealRows, 3u);
    EXPECT_EQ(plan.distinctDeals, 2u);
}

TEST(rating_pass, pages_without_deal_rows_plan_nothing_to_send)
{
    for (const auto& rows : {std::vector<PendingDeal>{}, std::vector<PendingDeal>{head()},
                             std::vector<PendingDeal>{head(), head()}}) {
        const PassPlan plan = planPass(rows, sites, inputs);
        EXPECT_EQ(plan.dealRows, 0u);
        // Rows without a deal stay in the plan, so its size matches the input even when nothing is
        // sent.
        EXPECT_EQ(plan.rows.size(), rows.size());
    }
}

TEST(rating_pass, the_buyer_role_sends_the_users_own_number)
{
    const PassPlan plan = planPass({head(), deal("1")}, sites, {"Good", "Q", true});
    // The counterpart here is 91; in the buyer role the user is the buyer, so Q takes that place.
    EXPECT_EQ(plan.rows[1].buyerUin, "Q");
    EXPECT_NE(plan.rows[1].url.find("nOperaterRole=0"), Text::npos);
}

TEST(rating_pass, numbers_that_are_not_digits_and_dashes_or_links_that_disagree_are_skipped)
{
    const struct {
        const char* dealId;
        const char* counterpart;
        const char* chat;
        bool sent;
    } cases[] = {
        {"1002-2", "10001", "", true},
        {"1002", "10001", "10001", true},
        {"1002", "10001", "99999", false}, // the user link and the chat link name two people
        {"700001&level0=1&x=", "10001", "", false},
        {"7000 01", "10001", "", false},
        {"700001#", "10001", "", false},
        {"700001", "", "", false},
        {"700001", "10001&uin=2", "", false},
    };
    for (const auto& c : cases) {
        // The case sits behind a head row, so its result is at index 1.
        const PassPlan plan = planPass({head(), {"t", c.dealId, c.counterpart, c.chat}}, sites, inputs);
        EXPECT_EQ(plan.rows[1].kind, c.sent ? Kind::Send : Kind::Unsafe) << c.dealId << " / " << c.counterpart;
        EXPECT_EQ(plan.rows[1].url.empty(), !c.sent);
    }
}

TEST(rating_pass, the_walk_visits_the_plan_in_order)
{
    RatingPass pass(planPass({head(), deal("1"), deal("2")}, sites, inputs));
    std::vector<int> visited;
    // current() is read only while finished() is false; advance() is what moves the walk towards
    // its end.
    while (!pass.finished()) {
        visited.push_back(pass.current().row);
        pass.advance();
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(pass.visited(), 3u);
}
