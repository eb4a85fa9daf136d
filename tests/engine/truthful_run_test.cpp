// Whole rating runs in the real window against a demo marketplace that
// misbehaves: what the run says must be what happened, every deal the
// marketplace takes is rated once, and a deal it will not take is sent no
// more than twice.

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <filesystem>
#include <map>

#include "engine_test_support.h"
#include "platform/file_io.h"
#include "platform/profile_file.h"
#include "platform/profile_store.h"
#include "rating/rating_texts.h"
#include "rating/skip_list.h"
#include "text/text_services.h"
#include "window_fixture.h"

namespace {

using truthful_run = WindowFixture;

std::vector<DemoDeal> threeSold()
{
    return {{"3001001", G("儿童雨靴"), RatingRole::Seller, "20101", G("小雨"), "9001"},
            {"3001002-1", G("纯棉毛巾"), RatingRole::Seller, "20102", G("阿毛"), "9002"},
            {"3001003", G("保温杯"), RatingRole::Seller, "20103", G("杯子"), "9003"}};
}

std::map<Text, int> recordsPerDeal(const DemoMarketplace& market)
{
    std::map<Text, int> counts;
    for (const RatingRecord& record : market.records())
        ++counts[record.dealId];
    return counts;
}

// Ratings that reached the marketplace, taken or not.
std::map<Text, int> requestsPerDeal(const DemoMarketplace& market)
{
    std::map<Text, int> counts = recordsPerDeal(market);
    for (const RefusedRating& refused : market.refused())
        ++counts[refused.dealId];
    return counts;
}

std::size_t count(const Text& text, std::string_view utf8)
{
    std::size_t n = 0;
    const Text what = G(utf8);
    for (auto at = text.find(what); at != Text::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

TEST_F(truthful_run, a_list_page_that_stalls_mid_row_is_rated_whole_once_it_arrives)
{
    marketplace.setDeals(someDeals());
    DemoFaults faults;
    faults.listStallMs = 10000;
    marketplace.setFaults(faults);
    ASSERT_EQ(rateAll(false, 120), RunEnd::Completed);
    EXPECT_EQ(recordsPerDeal(marketplace),
              (std::map<Text, int>{{"3001001", 1}, {"3001002-1", 1}, {"3001003", 1}}));
    EXPECT_TRUE(marketplace.pendingDeals(RatingRole::Seller).empty());
    EXPECT_EQ(status(), G("评价已经全部完成"));
}

TEST_F(truthful_run, a_list_request_that_hangs_is_given_up_after_three_cycles)
{
    marketplace.setDeals(threeSold());
    DemoFaults faults;
    faults.listHang = true;
    marketplace.setFaults(faults);
    window->ratingRun().listLoadLimitSeconds = 4;
    ASSERT_EQ(rateAll(false, 90), RunEnd::ListUnavailable);
    EXPECT_EQ(status(), G("无法取得评价列表（超过4秒没有加载完），已停止"));
    EXPECT_EQ(count(window->logBox().text(), "秒没有加载完"), 3u);
    EXPECT_TRUE(marketplace.records().empty());
}

TEST_F(truthful_run, a_list_answered_with_a_server_error_is_not_taken_for_a_login_page)
{
    marketplace.setDeals(threeSold());
    DemoFaults faults;
    faults.listError = true;
    marketplace.setFaults(faults);
    ASSERT_EQ(rateAll(false, 90), RunEnd::ListUnavailable);
    EXPECT_EQ(count(window->logBox().text(), "没有取得评价列表（网站内部出错，HTTP 500），下一轮再试"), 3u);
    EXPECT_EQ(count(window->logBox().text(), "不是评价列表"), 0u);
}

TEST_F(truthful_run, ratings_answered_with_server_errors_are_not_delivered_and_sent_at_most_twice)
{
    marketplace.setDeals(threeSold());
    DemoFaults faults;
    faults.ratingError = true;
    marketplace.setFaults(faults);
    ASSERT_EQ(rateAll(false, 120), RunEnd::DealsLeft);
    EXPECT_EQ(status(), G("有3笔交易未能评价，已停止"));
    EXPECT_EQ(requestsPerDeal(marketplace),
              (std::map<Text, int>{{"3001001", 2}, {"3001002-1", 2}, {"3001003", 2}}));
    EXPECT_TRUE(marketplace.records().empty());
    const Text log = window->logBox().text();
    EXPECT_EQ(count(log, " 评价："), 6u);
    EXPECT_EQ(count(log, " 未送达："), 6u);
    EXPECT_EQ(count(log, "（网站内部出错，HTTP 500）"), 6u);
    EXPECT_NE(findText(log, G("提交6次，被接受0笔，未被接受0笔，未送达6次")), -1);
    const std::string history = readFileBytes(folder / "history.csv").value_or("");
    EXPECT_EQ(count(utf8ToGbk(history), "未送达"), 6u);
}

TEST_F(truthful_run, a_deal_the_marketplace_refuses_is_found_from_the_list_and_left)
{
    marketplace.setDeals(threeSold());
    DemoFaults faults;
    faults.refuseDeal = "3001002-1";
    marketplace.setFaults(faults);
    // Refused between two deals taken: refused for itself, not for a limit.
    ASSERT_EQ(rateAll(false, 120), RunEnd::DealsLeft);
    EXPECT_EQ(recordsPerDeal(marketplace), (std::map<Text, int>{{"3001001", 1}, {"3001003", 1}}));
    EXPECT_EQ(requestsPerDeal(marketplace)["3001002-1"], 2);
    EXPECT_EQ(status(), G("有1笔交易未能评价，已停止"));
    const Text log = window->logBox().text();
    EXPECT_EQ(count(log, "未被接受：纯棉毛巾 单号:3001002-1"), 2u);
    EXPECT_EQ(count(log, "放慢"), 0u);
    EXPECT_NE(findText(log, G("以下交易未能评价：单号:3001002-1")), -1);

    // The history holds every rating sent, and then its outcome.
    const Text history = utf8ToGbk(readFileBytes(folder / "history.csv").value_or(""));
    EXPECT_EQ(count(history, ",3001001,"), 2u);
    EXPECT_NE(findText(history, G(",3001001,儿童雨靴,20101,宝贝很好 谢谢！,已接受")), -1);
    EXPECT_EQ(count(history, ",3001002-1,纯棉毛巾,20102,宝贝很好 谢谢！,已提交"), 2u);
    EXPECT_EQ(count(history, ",3001002-1,纯棉毛巾,20102,宝贝很好 谢谢！,未被接受"), 2u);
}

TEST_F(truthful_run, a_title_with_markup_never_changes_a_request)
{
    marketplace.setDeals(threeSold());
    DemoFaults faults;
    faults.markupTitle = true;
    marketplace.setFaults(faults);
    ASSERT_EQ(rateAll(false, 120), RunEnd::DealsLeft);
    // The planted row is skipped; the others are rated as they are.
    EXPECT_EQ(recordsPerDeal(marketplace), (std::map<Text, int>{{"3001002-1", 1}, {"3001003", 1}}));
    EXPECT_TRUE(marketplace.refused().empty());
    const Text log = window->logBox().text();
    EXPECT_NE(findText(log, G("跳过：")), -1);
    EXPECT_EQ(findText(log, G("评价：儿童雨靴")), -1);
}

TEST_F(truthful_run, closing_the_window_during_a_pass_sends_nothing_more)
{
    std::vector<DemoDeal> many;
    for (int i = 0; i < 8; ++i)
        many.push_back({"600" + std::to_string(i), G("商品"), RatingRole::Seller, "2060" + std::to_string(i), "n", "1"});
    marketplace.setDeals(many);
    int ratingLines = 0;
    window->logBox().onAppended = [&](const Text& line) {
        // Closed as a quit signal closes it: the question a user gets first
        // is tested with the window's inputs.
        if (findText(line, G(" 评价：")) > 0 && ++ratingLines == 2)
            QTimer::singleShot(300, window.get(), [this] { window->closeWithoutAsking(); });
    };
    const std::optional<RunEnd> end = rateAll(false, 30);
    // Closing the last window quits the application: every local event loop
    // returns at once from then on, until the main loop runs again.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    EXPECT_EQ(end, RunEnd::Interrupted);
    pumpEvents(3000);
    EXPECT_EQ(ratingLines, 2);
    EXPECT_EQ(marketplace.records().size(), 2u);
    EXPECT_NE(findText(window->logBox().text(), G("本次评价结束：提交2次")), -1);
}

TEST_F(truthful_run, with_a_list_of_texts_in_sys_ini_each_rating_carries_the_next_and_the_history_says_which)
{
    marketplace.setDeals(threeSold());
    ASSERT_TRUE(writeRatingTexts(ProfileStore(folder / "sys.ini"), {G("第一条好评"), G("第二条好评")}));
    ASSERT_EQ(rateAll(false, 120), RunEnd::Completed);
    std::vector<std::string> texts;
    for (const RatingRecord& record : marketplace.records())
        texts.push_back(record.textUtf8);
    EXPECT_EQ(texts, (std::vector<std::string>{"第一条好评", "第二条好评", "第一条好评"}));
    const Text history = utf8ToGbk(readFileBytes(folder / "history.csv").value_or(""));
    EXPECT_EQ(count(history, ",第一条好评,已接受"), 2u);
    EXPECT_EQ(count(history, ",第二条好评,已接受"), 1u);
    EXPECT_EQ(findText(history, G("宝贝很好")), -1);
}

// A marketplace that takes two ratings a minute, on a clock ten times as fast
// that the run and the marketplace share (a tick of 100 ms, a minute of 6 s):
// the run learns the limit and rates every deal in the end.
TEST_F(truthful_run, a_marketplace_that_limits_ratings_a_minute_is_rated_completely_by_slowing_down)
{
    std::vector<DemoDeal> five = threeSold();
    five.push_back({"3001004", G("羊毛袜"), RatingRole::Seller, "20104", G("袜子"), "9004"});
    five.push_back({"3001005", G("竹筷子"), RatingRole::Seller, "20105", G("筷子"), "9005"});
    marketplace.setDeals(five);
    DemoFaults faults;
    faults.ratingsPerMinute = 2;
    faults.limitMinuteMs = 6000;
    marketplace.setFaults(faults);
    window->ratingRun().tickMilliseconds = 100;
    ASSERT_EQ(rateAll(false, 120), RunEnd::Completed);
    EXPECT_EQ(status(), G("评价已经全部完成"));
    EXPECT_EQ(recordsPerDeal(marketplace), (std::map<Text, int>{{"3001001", 1}, {"3001002-1", 1}, {"3001003", 1},
                                                                {"3001004", 1}, {"3001005", 1}}));
    EXPECT_FALSE(marketplace.refused().empty());
    const Text log = window->logBox().text();
    EXPECT_EQ(count(log, "集市限制了评价速度：放慢到每分钟评价2笔"), 1u);
    EXPECT_EQ(count(log, "不再提交"), 0u); // refusals of the limit use no try
}

std::vector<DemoDeal> soldDeals(int number)
{
    std::vector<DemoDeal> deals;
    for (int i = 1; i <= number; ++i)
        deals.push_back({std::to_string(5001000 + i), G("商品"), RatingRole::Seller, std::to_string(20200 + i),
                         G("买家"), std::to_string(9200 + i)});
    return deals;
}

int requests(const DemoMarketplace& market)
{
    int total = 0;
    for (const auto& [deal, count] : requestsPerDeal(market))
        total += count;
    return total;
}

// Ten deals against five a minute on a clock five times as fast (a tick of
// 200 ms, a minute of 12 s). The answer page says "评价太频繁": the pace learns
// the limit from the first one, so the run sends at most 1.2 requests a deal;
// told by the lists alone (the answers not looked at), it refuses more but
// still rates every deal without giving one up. The learned limit is kept
// beside the settings, and the next run starts at it.
TEST_F(truthful_run, a_limit_is_learned_from_refusals_and_kept_for_the_next_run)
{
    struct Case {
        const char* name;
        bool answersLookedAt;
        int mostRequests;
    };
    for (const Case& c : {Case{"told by answers", true, 12}, Case{"told by lists only", false, 20}}) {
        SCOPED_TRACE(c.name);
        marketplace.reset();
        std::filesystem::remove(folder / "pace.ini");
        marketplace.setDeals(soldDeals(10));
        DemoFaults faults;
        faults.ratingsPerMinute = 5;
        faults.limitMinuteMs = 12000;
        marketplace.setFaults(faults);
        window->ratingRun().tickMilliseconds = 200;
        window->ratingRun().tooFastAnswer = c.answersLookedAt ? G("评价太频繁") : Text{};
        window->logBox().setText({});
        ASSERT_EQ(rateAll(false, 180), RunEnd::Completed);
        EXPECT_EQ(marketplace.records().size(), 10u);
        EXPECT_EQ(recordsPerDeal(marketplace).size(), 10u);
        EXPECT_LE(requests(marketplace), c.mostRequests);
        EXPECT_EQ(count(window->logBox().text(), "不再提交"), 0u);
        EXPECT_EQ(window->ratingRun().learnedLimit(), 5);
        EXPECT_EQ(readProfileValue(readFileBytes(folder / "pace.ini").value_or(""), G("评价速度"),
                                   marketplace.sites().accountBase),
                  "5");

        // The next run starts at five a minute: its first refusal is a probe.
        marketplace.reset();
        marketplace.setDeals(soldDeals(5));
        marketplace.setFaults(faults);
        window->logBox().setText({});
        ASSERT_EQ(rateAll(false, 180), RunEnd::Completed);
        EXPECT_EQ(marketplace.records().size(), 5u);
        EXPECT_NE(findText(window->logBox().text(), G("按上次得知的集市限度，每分钟评价5笔")), -1);
        EXPECT_LE(requests(marketplace), 6);
    }
}

// The counterparts never rated stay on the list's first page for good: the
// deals behind them, on the next pages, are asked for and rated, and the run
// completes only when no page holds a deal it may rate.
TEST_F(truthful_run, deals_behind_a_first_page_of_skipped_counterparts_are_rated_from_the_next_pages)
{
    std::vector<DemoDeal> deals = threeSold();
    deals.push_back({"3001004", G("雨伞"), RatingRole::Seller, "20104", G("伞"), "9004"});
    deals.push_back({"3001005", G("拖鞋"), RatingRole::Seller, "20105", G("鞋"), "9005"});
    marketplace.setDeals(deals);
    DemoFaults faults;
    faults.dealsPerPage = 2;
    marketplace.setFaults(faults);
    ASSERT_TRUE(writeSkipList(ProfileStore(folder / "sys.ini"), {"20101", "20102"}));
    ASSERT_EQ(rateAll(false, 150), RunEnd::Completed);
    EXPECT_EQ(recordsPerDeal(marketplace), (std::map<Text, int>{{"3001003", 1}, {"3001004", 1}, {"3001005", 1}}));
    EXPECT_EQ(marketplace.pendingDeals(RatingRole::Seller).size(), 2u); // the skipped ones, left as they are
    EXPECT_NE(findText(status(), G("跳过2笔")), -1) << gbkToUtf8(status());
}
