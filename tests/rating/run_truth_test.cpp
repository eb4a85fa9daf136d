// The run against a marketplace that misbehaves: slow and failing list
// pages, ratings that are refused or never arrive, rows that are unsafe to
// send. The marketplace here is a few lines of memory: the list browser
// shows its pending deals, a rating browser takes the deal off the list
// unless the deal is refused or the request fails.

#include "rating/truth_fixture.h"

namespace {

const std::vector<ListRow> twoDeals = {{"甲", "1001", "21"}, {"乙", "1002", "22"}};

} // namespace

TEST_F(TruthFixture, a_list_still_loading_holds_the_countdown_and_is_rated_once_it_arrives)
{
    market.pending = twoDeals;
    market.listAnswer = State::Loading;
    run.onStartClicked();
    tick(8); // countdown at 2: the pass would run now
    tick(5);
    EXPECT_EQ(run.ratingCountdown(), 2);
    EXPECT_EQ(status.text(), G("正在等待评价列表加载..."));
    EXPECT_TRUE(market.ratingsOf.empty());
    EXPECT_EQ(market.listRequests, 1);

    showList(); // the page arrives
    listBrowser().status = {State::Loaded, {}};
    tick(2);
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 1}, {"1002", 1}}));
    EXPECT_EQ(run.ratingCountdown(), 2);
    tick(2); // 1, then 0: the next list
    EXPECT_EQ(market.listRequests, 2);
}

TEST_F(TruthFixture, a_page_of_an_earlier_cycle_is_never_read_twice)
{
    market.pending = twoDeals;
    market.refused = {"1001", "1002"};
    run.onStartClicked();
    tick(8);
    market.listAnswer = State::Loading; // from now on the list request hangs
    tick(10 + 30);
    for (const auto& [deal, count] : market.ratingsOf)
        EXPECT_EQ(count, 1) << deal;
    EXPECT_TRUE(ends.empty());
}

TEST_F(TruthFixture, failed_list_loads_are_retried_and_three_in_a_row_end_the_run)
{
    market.pending = twoDeals;
    market.listAnswer = State::Failed;
    run.onStartClicked();
    tick(8);
    EXPECT_TRUE(logHas("没有取得评价列表（HTTP 502），下一轮再试"));
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(timer.period(), 1000);
    runToTheEnd();
    EXPECT_EQ(market.listRequests, 3);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::ListUnavailable});
    EXPECT_EQ(status.text(), G("无法取得评价列表（HTTP 502），已停止")); // the notification's title too
    EXPECT_TRUE(market.ratingsOf.empty());
    EXPECT_TRUE(startButton.isEnabled());
}

TEST_F(TruthFixture, a_good_list_between_failures_starts_the_count_again)
{
    market.pending = twoDeals;
    market.refused = {"1001", "1002"};
    market.listAnswer = State::Failed;
    run.onStartClicked();
    tick(10 + 9);                        // two failures
    market.listAnswer = State::Loaded;   // one good page, its pass of two rows
    tick(11);
    market.listAnswer = State::Failed;   // two more failures
    tick(20);
    EXPECT_EQ(market.listRequests, 5);
    EXPECT_TRUE(ends.empty());
}

TEST_F(TruthFixture, a_list_that_has_not_loaded_within_a_minute_counts_as_failed)
{
    market.listAnswer = State::Loading;
    run.onStartClicked();
    tick(8 + 51);
    EXPECT_FALSE(logHas("秒没有加载完"));
    tick(1); // 60 s since the request
    EXPECT_TRUE(logHas("超过60秒没有加载完"));
    runToTheEnd();
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::ListUnavailable});
}

TEST_F(TruthFixture, a_rating_refused_once_is_sent_again_and_then_taken)
{
    market.pending = twoDeals;
    market.refused = {"1002"};
    run.onStartClicked();
    tick(9);
    market.refused.clear();
    tick(10);
    EXPECT_TRUE(logHas("未被接受：乙 单号:1002"));
    EXPECT_FALSE(logHas("未被接受：甲"));
    // Refused after one taken, as a limit of one a minute refuses: sent
    // again once the first is a minute old.
    EXPECT_EQ(run.learnedLimit(), 1);
    runToTheEnd();
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 1}, {"1002", 2}}));
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    const std::vector<std::pair<Text, RatingOutcome>> expected = {
        {"1001", RatingOutcome::Sent}, {"1002", RatingOutcome::Sent},    {"1001", RatingOutcome::Taken},
        {"1002", RatingOutcome::Refused}, {"1002", RatingOutcome::Sent}, {"1002", RatingOutcome::Taken}};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(logHas("本次评价结束：提交3次，被接受2笔，未被接受0笔，未送达0次"));
}

// A deal refused with rated deals on either side is refused for itself: no
// limit of the marketplace would take the rating after it. It uses its two
// tries and the run ends without slowing down.
TEST_F(TruthFixture, a_deal_refused_for_ever_is_sent_twice_and_ends_the_run_without_slowing_it)
{
    market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"丙", "1003", "23"}};
    market.refused = {"1002"};
    run.onStartClicked();
    runToTheEnd(3000);
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 1}, {"1002", 2}, {"1003", 1}}));
    EXPECT_EQ(run.learnedLimit(), std::nullopt);
    EXPECT_FALSE(logHas("放慢"));
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::DealsLeft});
    EXPECT_EQ(status.text(), G("有1笔交易未能评价，已停止"));
    EXPECT_TRUE(logHas("以下交易未能评价：单号:1002"));
    EXPECT_TRUE(logHas("本次评价结束：提交4次，被接受2笔，未被接受1笔，未送达0次"));
    EXPECT_EQ(events.back(), (std::pair<Text, RatingOutcome>{"1002", RatingOutcome::Refused}));
}

TEST_F(TruthFixture, a_refused_deal_beside_new_deals_is_not_sent_a_third_time)
{
    market.pending = {{"甲", "1001", "21"}};
    market.refused = {"1001"};
    run.onStartClicked();
    for (int i = 0; i < 1000 && market.ratingsOf["1001"] < 2; ++i)
        tick();
    ASSERT_EQ(market.ratingsOf["1001"], 2);
    for (int i = 0; i < 3; ++i)
        market.pending.push_back({"新", std::to_string(2001 + i), "31"});
    runToTheEnd(3000);
    EXPECT_EQ(market.ratingsOf,
              (std::map<std::string, int>{{"1001", 2}, {"2001", 1}, {"2002", 1}, {"2003", 1}}));
    EXPECT_TRUE(logHas("不再提交：甲 单号:1001（已提交2次仍未评价成功）"));
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::DealsLeft});
}

// A marketplace that takes two ratings a minute and answers the rest as if
// it took them: the first list that shows refusals teaches the limit, the
// refused deals are sent again at it, and every deal is rated.
TEST_F(TruthFixture, a_marketplace_that_limits_ratings_a_minute_slows_the_run_and_every_deal_is_rated)
{
    for (int i = 1; i <= 6; ++i)
        market.pending.push_back({"t", std::to_string(3000 + i), "4" + std::to_string(i)});
    market.perMinute = 2;
    run.onStartClicked();
    runToTheEnd(3000);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    EXPECT_EQ(status.text(), G("评价已经全部完成"));
    EXPECT_EQ(logCount("集市限制了评价速度：放慢到每分钟评价2笔"), 1);
    EXPECT_EQ(run.learnedLimit(), 2);
    EXPECT_FALSE(logHas("不再提交"));
    // The first pass sends all six a second apart; after its list, only a
    // probe now and then goes beyond two a minute.
    EXPECT_EQ(market.shortestGap(), std::chrono::seconds(1));
    EXPECT_LE(market.sentAt.size(), 6u + 4u + 2u);
}

// The marketplace's answer says a rating came too fast: the pace learns the
// limit from the first such answer, before any list shows the refusal.
TEST_F(TruthFixture, an_answer_that_says_too_fast_teaches_the_limit_at_once_and_only_the_list_records_the_refusal)
{
    for (int i = 1; i <= 12; ++i)
        market.pending.push_back({"t", std::to_string(3000 + i), "4" + std::to_string(i)});
    market.perMinute = 3;
    market.saysTooFast = true;
    run.onStartClicked();
    tick(8 + 4); // three taken, the fourth refused, its answer seen
    EXPECT_EQ(run.learnedLimit(), 3);
    EXPECT_TRUE(logHas("集市限制了评价速度：放慢到每分钟评价3笔"));
    EXPECT_EQ(market.sentAt.size(), 4u);
    EXPECT_FALSE(logHas("未被接受：")); // the list has not said so yet
    EXPECT_EQ(run.ledger().find("3004")->outcome, RatingOutcome::Sent);
    runToTheEnd(3000);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    EXPECT_EQ(market.ratingsOf.size(), 12u);
    EXPECT_LE(market.sentAt.size(), 14u); // at most 1.2 a deal
    EXPECT_GE(market.shortestGap(), std::chrono::seconds(1));
    EXPECT_FALSE(logHas("不再提交"));
}

// The answer's words are looked for in whole characters: an answer whose
// bytes hold them only astride two characters says nothing of the pace.
TEST_F(TruthFixture, an_answer_holding_the_too_fast_words_only_astride_characters_teaches_nothing)
{
    for (int i = 1; i <= 6; ++i)
        market.pending.push_back({"t", std::to_string(5000 + i), "4" + std::to_string(i)});
    market.everyAnswer = Text("\x81") + G("评价太频繁") + Text("\x40");
    run.onStartClicked();
    runToTheEnd(300);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    EXPECT_EQ(run.learnedLimit(), std::nullopt);
    EXPECT_FALSE(logHas("集市限制了评价速度"));
    EXPECT_EQ(market.sentAt.size(), 6u);
}

// A deal refused twice by a limit of one a minute (in the first burst, then
// as a probe) uses no try: it is sent a third time and taken.
TEST_F(TruthFixture, refusals_the_limit_accounts_for_use_no_try)
{
    market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"丙", "1003", "23"}};
    market.perMinute = 1;
    run.onStartClicked();
    runToTheEnd(3000);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 1}, {"1002", 2}, {"1003", 3}}));
    EXPECT_FALSE(logHas("不再提交"));
}

TEST_F(TruthFixture, stop_and_quitting_end_a_long_wait_between_ratings_at_once)
{
    for (const bool quit : {false, true}) {
        SCOPED_TRACE(quit ? "quit" : "stop");
        market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"丙", "1003", "23"}};
        market.perMinute = 1;
        market.takenAt.clear();
        market.sentAt.clear();
        ends.clear();
        run.onStartClicked();
        tick(30); // one taken, two refused; the list says so: a minute's wait
        ASSERT_EQ(market.sentAt.size(), 3u);
        ASSERT_NE(findText(status.text(), G("放慢评价")), -1) << gbkToUtf8(status.text());
        quit ? run.interrupt() : run.onStopClicked();
        EXPECT_EQ(timer.period(), 0);
        EXPECT_FALSE(run.running());
        EXPECT_EQ(ends, std::vector<RunEnd>{quit ? RunEnd::Interrupted : RunEnd::Stopped});
        tick(120);
        EXPECT_EQ(market.sentAt.size(), 3u);
    }
}

TEST_F(TruthFixture, ratings_that_fail_are_logged_as_not_delivered_and_retried_once)
{
    market.pending = twoDeals;
    market.ratingAnswer = State::Failed;
    run.onStartClicked();
    tick(9); // a failure is seen on the tick after the request
    EXPECT_TRUE(logHas("评价：甲 单号:1001"));
    EXPECT_TRUE(logHas("未送达：甲 单号:1001（HTTP 500）"));
    runToTheEnd();
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 2}, {"1002", 2}}));
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::DealsLeft});
    EXPECT_EQ(status.text(), G("有2笔交易未能评价，已停止"));
    EXPECT_TRUE(logHas("提交4次，被接受0笔，未被接受0笔，未送达4次"));
    EXPECT_FALSE(logHas("未被接受："));
}

TEST_F(TruthFixture, a_rating_still_loading_is_judged_by_its_load_never_by_a_list)
{
    market.pending = twoDeals;
    run.onStartClicked();
    // The marketplace takes the rating but answers slowly; the answer comes
    // after the countdown has run out.
    browserNamed(G("网页浏览框11"));
    auto& slow = browsers[G("网页浏览框11")];
    slow.onNavigate = [&](const Text& url) {
        market.rate(url);
        return LoadStatus{State::Loading, {}};
    };
    tick(9 + 2);
    EXPECT_EQ(status.text(), G("正在等待评价请求完成..."));
    EXPECT_EQ(market.listRequests, 1); // the next list waits for the answer
    tick(5);
    EXPECT_EQ(market.listRequests, 1);
    slow.status = {State::Loaded, {}};
    tick();
    EXPECT_EQ(market.listRequests, 2);
    runToTheEnd();
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    EXPECT_FALSE(logHas("未被接受：")) << gbkToUtf8(logBox.text());
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 1}, {"1002", 1}}));
}

TEST_F(TruthFixture, a_rating_that_fails_late_is_logged_when_its_load_ends)
{
    market.pending = twoDeals;
    run.onStartClicked();
    browserNamed(G("网页浏览框11"));
    auto& slow = browsers[G("网页浏览框11")];
    slow.onNavigate = [&](const Text&) { return LoadStatus{State::Loading, {}}; };
    tick(9);
    EXPECT_FALSE(logHas("未送达"));
    slow.status = {State::Failed, "net::ERR_CONNECTION_RESET"};
    tick();
    EXPECT_TRUE(logHas("未送达：甲 单号:1001（net::ERR_CONNECTION_RESET）"));
}

TEST_F(TruthFixture, a_hung_rating_is_stopped_after_its_bound_and_recorded_as_timed_out)
{
    market.pending = twoDeals;
    run.onStartClicked();
    browserNamed(G("网页浏览框11"));
    auto& hung = browsers[G("网页浏览框11")];
    hung.onNavigate = [&](const Text&) { return LoadStatus{State::Loading, {}}; };
    tick(9 + 2);
    EXPECT_EQ(market.listRequests, 1);
    tick(30 - 3 - 1);
    EXPECT_EQ(hung.stops, 0);
    tick();
    EXPECT_EQ(hung.stops, 1);
    EXPECT_TRUE(logHas("未送达：甲 单号:1001（超时）"));
    EXPECT_EQ(events[2], (std::pair<Text, RatingOutcome>{"1001", RatingOutcome::NotDelivered}));
    tick();
    EXPECT_EQ(market.listRequests, 2); // the list once the hung request is gone
}

TEST_F(TruthFixture, a_list_that_fails_after_a_hung_rating_says_so)
{
    market.pending = twoDeals;
    run.onStartClicked();
    browserNamed(G("网页浏览框11"));
    browsers[G("网页浏览框11")].onNavigate = [&](const Text&) { return LoadStatus{State::Loading, {}}; };
    tick(9);
    market.listAnswer = State::Failed;
    tick(2 + 30 + 10);
    EXPECT_TRUE(logHas("没有取得评价列表（HTTP 502；此前有评价请求超时未答），下一轮再试"));
}

TEST_F(TruthFixture, a_browser_still_loading_is_never_given_another_deal)
{
    // Thirteen deals: rows 12 and 13 would share 网页浏览框4 with row 9.
    for (int i = 1; i <= 13; ++i)
        market.pending.push_back({"t", std::to_string(5000 + i), "3" + std::to_string(i)});
    run.onStartClicked();
    browserNamed(G("网页浏览框4"));
    auto& shared = browsers[G("网页浏览框4")];
    shared.onNavigate = [&](const Text& url) {
        market.rate(url);
        return LoadStatus{State::Loading, {}};
    };
    tick(8 + 12);
    EXPECT_EQ(shared.addresses.size(), 1u); // row 9 only: it is still loading
    std::size_t sent = 0;
    for (const auto& [deal, count] : market.ratingsOf)
        sent += static_cast<std::size_t>(count);
    EXPECT_EQ(sent, 13u); // the rest went through free browsers
    EXPECT_EQ(shared.stops, 0);
}

TEST_F(TruthFixture, a_deal_listed_twice_is_sent_once_and_counted_once)
{
    market.pending = {{"甲", "1001", "21"}, {"甲", "1001", "21"}, {"乙", "1002", "22"}};
    market.refused = {"1001"};
    run.onStartClicked();
    tick(8 + 2);
    EXPECT_EQ(market.ratingsOf["1001"], 1);
    runToTheEnd(3000);
    EXPECT_EQ(market.ratingsOf["1001"], 2); // its two tries: nothing was taken before it
    EXPECT_EQ(status.text(), G("有1笔交易未能评价，已停止"));
    EXPECT_TRUE(logHas("以下交易未能评价：单号:1001\r\n"));
}

TEST_F(TruthFixture, a_deal_missing_from_one_page_of_several_is_not_called_taken)
{
    market.pending = twoDeals;
    market.pages = "2";
    run.onStartClicked();
    tick(9);
    market.pending.clear(); // gone from the first page: it may be on the second
    market.pending.push_back({"丙", "1003", "23"});
    tick(10);
    for (const auto& [deal, outcome] : events)
        EXPECT_NE(outcome, RatingOutcome::Taken) << deal;
    run.onStopClicked();
    EXPECT_EQ(events.back().second, RatingOutcome::Unknown);
    EXPECT_TRUE(logHas("被接受0笔"));
}

TEST_F(TruthFixture, a_title_that_carries_a_user_link_does_not_choose_the_counterpart)
{
    market.pending = {{"好货 " + sites.shopBase + "/cgi-bin/user_info?uin=99999\" target=_blank", "1001", "21"}};
    run.onStartClicked();
    tick(8);
    ASSERT_EQ(market.ratingsOf["1001"], 1);
    const Text sent = browsers[G("网页浏览框11")].addresses.at(0);
    EXPECT_NE(findText(sent, "nBuyerUin=21&"), -1) << sent;
    EXPECT_EQ(findText(sent, "99999"), -1) << sent;
}

TEST_F(TruthFixture, unsafe_rows_are_skipped_and_a_list_of_nothing_else_ends_the_run)
{
    market.pending = {{"甲", "1001", "21"}, {"坏", "700001&level0=1&x=", "22"}};
    run.onStartClicked();
    tick(9);
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 1}}));
    EXPECT_TRUE(logHas("跳过：坏 单号:700001&level0=1&x="));
    for (const auto& [name, browser] : browsers)
        for (const Text& address : browser.addresses)
            EXPECT_EQ(findText(address, "level0=1&x="), -1) << address;
    runToTheEnd();
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::DealsLeft});
    EXPECT_EQ(status.text(), G("有1笔交易未能评价，已停止"));
}

TEST_F(TruthFixture, quitting_mid_pass_ends_the_pass_and_the_run_at_once)
{
    market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"丙", "1003", "23"}};
    run.onStartClicked();
    tick(8);
    run.interrupt(); // the window closed, or a signal came
    tick(5);
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 1}}));
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Interrupted});
    EXPECT_EQ(timer.period(), 0);
    EXPECT_FALSE(logHas("单号:1002"));
    EXPECT_EQ(events.back(), (std::pair<Text, RatingOutcome>{"1001", RatingOutcome::Unknown}));
}

TEST_F(TruthFixture, stop_closes_the_books_with_unknown_outcomes_and_a_summary)
{
    market.pending = twoDeals;
    run.onStartClicked();
    tick(9);
    run.onStopClicked();
    EXPECT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].second, RatingOutcome::Unknown);
    EXPECT_EQ(events[3].second, RatingOutcome::Unknown);
    EXPECT_TRUE(logHas("本次评价结束：提交2次，被接受0笔，未被接受0笔，未送达0次，结果未知2笔，用时9秒"));
    run.onStopClicked(); // idle: nothing more
    EXPECT_EQ(ends.size(), 1u);
}

TEST_F(TruthFixture, a_list_page_whose_text_cannot_be_read_counts_as_a_failed_load)
{
    market.pending = twoDeals;
    run.onStartClicked();
    tick(7);
    windows.showUnreadable(); // loaded, but its text does not come out
    tick();
    EXPECT_TRUE(logHas("没有取得评价列表（页面内容没有读出），下一轮再试"));
    EXPECT_TRUE(market.ratingsOf.empty());
    EXPECT_TRUE(ends.empty());
}

// Thirty deals against a marketplace that takes ten ratings a minute: the
// refused burst is waited out before the next pass, so every deal is rated
// and none is sent more than three times.
TEST_F(TruthFixture, thirty_deals_at_ten_a_minute_are_all_rated_none_sent_more_than_three_times)
{
    for (int i = 1; i <= 30; ++i)
        market.pending.push_back({"t", std::to_string(3000 + i), "4" + std::to_string(i)});
    market.perMinute = 10;
    run.onStartClicked();
    runToTheEnd(3000);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    ASSERT_EQ(market.ratingsOf.size(), 30u);
    for (const auto& [deal, count] : market.ratingsOf)
        EXPECT_LE(count, 3) << deal;
}

TEST_F(TruthFixture, with_a_list_of_texts_each_rating_takes_the_next_and_the_ledger_keeps_it)
{
    market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"丙", "1003", "23"}};
    market.refused = {"1003"};
    run.ratingTextList = [] { return std::vector<Text>{G("第一条"), G("第二条")}; };
    run.onStartClicked();
    tick(8 + 2);
    ASSERT_EQ(market.sentAt.size(), 3u);
    EXPECT_EQ(run.ledger().find("1001")->ratingText, G("第一条"));
    EXPECT_EQ(run.ledger().find("1002")->ratingText, G("第二条"));
    EXPECT_EQ(run.ledger().find("1003")->ratingText, G("第一条"));
    // Each request carries the text it was recorded with.
    EXPECT_NE(findText(browsers.at(G("网页浏览框11")).addresses.at(0), urlEncode(G("第一条"))), -1);
    EXPECT_NE(findText(browsers.at(G("网页浏览框10")).addresses.at(0), urlEncode(G("第二条"))), -1);
    for (int i = 0; i < 600 && market.ratingsOf["1003"] < 2; ++i)
        tick();
    EXPECT_EQ(run.ledger().find("1003")->ratingText, G("第二条")); // sent again: the next in turn
}

TEST_F(TruthFixture, without_a_list_every_rating_takes_the_rating_text_box)
{
    market.pending = twoDeals;
    run.ratingTextList = [] { return std::vector<Text>{}; };
    run.onStartClicked();
    tick(9);
    EXPECT_EQ(run.ledger().find("1001")->ratingText, G("很好"));
    EXPECT_EQ(run.ledger().find("1002")->ratingText, G("很好"));
}

TEST_F(TruthFixture, deals_of_counterparts_never_rated_are_skipped_and_the_run_ends_done_with_them)
{
    market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"丙", "1003", "21"}};
    run.skippedCounterparts = [] { return std::set<Text>{"21"}; };
    run.onStartClicked();
    runToTheEnd();
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1002", 1}}));
    EXPECT_TRUE(logHas("跳过：对方QQ在不评价名单中 甲 单号:1001 QQ:21\r\n"));
    EXPECT_TRUE(logHas("跳过：对方QQ在不评价名单中 丙 单号:1003 QQ:21\r\n"));
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    EXPECT_EQ(status.text(), G("评价已经全部完成，按名单跳过2笔"));
    EXPECT_TRUE(logHas("本次评价结束：提交1次，被接受1笔"));
}

// The status line says "正在评价" only of a deal being rated, and never
// with nothing after it.
TEST_F(TruthFixture, the_status_never_says_a_skipped_deal_or_an_empty_title_is_being_rated)
{
    market.pending = {{"甲", "1001", "21"}, {"", "1002", "22"}};
    run.skippedCounterparts = [] { return std::set<Text>{"21"}; };
    run.onStartClicked();
    runToTheEnd();
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1002", 1}}));
    std::vector<std::string> rating;
    for (const Text& shown : status.shown)
        if (shown.rfind(G("正在评价:"), 0) == 0)
            rating.push_back(gbkToUtf8(shown));
    EXPECT_EQ(rating, std::vector<std::string>{"正在评价:交易1002"});
    // The deals skipped by the list are not counted as deals to rate: the
    // title's count ends at 1/1, not 1/2.
    ASSERT_GE(run.progress.size(), 2u);
    EXPECT_EQ(run.progress[run.progress.size() - 2], (std::pair<std::size_t, std::size_t>{1, 1}));
}

// The skipped deals stay on the first page for ever: the deals behind them
// must still be found on the pages after it.
TEST_F(TruthFixture, deals_on_later_pages_are_rated_when_the_first_holds_only_skipped_ones)
{
    market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "21"}, {"丙", "1003", "22"},
                      {"丁", "1004", "23"}, {"戊", "1005", "24"}};
    market.servesPages = true;
    market.pageSize = 2;
    run.skippedCounterparts = [] { return std::set<Text>{"21"}; };
    run.onStartClicked();
    runToTheEnd(3000);
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1003", 1}, {"1004", 1}, {"1005", 1}}));
    EXPECT_TRUE(logHas("本页没有可以评价的交易，下一轮读取第2页"));
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    EXPECT_EQ(status.text(), G("评价已经全部完成，按名单跳过2笔"));
    // The end came from a sweep of every page that found nothing to rate.
    ASSERT_GE(market.pagesRequested.size(), 2u);
    EXPECT_EQ(market.pagesRequested.back(), 0);
    EXPECT_EQ(market.pending.size(), 2u);
}

TEST_F(TruthFixture, a_listed_deal_beside_a_deal_refused_for_ever_ends_with_that_deal_left)
{
    // The listed deal is no deal left to send: the run must not go round
    // for ever, and names only the deal it could not rate.
    market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "22"}};
    market.refused = {"1002"};
    run.skippedCounterparts = [] { return std::set<Text>{"21"}; };
    run.onStartClicked();
    runToTheEnd(3000);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::DealsLeft});
    EXPECT_EQ(status.text(), G("有1笔交易未能评价，已停止"));
    EXPECT_TRUE(logHas("以下交易未能评价：单号:1002\r\n"));
    EXPECT_EQ(market.ratingsOf.count("1001"), 0u);
}

TEST_F(TruthFixture, the_skip_list_is_read_at_start_only)
{
    std::set<Text> list{"21"};
    run.skippedCounterparts = [&list] { return list; };
    market.pending = twoDeals;
    run.onStartClicked();
    list.clear();
    runToTheEnd();
    EXPECT_EQ(market.ratingsOf.count("1001"), 0u);
    EXPECT_EQ(status.text(), G("评价已经全部完成，按名单跳过1笔"));
}
