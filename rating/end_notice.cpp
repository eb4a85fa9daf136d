/*
 * Words the desktop notice for a run's end: the status as title, then advice if there is any, then
 * the last line of the summary. scheduledRunNotice settles the time limit and a complete run
 * itself and hands the remaining ends to endNotice. everyRatingFailedAlike decides whether
 * leftover deals call for checking the inputs or for rating by hand.
 */
#include "end_notice.h"

#include "platform/encoding.h"

namespace {

// What the user can do about an end; empty when there is nothing to do.
Text adviceFor(RunEnd how, const RunTotals& totals)
{
    switch (how) {
    case RunEnd::NotARatingList: return gbk("登录可能已经失效：请在窗口里重新登录，再按开始。");
    case RunEnd::ListUnavailable: return gbk("请检查网络连接和网站地址，再按开始。");
    case RunEnd::SessionExpired: return gbk("登录已失效：请在窗口里重新登录，再按开始。");
    case RunEnd::DealsLeft:
        return everyRatingFailedAlike(totals) ? checkInputsAdvice() : gbk("这些交易请到网站上手动评价，单号见日志。");
    case RunEnd::ListUnreadable: return gbk("网站的评价列表可能已经改版：请在网站上手动评价，或等待本工具更新。");
    case RunEnd::Completed:
    case RunEnd::Stopped:
    case RunEnd::Interrupted:
    case RunEnd::TimedOut: break;
    }
    return {};
}

// The summary's last line, without its line break (CR LF as written, or LF).
Text lastLine(Text log)
{
    // Trailing breaks go first, or rfind would find the closing one and the result would be empty:
    // "a\r\nb\r\n" gives "b".
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r'))
        log.pop_back();
    const auto lineBreak = log.rfind('\n');
    return lineBreak == Text::npos ? log : log.substr(lineBreak + 1);
}

} // namespace

std::optional<EndNotice> endNotice(RunEnd how, const Text& status, const Text& summary, const RunTotals& totals)
{
    if (how == RunEnd::Stopped || how == RunEnd::Interrupted || how == RunEnd::TimedOut)
        return std::nullopt;
    const Text advice = adviceFor(how, totals);
    const Text shown = lastLine(summary);
    return EndNotice{status, advice.empty() ? shown : advice + "\n" + shown};
}

std::optional<EndNotice> scheduledRunNotice(RunEnd how, const Text& status, const Text& summary,
                                            const RunTotals& totals)
{
    // Must be settled before the call of endNotice, which returns nothing for a run that timed
    // out.
    if (how == RunEnd::TimedOut)
        return EndNotice{gbk("定时评价到了时限，已停止"),
                         gbk("定时评价运行到时限还没有完成；下次定时评价会接着评价，也可以打开窗口按开始。\n") +
                             lastLine(summary)};
    if (how == RunEnd::Completed)
        return std::nullopt;
    return endNotice(how, status, summary, totals);
}

EndNotice scheduledRunNotStarted(const Text& reason, const Text& advice)
{
    return EndNotice{gbk("定时评价没有开始"), advice.empty() ? reason : reason + "\n" + advice};
}

Text storeInputsAdvice()
{
    return gbk("请打开批量评价助手，填写QQ号码和评价内容，按“保存评价内容”。");
}

bool everyRatingFailedAlike(const RunTotals& totals)
{
    // One taken rating shows that the inputs can work, and one of unknown outcome may have been
    // taken.
    if (totals.sent == 0 || totals.taken > 0 || totals.unknown > 0)
        return false;
    // A mix fails both tests: 3 sent with 2 refused and 1 not delivered gives false.
    const bool allRefused = totals.refused > 0 && totals.notDelivered == 0;
    const bool noneDelivered = totals.notDelivered == totals.sent;
    return allRefused || noneDelivered;
}

Text checkInputsAdvice()
{
    return gbk("本次评价一笔也没有成功：请检查QQ号码、“我是买家”的选择和评价内容是否正确，再按开始。");
}
