// A rating whose request was stopped at its bound may still reach the
// marketplace: its deal is not sent again while it waits out a hold-off,
// in this run or a later one, then once more at most; a run left with only
// such deals ends and names them.

#include <fstream>

#include "platform/clock.h"
#include "rating/truth_fixture.h"

namespace {

const std::vector<ListRow> twoDeals = {{"甲", "1001", "21"}, {"乙", "1002", "22"}};

class UnknownSendTest : public TruthFixture {
protected:
    // Every rating request of deal 1001 hangs; the others answer.
    void hangDeal1001()
    {
        for (int number = 3; number <= 12; ++number) {
            MemoryBrowser& browser = static_cast<MemoryBrowser&>(browserNamed("网页浏览框"_gbk + std::to_string(number)));
            browser.onNavigate = [this](const Text& url) -> LoadStatus {
                if (textBetween(url, "sDealId=", "&") == "1001") {
                    ++sendsOf1001;
                    return {State::Loading, {}};
                }
                return market.rate(url);
            };
        }
    }
    // A history whose one record says deal 1001's request was stopped `ago`.
    void historyWithStopped1001(std::chrono::seconds ago)
    {
        std::ofstream(folder / "history.csv", std::ios::binary)
            << "\xEF\xBB\xBF时间,角色,交易单号,宝贝,对方QQ,评价内容,结果\r\n"
            << dateTimeText(clock.now() - ago) << ",卖家,1001,甲,21,很好,未送达（超时）\r\n";
        run.core().historyFile = folder / "history.csv";
    }
    int sendsOf1001 = 0;
};

} // namespace

TEST_F(UnknownSendTest, a_deal_whose_request_was_stopped_is_held_off_then_sent_once_more_at_most)
{
    struct Case {
        const char* name;
        int holdOffSeconds;
        int sends; // of deal 1001 in the whole run
    };
    for (const Case& c : {Case{"held for the ten minutes by default", 600, 1},
                          Case{"held off for less than a cycle", 5, 2}}) {
        SCOPED_TRACE(c.name);
        ends.clear();
        logBox.setText({});
        sendsOf1001 = 0;
        market.pending = twoDeals;
        hangDeal1001();
        run.core().unknownSendHoldOffSeconds = c.holdOffSeconds;
        run.onStartClicked();
        runToTheEnd();
        EXPECT_EQ(sendsOf1001, c.sends);
        // 1002 was taken; the run ends naming the deal it could not rate.
        EXPECT_EQ(ends, std::vector<RunEnd>{RunEnd::DealsLeft});
        EXPECT_TRUE(logHas("以下交易未能评价：单号:1001"));
        EXPECT_EQ(logCount("再提交一次：甲 单号:1001"), c.sends - 1);
        if (c.sends == 1)
            EXPECT_TRUE(logHas("暂不提交：甲 单号:1001（上次的评价请求超时，结果未知；"));
        else
            EXPECT_EQ(logCount("未送达：甲 单号:1001（超时）"), 2);
    }
}

TEST_F(UnknownSendTest, a_request_an_earlier_run_saw_stopped_holds_its_deal_off_until_its_hold_off_has_passed)
{
    struct Case {
        const char* name;
        std::chrono::seconds stoppedAgo;
        int sends;
        RunEnd end;
    };
    for (const Case& c : {Case{"stopped three minutes ago", std::chrono::minutes(3), 0, RunEnd::DealsLeft},
                          Case{"stopped eleven minutes ago", std::chrono::minutes(11), 1, RunEnd::Completed}}) {
        SCOPED_TRACE(c.name);
        ends.clear();
        logBox.setText({});
        market.pending = twoDeals;
        market.ratingsOf.clear();
        historyWithStopped1001(c.stoppedAgo);
        run.onStartClicked();
        runToTheEnd();
        EXPECT_EQ(market.ratingsOf["1001"], c.sends);
        EXPECT_EQ(market.ratingsOf["1002"], 1);
        EXPECT_EQ(ends, std::vector<RunEnd>{c.end});
        // Held, never taken for an unsafe row.
        EXPECT_EQ(logHas("暂不提交：甲 单号:1001（上次的评价请求超时，结果未知；7分钟后"), c.sends == 0);
        EXPECT_FALSE(logHas("单号:1001（链接"));
    }
}
