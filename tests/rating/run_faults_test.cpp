// The run against what a hostile marketplace did to it: ratings still
// loading when the user starts again, pages whose rows a title swallowed,
// and the words a run ends with.

#include "rating/end_notice.h"
#include "rating/truth_fixture.h"

namespace {

const std::vector<ListRow> twoDeals = {{"甲", "1001", "21"}, {"乙", "1002", "22"}};

} // namespace

class StartAgain : public TruthFixture {
protected:
    // The first run sends 甲 through a browser that answers late; Stop comes
    // while it is still loading, and Start at once.
    MemoryBrowser& stopWhileLoadingAndStartAgain()
    {
        market.pending = twoDeals;
        // It records the rating only when it answers.
        MemoryBrowser& slow = static_cast<MemoryBrowser&>(browserNamed(G("网页浏览框11")));
        slow.onNavigate = [this](const Text& url) {
            ++market.ratingsOf[textBetween(url, "sDealId=", "&")];
            held.push_back(url);
            return LoadStatus{State::Loading, {}};
        };
        run.onStartClicked();
        tick(9); // 甲 sent (held), 乙 taken
        run.onStopClicked();
        run.onStartClicked();
        return slow;
    }
    // The marketplace takes what it held, and answers.
    void answerHeld(MemoryBrowser& slow)
    {
        for (const Text& url : held)
            std::erase_if(market.pending, [&](const ListRow& row) { return row.dealId == textBetween(url, "sDealId=", "&"); });
        held.clear();
        slow.status = {State::Loaded, {}};
    }
    std::vector<Text> held;
};

TEST_F(StartAgain, a_rating_of_the_last_run_still_loading_is_waited_for_and_never_sent_twice)
{
    MemoryBrowser& slow = stopWhileLoadingAndStartAgain();
    EXPECT_EQ(status.text(), G("正在等待上次的评价请求完成..."));
    const int listsBefore = market.listRequests;
    tick(10);
    EXPECT_EQ(market.listRequests, listsBefore); // no list while it may still arrive
    EXPECT_EQ(market.ratingsOf["1001"], 1);
    answerHeld(slow);
    tick(1 + 8);
    EXPECT_EQ(ends, (std::vector<RunEnd>{RunEnd::Stopped, RunEnd::Completed}));
    EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 1}, {"1002", 1}}));
}

TEST_F(StartAgain, a_rating_of_the_last_run_that_never_answers_is_stopped_at_its_bound_and_the_run_goes_on)
{
    MemoryBrowser& slow = stopWhileLoadingAndStartAgain();
    // Sent 8 s after the first Start, 1 s before the second.
    tick(30 - 1 - 1);
    EXPECT_EQ(slow.stops, 0);
    EXPECT_EQ(market.ratingsOf["1001"], 1);
    tick();
    EXPECT_EQ(slow.stops, 1);
    // Never taken: the new run sends it as any other deal still listed.
    tick(8);
    EXPECT_EQ(market.ratingsOf["1001"], 2);
}

// A title that holds a raw <textarea> or <title> swallows every row after it
// and the page's page-info with them: what is left is no whole list.
TEST_F(TruthFixture, a_list_whose_rows_were_swallowed_is_never_called_complete)
{
    struct Case {
        const char* name;
        std::optional<std::string> total; // the page's "total"
        bool pageInfo;
        std::optional<RunEnd> end; // after three lists
    };
    const Case cases[] = {
        {"no total, no page-info", std::nullopt, false, RunEnd::ListUnreadable},
        {"empty total, no page-info", "", false, RunEnd::ListUnreadable},
        {"total 0", "0", false, RunEnd::Completed},
        {"page-info, no total", std::nullopt, true, RunEnd::Completed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        logBox.setText({});
        market.listRequests = 0;
        Text page = G("<HTML><HEAD><TITLE>评价</TITLE></HEAD>\r\n<BODY>\r\n<DIV class=sideT>");
        if (c.total)
            page += "<INPUT id=total type=hidden value=\"" + *c.total + "\">";
        // The head row, then a row cut off inside its title: no deal number.
        page += listRowHtml(sites, {"雨靴 &lt;textarea&gt;", "", "21"});
        if (c.pageInfo)
            page += "<SCRIPT>PageInfo(\"eval_list\",1,1);</SCRIPT>";
        page += "</DIV></BODY></HTML>";
        market.rawPage = page;
        run.onStartClicked();
        runToTheEnd();
        EXPECT_EQ(ends, std::vector<RunEnd>{*c.end});
        EXPECT_EQ(market.listRequests, *c.end == RunEnd::Completed ? 1 : 3);
        if (*c.end == RunEnd::ListUnreadable) {
            EXPECT_EQ(status.text(), G("评价列表中的交易读不出，已停止"));
            EXPECT_EQ(logCount("没有取得评价列表（评价列表不完整，没有页码信息）"), 3);
        }
    }
}

TEST_F(TruthFixture, the_summary_counts_unknown_outcomes_when_there_are_any)
{
    market.pending = twoDeals;
    run.onStartClicked();
    tick(9);
    run.onStopClicked();
    EXPECT_TRUE(logHas("本次评价结束：提交2次，被接受0笔，未被接受0笔，未送达0次，结果未知2笔，用时9秒"));
    ASSERT_EQ(run.reports.size(), 1u);
    EXPECT_EQ(run.reports[0].totals.unknown, 2);

    market.pending = twoDeals;
    logBox.setText({});
    ends.clear();
    run.onStartClicked();
    runToTheEnd();
    EXPECT_TRUE(logHas("本次评价结束：提交2次，被接受2笔，未被接受0笔，未送达0次，用时")) << gbkToUtf8(logBox.text());
    EXPECT_FALSE(logHas("结果未知"));
}

// A rating answered with the login page was never looked at by the
// marketplace: the session ran out, and every rating after it would go the
// same way.
TEST_F(TruthFixture, a_rating_answered_with_the_login_page_ends_the_run_as_an_expired_session_at_once)
{
    struct Case {
        const char* name;
        std::string title;      // UTF-8
        std::string landedPath; // where the answer came from; "" where it was asked for
        bool expired;
        PageForms forms = {};
    };
    const Case cases[] = {
        {"a login page in place", "请登录 - 集市", "", true},
        {"sent on to a login address", "欢迎", "/cgi-bin/Login?from=rate", true},
        {"an ordinary answer", "评价成功", "", false},
        {"a form that asks for a password, at the rating address", "集市", "", true, {true, {}}},
        {"a form that posts to a login address", "集市", "", true, {false, {"http://account.localhost/cgi-bin/login"}}},
        {"an answer with a search form", "评价成功", "", false, {false, {"http://shop.localhost/search"}}},
        // "暗锹肌": the bytes of "登录" run from the end of 暗 into 肌.
        {"a title whose characters hold the bytes of 登录 astride", "暗锹肌", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        logBox.setText({});
        market.ratingsOf.clear();
        market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"丙", "1003", "23"}};
        for (const char* name : {"网页浏览框11", "网页浏览框10", "网页浏览框9"}) {
            MemoryBrowser& browser = static_cast<MemoryBrowser&>(browserNamed(G(name)));
            browser.onNavigate = [&c, &browser, this](const Text& url) {
                ++market.ratingsOf[textBetween(url, "sDealId=", "&")];
                browser.title = G(c.title);
                browser.forms = c.forms;
                browser.landedAt =
                    c.landedPath.empty() ? std::optional<Text>() : std::optional<Text>(sites.accountBase + c.landedPath);
                return LoadStatus{State::Loaded, {}};
            };
        }
        run.onStartClicked();
        tick(8 + 1);
        if (c.expired) {
            EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::SessionExpired});
            EXPECT_EQ(market.ratingsOf, (std::map<std::string, int>{{"1001", 1}}));
            EXPECT_EQ(status.text(), G("登录已失效，已停止"));
            EXPECT_TRUE(logHas("未送达：甲 单号:1001（登录已失效）"));
            EXPECT_TRUE(logHas("评价请求得到的是登录页面：登录已失效，请重新登录后再按开始，已停止"));
        } else {
            EXPECT_TRUE(ends.empty());
            run.onStopClicked();
        }
    }
}

TEST_F(TruthFixture, a_list_read_that_has_not_answered_holds_the_countdown_and_stop_ends_the_run_at_once)
{
    market.pending = twoDeals;
    static_cast<MemoryBrowser&>(browserNamed(G("网页浏览框2"))).readsLater = true;
    run.onStartClicked();
    tick(8 + 5);
    EXPECT_EQ(run.ratingCountdown(), 2);
    EXPECT_EQ(status.text(), G("正在读取评价列表..."));
    EXPECT_EQ(listBrowser().readsBegun, 1); // begun once, never again while it runs
    run.onStopClicked();
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Stopped});
    // Its answer comes after the run: nothing is sent.
    listBrowser().read = {HtmlRead::State::Read, market.html(sites)};
    tick(5);
    EXPECT_TRUE(market.ratingsOf.empty());
}

TEST_F(TruthFixture, a_run_whose_every_rating_failed_alike_says_to_check_the_inputs)
{
    const struct {
        const char* name;
        bool refuseAll;
        State answer;
        bool checkInputs;
    } cases[] = {
        {"every rating refused", true, State::Loaded, true},
        {"no rating delivered", false, State::Failed, true},
        {"one taken, one refused", false, State::Loaded, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ends.clear();
        run.reports.clear();
        logBox.setText({});
        market.pending = twoDeals;
        market.refused = c.refuseAll ? std::set<std::string>{"1001", "1002"} : std::set<std::string>{"1002"};
        market.ratingAnswer = c.answer;
        run.onStartClicked();
        runToTheEnd(3000);
        ASSERT_EQ(ends, std::vector<RunEnd>{RunEnd::DealsLeft});
        EXPECT_EQ(logHas("本次评价一笔也没有成功：请检查QQ号码、“我是买家”的选择和评价内容是否正确"), c.checkInputs);
        const RunEndReport& end = run.reports.back();
        const auto notice = endNotice(end.how, end.status, end.summary, end.totals);
        ASSERT_TRUE(notice);
        EXPECT_EQ(findText(notice->body, G("手动评价")) == -1, c.checkInputs);
    }
}

// The title shows how far the run is: deals rated out of all the list says
// wait, not out of the page at hand, and it stands between passes.
TEST_F(TruthFixture, the_progress_counts_the_runs_deals_out_of_the_lists_total_and_stands_between_passes)
{
    for (int i = 1; i <= 5; ++i)
        market.pending.push_back({"t", std::to_string(1000 + i), "2" + std::to_string(i)});
    market.pageSize = 2;
    market.pages = "3";
    run.onStartClicked();
    runToTheEnd();
    ASSERT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    using P = std::pair<std::size_t, std::size_t>;
    const std::vector<P> expected = {{0, 5}, {1, 5}, {2, 5}, {2, 5}, {3, 5}, {4, 5}, {4, 5}, {5, 5}, {0, 0}};
    EXPECT_EQ(run.progress, expected);
}

// Another instance on the same account (or the user by hand) rates a deal
// first: this run's request is refused with an error, and the deal goes.
// The summary counts only what this run's own ratings did.
TEST_F(TruthFixture, a_deal_rated_elsewhere_is_not_counted_as_taken_by_this_run)
{
    market.pending = twoDeals;
    browserNamed(G("网页浏览框11"));
    browsers[G("网页浏览框11")].onNavigate = [this](const Text& url) {
        ++market.ratingsOf[textBetween(url, "sDealId=", "&")];
        std::erase_if(market.pending, [](const ListRow& row) { return row.dealId == "1001"; });
        return LoadStatus{State::Failed, "HTTP 400"};
    };
    run.onStartClicked();
    runToTheEnd();
    EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::Completed});
    EXPECT_TRUE(logHas("本次评价结束：提交2次，被接受1笔，未被接受0笔，未送达1次，用时")) << gbkToUtf8(logBox.text());
    EXPECT_EQ(logCount("已不在待评价列表中：甲 单号:1001"), 1);
    for (const auto& [deal, outcome] : events)
        EXPECT_FALSE(deal == "1001" && outcome == RatingOutcome::Taken);
}

// Between two lists: the interval, or, when the pass is still sending by
// then, two seconds after its last rating; at every pace.
TEST_F(TruthFixture, the_next_list_comes_an_interval_after_the_last_or_two_seconds_after_the_pass)
{
    market.pending = {{"甲", "1001", "21"}, {"乙", "1002", "22"}, {"丙", "1003", "23"}, {"丁", "1004", "24"}};
    market.perMinute = 1; // a pass at the learned pace is minutes long
    run.onStartClicked();
    runToTheEnd(3000);
    ASSERT_GE(market.listAt.size(), 4u);
    const auto interval = std::chrono::seconds(10);
    for (std::size_t i = 1; i < market.listAt.size(); ++i) {
        const Instant previous = market.listAt[i - 1], next = market.listAt[i];
        Instant lastRating = previous;
        for (const Instant sent : market.sentAt)
            if (sent > previous && sent < next)
                lastRating = sent;
        EXPECT_EQ(next - previous, std::max<std::chrono::steady_clock::duration>(
                                       interval, lastRating + std::chrono::seconds(2) - previous))
            << "list " << i;
    }
}
