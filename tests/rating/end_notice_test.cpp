// What a run's end tells the desktop.

#include <gtest/gtest.h>

#include "rating/end_notice.h"
#include "test_support.h"

TEST(end_notice, each_end_the_user_did_not_make_says_what_happened_and_what_to_do)
{
    // Two lines, of which just the last, the summary, may appear in a notice.
    const Text log = G("2026-12-14 01:59:10 评价：运动鞋 单号:2023010112345678 QQ:10001\r\n"
                       "2026-12-14 02:00:00 本次评价结束：提交5次，被接受3笔，未被接受0笔，未送达0次，用时42秒\r\n");
    // The log's last line in UTF-8 and without its line end, as the body shows it.
    const std::string summaryShown = "2026-12-14 02:00:00 本次评价结束：提交5次，被接受3笔，未被接受0笔，未送达0次，用时42秒";
    const struct {
        RunEnd how;
        const char* status;
        std::string body;
    } cases[] = {
        {RunEnd::Completed, "评价已经全部完成", summaryShown},
        {RunEnd::NotARatingList, "未取得评价列表，已停止",
         "登录可能已经失效：请在窗口里重新登录，再按开始。\n" + summaryShown},
        {RunEnd::ListUnavailable, "无法取得评价列表，已停止", "请检查网络连接和网站地址，再按开始。\n" + summaryShown},
        {RunEnd::DealsLeft, "有2笔交易未能评价，已停止", "这些交易请到网站上手动评价，单号见日志。\n" + summaryShown},
        {RunEnd::ListUnreadable, "评价列表中的交易读不出，已停止",
         "网站的评价列表可能已经改版：请在网站上手动评价，或等待本工具更新。\n" + summaryShown},
    };
    for (const auto& c : cases) {
        const auto notice = endNotice(c.how, G(c.status), log);
        // Stops before the notice is dereferenced when there is none.
        ASSERT_TRUE(notice) << c.status;
        EXPECT_EQ(gbkToUtf8(notice->title), c.status);
        EXPECT_EQ(gbkToUtf8(notice->body), c.body) << c.status;
    }
}

TEST(end_notice, an_end_the_user_made_himself_tells_nothing)
{
    // The log has a summary to show, so the missing notice comes from the kind of end and not from
    // an empty log.
    EXPECT_FALSE(endNotice(RunEnd::Stopped, G("已停止"), G("summary\r\n")));
    EXPECT_FALSE(endNotice(RunEnd::Interrupted, G("已停止"), G("summary\r\n")));
}

TEST(end_notice, the_summary_is_the_last_line_whichever_line_breaks_the_log_box_gives_back)
{
    const struct {
        const char* log;
        const char* summary;
    } cases[] = {
        {"a\r\nb\r\n", "b"},
        {"a\nb\n", "b"},
        {"a\nb", "b"},
        {"only", "only"},
        {"", ""},
    };
    // A completed run adds no advice, so the body is the summary alone. An empty log still gives a
    // notice, with an empty body.
    for (const auto& c : cases)
        EXPECT_EQ(endNotice(RunEnd::Completed, "done", c.log)->body, c.summary) << c.log;
}

// When every rating came back the same way, none taken, rating by hand
// would meet the same: the inputs are what to check.
TEST(end_notice, deals_left_after_every_rating_failed_alike_point_to_the_inputs)
{
    const std::string byHand = "这些交易请到网站上手动评价，单号见日志。";
    const std::string inputs = "本次评价一笔也没有成功：请检查QQ号码、“我是买家”的选择和评价内容是否正确，再按开始。";
    // The advice turns to the inputs when nothing was taken and the failures are of one kind. {4,
    // 0, 1, 2, 0} mixes refused and undelivered ratings, {3, 1, 1, 0, 0} has one taken, and all
    // zeros show no failure, so these three keep the advice to rate by hand.
    const struct {
        const char* name;
        RunTotals totals;
        std::string advice;
    } cases[] = {
        {"all refused", {4, 0, 2, 0, 0}, inputs},
        {"none delivered", {4, 0, 0, 4, 0}, inputs},
        {"one taken", {3, 1, 1, 0, 0}, byHand},
        {"refused and undelivered", {4, 0, 1, 2, 0}, byHand},
        {"nothing sent", {0, 0, 0, 0, 0}, byHand},
    };
    for (const auto& c : cases) {
        // The totals are an optional last argument; the first test leaves them out and gets the
        // advice to rate by hand for the same end.
        const auto notice = endNotice(RunEnd::DealsLeft, G("有2笔交易未能评价，已停止"), G("S\r\n"), c.totals);
        ASSERT_TRUE(notice) << c.name;
        EXPECT_EQ(gbkToUtf8(notice->body), c.advice + "\nS") << c.name;
    }
}

// Nobody watches a scheduled run: every end but a complete run and a stop
// the user made is told, the time limit too.
TEST(end_notice, a_scheduled_run_tells_every_end_that_is_not_a_complete_run)
{
    const Text log = G("2026-12-14 04:00:00 本次评价结束：提交5次，被接受3笔，未被接受0笔，未送达0次，用时42秒\r\n");
    // A row without a title expects no notice. A run that timed out has the same status text as
    // one the user stopped, so the RunEnd value decides, and the title then names the time limit
    // instead of repeating the status.
    const struct {
        RunEnd how;
        const char* status;
        std::optional<std::string> title;
    } cases[] = {
        {RunEnd::Completed, "评价已经全部完成", std::nullopt},
        {RunEnd::Stopped, "已停止", std::nullopt},
        {RunEnd::Interrupted, "已停止", std::nullopt},
        {RunEnd::TimedOut, "已停止", "定时评价到了时限，已停止"},
        {RunEnd::SessionExpired, "登录已失效，已停止", "登录已失效，已停止"},
        {RunEnd::NotARatingList, "未取得评价列表，已停止", "未取得评价列表，已停止"},
        {RunEnd::ListUnavailable, "无法取得评价列表，已停止", "无法取得评价列表，已停止"},
        {RunEnd::ListUnreadable, "评价列表无法读出，已停止", "评价列表无法读出，已停止"},
        {RunEnd::DealsLeft, "有1笔交易未能评价，已停止", "有1笔交易未能评价，已停止"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        const std::optional<EndNotice> notice = scheduledRunNotice(c.how, G(c.status), log);
        // Both sides must agree before the block below dereferences c.title, which is empty for
        // the silent ends.
        ASSERT_EQ(notice.has_value(), c.title.has_value());
        if (notice) {
            EXPECT_EQ(gbkToUtf8(notice->title), *c.title);
            EXPECT_NE(notice->body.find(G("本次评价结束")), Text::npos);
        }
    }
    // A run that never began has no log, so the reason takes the first line of the body and the
    // advice follows it. The result is a plain notice, not an optional one.
    const EndNotice notStarted = scheduledRunNotStarted(G("你必须先填写上您的QQ号码！"), storeInputsAdvice());
    EXPECT_EQ(gbkToUtf8(notStarted.title), "定时评价没有开始");
    EXPECT_EQ(gbkToUtf8(notStarted.body),
              "你必须先填写上您的QQ号码！\n请打开批量评价助手，填写QQ号码和评价内容，按“保存评价内容”。");
}
