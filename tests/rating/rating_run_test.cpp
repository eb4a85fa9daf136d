// The rating run driven through in-memory controls, a clock that moves with
// the ticks, and a list browser that shows a prepared list page as a
// document in memory.

#include "rating/rating_run.h"

#include <gtest/gtest.h>
#include <map>

#include "rating/list_page.h"
#include "rating/list_windows.h"
#include "rating/memory_run_window.h"
#include "rating/rating_pass.h"
#include "marketplace/rating_request.h"
#include "platform/file_io.h"
#include "platform/wait_scope.h"
#include "test_support.h"
#include "text/text_services.h"

namespace {

// The list browser's document, as a pass reads it.
struct ListDocument {
    // The total is kept apart from the HTML so that a test can show a page without a total, or one
    // whose total disagrees with its rows.
    Text html;
    bool hasTotal = true;
    Text total = "0";
};

// Joins a WindowRun to the in-memory window it inherits and plays the web site for it. A test sets
// listDocument, starts the run and calls tick(); the run navigates its browsers, and the test
// reads their recorded addresses, the status, the log and the ends. The base class is built first
// and run is declared last, so the window, the sites and the list windows exist before the run
// refers to them.
class RunFixture : public ::testing::Test, protected MemoryRunWindow {
protected:
    RunFixture()
    {
        // The list browser shows the page as it stands when it is asked for.
        MemoryBrowser& list = browsers.try_emplace(G("网页浏览框2"), windows.control()).first->second;
        list.shows = [this] { return windows.document(); };
        // The page is built from listDocument at the moment of navigation. A test that calls
        // servePage during a run therefore changes only what the next list request brings.
        list.onNavigate = [this](const Text&) {
            windows.show(listDocument.html, listDocument.hasTotal ? std::optional<Text>(listDocument.total) : std::nullopt);
            return LoadStatus{LoadStatus::State::Loaded, {}};
        };
        watch(run);
    }

    // Navigations of each browser, by its number.
    std::vector<Text>& navigations(int browser) { return browsers[G("网页浏览框") + std::to_string(browser)].addresses; }
    // One tick is one second: the clock moves first, so the run sees the new time when its timer
    // handler is called.
    void tick(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            clock.advance(1);
            run.onTimerTick();
        }
    }
    // The total counts all given rows, also those with an empty deal id, because the page states
    // it independently of what can be rated.
    void servePage(const std::vector<ListRow>& rows)
    {
        listDocument.html = listPageHtml(sites, rows, std::to_string(rows.size()));
        listDocument.hasTotal = true;
        listDocument.total = std::to_string(rows.size());
    }

    ListWindows windows;
    SiteConfig sites = demoSiteConfig();
    ListDocument listDocument;
    // Browsers are looked up by name and created on first use, so only the list browser needs
    // preparing in the constructor.
    WindowRun run{*this, [this](const Text& name) -> Browser& { return browsers[name]; }, sites};
};

const std::vector<ListRow> threeDeals = {{"甲", "1001", "21"}, {"乙", "1002-2", "22"}, {"丙", "1003", "23"}};

} // namespace

TEST_F(RunFixture, start_without_qq_number_only_complains)
{
    // An empty box and a box with something other than digits get different messages, but both
    // leave the timer at 0 and send no request.
    qqBox.setText("");
    run.onStartClicked();
    EXPECT_EQ(messages.shown, std::vector<Text>{G("你必须先填写上您的QQ号码！")});
    EXPECT_EQ(timer.period(), 0);
    EXPECT_TRUE(navigations(2).empty());
    EXPECT_TRUE(startButton.isEnabled());
    EXPECT_FALSE(stopButton.isEnabled());

    EXPECT_FALSE(qqBox.readOnly);
    // Anything but digits would go into every rating request as it stands.
    for (const char* notANumber : {"  ", "10001#", "abc&level0=1", "--buyer", "1 0"}) {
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
    run.onStartClicked();
    ASSERT_EQ(navigations(2).size(), 1u);
    // The expected address can be computed because the window's clock starts at this time and no
    // tick has passed.
    EXPECT_EQ(navigations(2)[0], buildRatingListUrl(sites, false, 1'700'000'000.0));
    EXPECT_EQ(timer.period(), 1000);
    EXPECT_EQ(run.ratingCountdown(), 10);
    EXPECT_FALSE(startButton.isEnabled());
    EXPECT_TRUE(stopButton.isEnabled());
    // What feeds the run shows the values in use and cannot change.
    EXPECT_TRUE(qqBox.readOnly);
    EXPECT_TRUE(ratingTextBox.readOnly);
    EXPECT_FALSE(buyerBox.enabled);
    run.onStopClicked();
    EXPECT_FALSE(qqBox.readOnly);
    EXPECT_FALSE(ratingTextBox.readOnly);
    EXPECT_TRUE(buyerBox.enabled);
}

TEST_F(RunFixture, countdown_of_ten_passes_at_two_and_requests_at_zero)
{
    servePage(threeDeals);
    run.onStartClicked();
    // The countdown starts at 10, so seven ticks show 9 down to 3 and the eighth reaches 2.
    for (int expected = 9; expected >= 3; --expected) {
        tick();
        EXPECT_EQ(status.text(), G("正在评价...") + std::to_string(expected));
    }
    // The page's first deal is row 2 of the plan, behind a row without a deal, so it goes to
    // browser 11 and not to 12.
    EXPECT_TRUE(navigations(11).empty());
    tick(); // shows 2: the pass, its first row at once
    EXPECT_EQ(navigations(11).size(), 1u);
    EXPECT_EQ(run.ratingCountdown(), 2);
    tick(2); // a row a second; the countdown waits for the pass
    EXPECT_EQ(navigations(9).size(), 1u);
    EXPECT_EQ(run.ratingCountdown(), 2);
    EXPECT_FALSE(run.passRunning());
    tick();
    EXPECT_EQ(status.text(), G("正在评价...1"));
    EXPECT_EQ(navigations(2).size(), 1u);
    // The last tick writes two statuses in a row, and text() would show only the second. The
    // recorded list is read from this position to see both.
    const std::size_t before = status.shown.size();
    tick();
    EXPECT_EQ(status.shown[before], G("正在评价...0"));
    EXPECT_EQ(status.shown[before + 1], G("评价正在进行...."));
    EXPECT_EQ(navigations(2).size(), 2u);
    EXPECT_EQ(run.ratingCountdown(), 10);
}

TEST_F(RunFixture, a_pass_rates_every_deal_row_a_second_apart_even_after_an_empty_row)
{
    servePage({{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"空", "", "23"}, {"丙", "1003", "24"}});
    run.onStartClicked();
    // Eight ticks bring the countdown from 10 to 2, where the list is read and the first deal is
    // sent within the same tick.
    tick(8);
    // No input was typed, so this address carries what the window's controls start with: the text
    // 很好, the number 10001 and the seller role.
    EXPECT_EQ(navigations(11), std::vector<Text>{buildRatingUrl(sites, "1001", "21", {G("很好"), "10001", false})});
    EXPECT_TRUE(navigations(10).empty()); // the next row a second later
    tick();
    EXPECT_EQ(navigations(10).size(), 1u);
    tick();
    // The empty row is row 4 of the plan, whose browser would be 9. Passing over it costs no
    // second, so row 5 goes to browser 8 in the same tick.
    EXPECT_TRUE(navigations(9).empty()); // the row without deal is passed over
    EXPECT_EQ(navigations(8).size(), 1u); // and the row after it is rated
    EXPECT_FALSE(run.passRunning());
    EXPECT_TRUE(ends.empty()); // deals were listed: the run goes on
    EXPECT_EQ(timer.period(), 1000);
    // The pass began two ticks ago, and its first rating went out in that same second; the other
    // two followed one and two seconds later.
    const Text now0 = dateTimeText(clock.now() - std::chrono::seconds(2));
    EXPECT_EQ(logBox.text(), now0 + G(" 取得当前页面数据，总共4待评价交易，当前4个正在进行....\r\n") + now0 +
                                 G(" 评价：甲 单号:1001 买家QQ:21\r\n") + dateTimeText(clock.now() - std::chrono::seconds(1)) +
                                 G(" 评价：乙 单号:1002 买家QQ:22\r\n") + dateTimeText(clock.now()) +
                                 G(" 评价：丙 单号:1003 买家QQ:24\r\n"));
    // The page that the pass read is also saved in the folder, byte for byte.
    EXPECT_EQ(readFileBytes(folder / "infomation.txt"), listDocument.html);

    // Only a fresh list without deal rows is complete.
    servePage({});
    // Two ticks take the countdown from 2 to 0 and request the new list; eight more bring it from
    // 10 to 2, where that list is read.
    tick(10);
    EXPECT_EQ(status.text(), G("评价已经全部完成"));
    EXPECT_EQ(timer.period(), 0);
    EXPECT_TRUE(startButton.isEnabled());
    EXPECT_FALSE(stopButton.isEnabled());
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    // The 20 seconds are 8 up to the first pass, 2 for its other rows and 10 up to the pass that
    // finds no deals.
    EXPECT_NE(findText(logBox.text(), G(" 本次评价结束：提交3次，被接受3笔，未被接受0笔，未送达0次，用时20秒\r\n")), -1);
}

TEST_F(RunFixture, a_page_full_of_deals_uses_every_browser_and_goes_on)
{
    std::vector<ListRow> rows;
    for (int i = 1; i <= 12; ++i)
        rows.push_back({"t", std::to_string(5000 + i), "3" + std::to_string(i)});
    servePage(rows);
    run.onStartClicked();
    // Twelve deals fill rows 2 to 13. Row 2 goes out on the eighth tick and the other eleven
    // follow one per tick.
    tick(8 + 11);
    // Browser 4 serves rows 9, 12 and 13, and browser 9 serves rows 4 and 11. Browser 12 belongs
    // to row 1, which has no deal, so it stays unused.
    const std::map<int, std::size_t> expected = {{11, 1}, {10, 1}, {9, 2}, {8, 1}, {7, 1}, {6, 1},
                                                 {5, 1},  {4, 3},  {3, 1}, {12, 0}};
    for (const auto& [browser, count] : expected)
        EXPECT_EQ(navigations(browser).size(), count) << "browser " << browser;
    EXPECT_NE(navigations(9)[1].find("sDealId=5010&"), Text::npos); // row 11 shares with row 4
    EXPECT_EQ(timer.period(), 1000);
    EXPECT_TRUE(ends.empty());
}

TEST_F(RunFixture, the_interval_is_checked_at_start_and_a_valid_change_counts_from_the_next_request)
{
    servePage(threeDeals);
    const struct {
        const char* interval;
        const char* refusal; // nullptr: the run starts
    } cases[] = {{"0", "数字不要小于8"},
                 {"abc", "请填写8到86400之间的整数（秒）"},
                 {"", "请填写8到86400之间的整数（秒）"},
                 {"8.5", "请填写8到86400之间的整数（秒）"},
                 {"7", "数字不要小于8"},
                 {"86401", "数字不要大于86400"},
                 {"8", nullptr},
                 {"86400", nullptr}};
    for (const auto& c : cases) {
        messages.shown.clear();
        intervalBox.setText(c.interval);
        run.onStartClicked();
        if (c.refusal) {
            EXPECT_EQ(messages.shown, std::vector<Text>{G(c.refusal)}) << c.interval;
            EXPECT_FALSE(run.running()) << c.interval;
        } else {
            EXPECT_TRUE(messages.shown.empty()) << c.interval;
            EXPECT_EQ(run.ratingCountdown(), std::stoi(c.interval)) << c.interval;
        }
        run.onStopClicked();
    }

    for (auto& [name, browser] : browsers)
        browser.addresses.clear();
    intervalBox.setText("12");
    run.onStartClicked();
    intervalBox.setText("1"); // half typed: never used
    tick(12 + 2);
    EXPECT_EQ(navigations(2).size(), 2u);
    EXPECT_EQ(run.ratingCountdown(), 12);
    intervalBox.setText("20"); // typed during the run: counts from the next request
    tick(12 + 2); // the deals are still listed: the pass sends them again a second apart
    EXPECT_EQ(navigations(2).size(), 3u);
    EXPECT_EQ(run.ratingCountdown(), 20);
}

TEST_F(RunFixture, stop_then_start_requests_at_once_and_counts_from_the_interval)
{
    run.onStartClicked();
    // Four ticks leave the countdown at 6. Stopping clears it, so the new start begins at the full
    // 10 instead of going on from there.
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

TEST_F(RunFixture, inputs_typed_or_ticked_during_a_run_change_nothing_it_sends)
{
    servePage(threeDeals);
    run.onStartClicked();
    // The eighth tick sends the first row, so the changes below arrive while two rows are still
    // waiting.
    tick(8);
    // The tool panel writes its summary into the rating text box, the user
    // ticks the buyer box and types in the QQ box: all mid-pass.
    ratingTextBox.setText(G("需要评价的交易数量：3，页数：1"));
    buyerBox.checked = true;
    qqBox.setText("99&x=1");
    // Two ticks finish the pass, two more reach the second list request, and the last eight lead
    // to the start of the second pass. The checks thus cover a request made entirely after the
    // changes.
    tick(2 + 10);
    EXPECT_NE(navigations(2)[1].find("type=1&"), Text::npos); // still the seller's list
    for (int browser : {11, 10, 9}) {
        ASSERT_FALSE(navigations(browser).empty()) << browser;
        for (const Text& url : navigations(browser)) {
            EXPECT_EQ(url.find("nOperaterRole=0"), Text::npos) << url;
            EXPECT_EQ(url.find("x=1"), Text::npos) << url;
            EXPECT_NE(url.find(urlEncode(G("很好"))), Text::npos) << url;
        }
    }
    // The run works from the inputs it took at the start, not from the controls, so the summary
    // written into the text box does not reach them.
    EXPECT_EQ(run.inputs()->rating.ratingText, G("很好"));
}

TEST_F(RunFixture, a_tick_inside_a_wait_does_nothing)
{
    servePage(threeDeals);
    run.onStartClicked();
    {
        // While this object lives a wait is in progress, and ticks leave the countdown alone. The
        // inner block ends it, after which the usual eight ticks lead to the pass.
        const WaitScope tool; // a manual tool waits for its page
        tick(10);
    }
    EXPECT_EQ(run.ratingCountdown(), 10);
    EXPECT_TRUE(navigations(11).empty());
    tick(8);
    EXPECT_EQ(navigations(11).size(), 1u);
}

TEST_F(RunFixture, stop_during_a_pass_ends_it_between_rows)
{
    servePage(threeDeals);
    run.onStartClicked();
    // Only the first of three rows has been sent when the run is stopped. The five further ticks
    // would have been enough for the other two.
    tick(8);
    run.onStopClicked();
    tick(5);
    EXPECT_EQ(navigations(11).size(), 1u);
    EXPECT_TRUE(navigations(10).empty());
    EXPECT_EQ(status.text(), G("已停止"));
    EXPECT_EQ(timer.period(), 0);
    EXPECT_FALSE(run.passRunning());
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Stopped});
}

TEST_F(RunFixture, a_page_that_is_no_rating_list_stops_without_claiming_completion)
{
    // The page has content but no total, which tells it apart both from an empty page and from a
    // list with nothing left to rate.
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
    // This list states a total of 0, and that is what allows the run to report completion.
    servePage({});
    run.onStartClicked();
    tick(8);
    EXPECT_EQ(status.text(), G("评价已经全部完成"));
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
}

TEST_F(RunFixture, a_list_that_counts_deals_but_shows_no_row_ends_as_unreadable_not_complete)
{
    // The site renamed the row marker, or draws its rows by script.
    listDocument = {G("<HTML><BODY><INPUT id=total type=hidden value=3><DIV class=sideT><TABLE><TR><TD "
                      "class=rowSide>甲</TD></TR></TABLE></DIV></BODY></HTML>"),
                    true, "3"};
    run.onStartClicked();
    tick(8);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::ListUnreadable});
    EXPECT_EQ(status.text(), G("评价列表中的交易读不出，已停止"));
    EXPECT_NE(findText(logBox.text(), G("评价列表显示有3笔待评价交易，但一笔也读不出")), -1);
    EXPECT_EQ(findText(logBox.text(), G("评价已经全部完成")), -1);
}

// An empty page says nothing about the deals, so a single one must not end the run. It is logged
// and the list is requested again.
TEST_F(RunFixture, an_empty_page_counts_as_a_failed_load)
{
    listDocument = {"", false, ""};
    run.onStartClicked();
    tick(8);
    EXPECT_TRUE(ends.empty());
    EXPECT_NE(findText(logBox.text(), G("没有取得评价列表（页面是空的），下一轮再试")), -1);
    // The list is looked at on ticks 8, 18 and 28, so these twenty ticks bring two more empty
    // loads, and the run gives up by the end of them.
    tick(20);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::ListUnavailable});
}

TEST_F(RunFixture, durations_follow_the_monotonic_clock_when_the_system_clock_is_set_back)
{
    servePage({});
    run.onStartClicked();
    // Only the time of day jumps back by five hours. A duration taken from it would come out
    // negative, while the log must still say 8 seconds.
    clock.setWallClock(clock.now() - std::chrono::hours(5));
    tick(8);
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    EXPECT_NE(findText(logBox.text(), G("用时8秒")), -1);
}
