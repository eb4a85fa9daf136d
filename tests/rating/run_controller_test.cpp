// The rating run driven through in-memory controls, a clock that moves with
// the ticks, and a list browser that shows a prepared list page as a
// document in memory.

#include "rating/run_controller.h"

#include <gtest/gtest.h>
#include <map>

#include "rating/list_page.h"
#include "rating/list_windows.h"
#include "rating/memory_run_window.h"
#include "rating/rating_pass.h"
#include "rating/rating_request.h"
#include "platform/file_io.h"
#include "test_support.h"
#include "text/text_services.h"

namespace {

// The list browser's document, as a pass reads it.
struct ListDocument {
    Text html;
    // False leaves the total out altogether, which differs from a total of 0: a login page without
    // a total stops the run, a list page with total 0 completes it.
    bool hasTotal = true;
    Text total = "0";
};

// The boxes, buttons, timer and clock are members of the base class, so they exist before the run
// that works on them is built.
class RunFixture : public ::testing::Test, protected MemoryRunWindow {
protected:
    RunFixture()
    {
        // The list browser shows the page as it stands when it is asked for.
        MemoryBrowser& list = browsers.try_emplace(G("网页浏览框2"), windows.control()).first->second;
        // The load is answered as finished at once, so no tick in these tests is spent waiting for
        // a list.
        list.onNavigate = [this](const Text&) {
            windows.show(listDocument.html, listDocument.hasTotal ? std::optional<Text>(listDocument.total) : std::nullopt);
            return LoadStatus{LoadStatus::State::Loaded, {}};
        };
        watch(run);
    }

    // Navigations of each browser, by its number.
    std::vector<Text>& navigations(int browser) { return browsers[G("网页浏览框") + std::to_string(browser)].addresses; }
    // The clock moves a second before each tick, so times taken from it agree with the ticks: a
    // run that ends in its eighth tick logs 8 seconds.
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            clock.advance(1);
            run.onTimerTick();
        }
    }
    // The page text and the separate total both get the number of rows passed in, rows without a
    // deal number included.
    void servePage(const std::vector<ListRow>& rows)
    {
        listDocument.html = listPageHtml(sites, rows, std::to_string(rows.size()));
        listDocument.hasTotal = true;
        listDocument.total = std::to_string(rows.size());
    }

    ListWindows windows;
    // Must stay above the run, which is built from it: members are built in the order they are
    // declared.
    SiteConfig sites = demoSiteConfig();
    ListDocument listDocument;
    // A browser is made when its name is first asked for, so one the run never used simply has no
    // addresses.
    RatingRun run{controls([this](const Text& name) -> Browser& { return browsers[name]; }), sites};
};

// No empty row follows these deals, so a pass over them does not complete the run and the timer
// goes on.
const std::vector<ListRow> threeDeals = {{"甲", "1001", "21"}, {"乙", "1002-2", "22"}, {"丙", "1003", "23"}};

} // namespace

TEST_F(RunFixture, start_without_qq_number_only_complains)
{
    qqBox.setText("");
    run.onStartClicked();
    EXPECT_EQ(messages.shown, std::vector<Text>{G("你必须先填写上您的QQ号码！")});
    EXPECT_EQ(timer.period(), 0);
    EXPECT_TRUE(navigations(2).empty());
    EXPECT_TRUE(startButton.isEnabled());
    EXPECT_FALSE(stopButton.isEnabled());

    // Anything but digits would go into every rating request as it stands.
    for (const char* notANumber : {"  ", "10001#", "abc&level0=1", "--buyer", "1 0"}) {
        // Emptied for each case, so the comparison also proves that one Start gives exactly one
        // message. Blanks alone count as a wrong number, not as a missing one.
        messages.shown.clear();
        qqBox.setText(notANumber);
        run.onStartClicked();
        EXPECT_EQ(messages.shown, std::vector<Text>{G("QQ号码只能填写数字！")}) << notANumber;
        EXPECT_EQ(timer.period(), 0) << notANumber;
        EXPECT_TRUE(navigations(2).empty()) << notANumber;
    }
}

TEST_F(RunFixture, start_requests_the_list_and_swaps_the_buttons)
{
    // Start asks for the first list itself, before any tick, so the address below carries the
    // clock's starting time.
    run.onStartClicked();
    ASSERT_EQ(navigations(2).size(), 1u);
    EXPECT_EQ(navigations(2)[0], buildRatingListUrl(sites, false, 1'700'000'000.0));
    EXPECT_EQ(timer.period(), 1000);
    EXPECT_EQ(run.ratingCountdown(), 10);
    EXPECT_FALSE(startButton.isEnabled());
    EXPECT_TRUE(stopButton.isEnabled());
}

// With an interval of 10, ticks 1 to 7 show 9 down to 3, tick 8 shows 2 and runs the pass, tick 9
// shows 1, and tick 10 reaches 0, asks for the next list and sets 10 again.
TEST_F(RunFixture, countdown_of_ten_passes_at_two_and_requests_at_zero)
{
    servePage(threeDeals);
    run.onStartClicked();
    for (int expected = 9; expected >= 3; --expected) {
        tick();
        EXPECT_EQ(status.text(), G("正在评价...") + std::to_string(expected));
    }
    EXPECT_TRUE(navigations(11).empty());
    tick(); // shows 2: the pass
    EXPECT_EQ(navigations(11).size(), 1u);
    EXPECT_EQ(run.ratingCountdown(), 2);
    tick();
    EXPECT_EQ(status.text(), G("正在评价...1"));
    EXPECT_EQ(navigations(2).size(), 1u);
    // The tenth tick shows two texts, and status.text() would give only the later one, so the
    // place in the history is noted first.
    const std::size_t before = status.shown.size();
    tick();
    EXPECT_EQ(status.shown[before], G("正在评价...0"));
    EXPECT_EQ(status.shown[before + 1], G("评价正在进行...."));
    EXPECT_EQ(navigations(2).size(), 2u);
    EXPECT_EQ(run.ratingCountdown(), 10);
}

// The page's head row is the first row without a deal number; 空 is the second, and ends both the
// pass and the run.
TEST_F(RunFixture, a_pass_rates_rows_until_a_second_empty_row)
{
    servePage({{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"空", "", "23"}, {"丙", "1003", "24"}});
    run.onStartClicked();
    tick(8);
    EXPECT_EQ(navigations(11), std::vector<Text>{buildRatingUrl(sites, "1001", "21", {G("很好"), "10001", false})});
    EXPECT_EQ(navigations(10).size(), 1u);
    EXPECT_TRUE(navigations(9).empty()); // the row after the second empty one is not sent
    EXPECT_TRUE(navigations(8).empty());
    // One wait of a second for each of the two ratings sent, the last one included.
    EXPECT_EQ(delay.waits, (std::vector<int>{1000, 1000}));
    EXPECT_EQ(status.text(), G("评价已经全部完成"));
    EXPECT_EQ(timer.period(), 0);
    EXPECT_TRUE(startButton.isEnabled());
    EXPECT_FALSE(stopButton.isEnabled());
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    // One time fits every log line because the whole pass runs inside the eighth tick and the
    // recorded waits do not move the clock. The page counts 4 deals, as its total includes the row
    // without a number, but only 2 are sent.
    const Text now = dateTimeText(clock.now());
    EXPECT_EQ(logBox.text(), now + G(" 取得当前页面数据，总共4待评价交易，当前4个正在进行....\r\n") + now +
                                 G(" 评价：甲 单号:1001 QQ:21\r\n") + now + G(" 评价：乙 单号:1002 QQ:22\r\n") + now +
                                 G(" 本次评价结束：提交2次，被接受0笔，未被接受0笔，未送达0次，用时8秒\r\n"));
    EXPECT_EQ(readFileBytes(folder / "infomation.txt"), listDocument.html);
}

// Rows are counted with the head row as row 1, so deal 5010 is row 11. Without a second empty row
// the run does not complete, although each deal was sent.
TEST_F(RunFixture, a_page_full_of_deals_uses_every_browser_and_goes_on)
{
    std::vector<ListRow> rows;
    for (int i = 1; i <= 12; ++i)
        rows.push_back({"t", std::to_string(5000 + i), "3" + std::to_string(i)});
    servePage(rows);
    run.onStartClicked();
    tick(8);
    // Twelve deals over nine browsers: browser 9 takes one extra and browser 4 takes two.
    const std::map<int, std::size_t> expected = {{11, 1}, {10, 1}, {9, 2}, {8, 1}, {7, 1}, {6, 1},
                                                 {5, 1},  {4, 3},  {3, 1}, {12, 0}};
    for (const auto& [browser, count] : expected)
        EXPECT_EQ(navigations(browser).size(), count) << "browser " << browser;
    EXPECT_NE(navigations(9)[1].find("sDealId=5010&"), Text::npos); // row 11 shares with row 4
    EXPECT_EQ(timer.period(), 1000);
    EXPECT_TRUE(ends.empty());
}

TEST_F(RunFixture, small_and_invalid_intervals)
{
    servePage(threeDeals);
    struct Case {
        const char* interval;
        std::size_t requestsAfterThreeTicks;
        bool passRan;
    };
    // For 0, abc and 1 the four requests are Start's and one in each tick. For 2 they are Start's
    // and the second tick's, which also runs the pass. For -3 nothing follows Start's request.
    const Case cases[] = {{"0", 4, false}, {"abc", 4, false}, {"1", 4, false}, {"2", 2, true}, {"-3", 1, false}};
    for (const auto& c : cases) {
        for (auto& [name, browser] : browsers)
            browser.addresses.clear();
        // The run of the previous case is still going and has to end before the new interval is
        // tried.
        run.onStopClicked();
        intervalBox.setText(c.interval);
        run.onStartClicked();
        tick(3);
        EXPECT_EQ(navigations(2).size(), c.requestsAfterThreeTicks) << c.interval;
        EXPECT_EQ(!navigations(11).empty(), c.passRan) << c.interval;
    }
}

// Start sets the countdown to 2 as well, yet runs no pass: browser 11 is still unused after the
// first tick.
TEST_F(RunFixture, interval_two_passes_in_the_tick_of_the_request)
{
    servePage(threeDeals);
    intervalBox.setText("2");
    run.onStartClicked();
    tick();
    EXPECT_TRUE(navigations(11).empty()); // 2 -> 1
    tick();                               // 1 -> 0: request, countdown 2, pass
    EXPECT_EQ(navigations(2).size(), 2u);
    EXPECT_EQ(navigations(11).size(), 1u);
}

// Four ticks bring 10 down to 6. Stop drops the rest, so the new run counts from 10 and does not
// go on from 6.
TEST_F(RunFixture, stop_then_start_requests_at_once_and_counts_from_the_interval)
{
    run.onStartClicked();
    tick(4);
    run.onStopClicked();
    EXPECT_EQ(timer.period(), 0);
    EXPECT_EQ(run.ratingCountdown(), 0);
    EXPECT_EQ(status.text(), G("已停止"));
    EXPECT_TRUE(startButton.isEnabled());
    EXPECT_FALSE(stopButton.isEnabled());
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Stopped});
    run.onStartClicked();
    EXPECT_EQ(navigations(2).size(), 2u);
    EXPECT_EQ(run.ratingCountdown(), 10);
}

TEST_F(RunFixture, the_role_can_change_between_cycles)
{
    servePage(threeDeals);
    run.onStartClicked();
    tick(8);
    EXPECT_NE(navigations(2)[0].find("type=1&"), Text::npos);
    EXPECT_NE(navigations(11)[0].find("nOperaterRole=1&nBuyerUin=21&nSellerUin=10001"), Text::npos);
    // The box is read again for each request. Changed after the pass in tick 8, it shows in the
    // list request of tick 10 and in the rating of tick 18, where the buyer's and seller's numbers
    // trade places.
    buyerBox.checked = true;
    tick(10);
    EXPECT_NE(navigations(2)[1].find("type=0&"), Text::npos);
    EXPECT_NE(navigations(11)[1].find("nOperaterRole=0&nBuyerUin=10001&nSellerUin=21"), Text::npos);
}

TEST_F(RunFixture, ticks_during_a_pass_change_nothing)
{
    servePage(threeDeals);
    run.onStartClicked();
    int ticksDuringPass = 0;
    // This runs inside the pass's own wait, so its ticks re-enter the run. Three waits of five
    // ticks make 15; had they counted, the countdown would have passed 0 and asked for another
    // list.
    delay.duringWait = [&] {
        const int before = run.ratingCountdown();
        tick(5);
        ++ticksDuringPass;
        EXPECT_EQ(run.ratingCountdown(), before);
    };
    tick(8);
    EXPECT_EQ(ticksDuringPass, 3);
    EXPECT_EQ(navigations(2).size(), 1u);
    EXPECT_FALSE(run.passRunning());
}

TEST_F(RunFixture, stop_during_a_pass_ends_it_after_the_current_row)
{
    servePage(threeDeals);
    run.onStartClicked();
    // Stop arrives in the wait after the first row's request, so that rating is already out and
    // only the later rows are held back.
    delay.duringWait = [&] { run.onStopClicked(); };
    tick(8);
    EXPECT_EQ(navigations(11).size(), 1u);
    EXPECT_TRUE(navigations(10).empty());
    // The pass must not replace this text on its way out, nor report a second end.
    EXPECT_EQ(status.text(), G("已停止"));
    EXPECT_EQ(timer.period(), 0);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Stopped});
}

TEST_F(RunFixture, a_page_that_is_no_rating_list_stops_without_claiming_completion)
{
    listDocument = {G("<HTML><BODY>请先登录</BODY></HTML>"), false, ""};
    run.onStartClicked();
    tick(8);
    EXPECT_EQ(status.text(), G("未取得评价列表，已停止"));
    EXPECT_NE(findText(logBox.text(), G("不是评价列表")), -1);
    EXPECT_EQ(timer.period(), 0);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::NotARatingList});
}

TEST_F(RunFixture, a_list_page_without_deals_completes_the_run)
{
    servePage({});
    run.onStartClicked();
    tick(8);
    EXPECT_EQ(status.text(), G("评价已经全部完成"));
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
}

// A page with no text at all is not treated like a login page: the run keeps its timer for the
// next cycle, and the log gives the row count as -1.
TEST_F(RunFixture, an_empty_page_sends_nothing_and_the_run_goes_on)
{
    listDocument = {"", false, ""};
    run.onStartClicked();
    tick(8);
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(timer.period(), 1000);
    EXPECT_NE(findText(logBox.text(), G("当前-1个")), -1);
    EXPECT_EQ(readFileBytes(folder / "infomation.txt"), "");
}
