#include "end_notice.h"

#include "platform/encoding.h"

namespace {

// What the user can do about an end; empty when there is nothing to do.
Text adviceFor(RunEnd how)
{
    switch (how) {
    case RunEnd::NotARatingList: return gbk("登录可能已经失效：请在窗口里重新登录，再按开始。");
    case RunEnd::ListUnavailable: return gbk("请检查网络连接和网站地址，再按开始。");
    case RunEnd::DealsLeft: return gbk("这些交易请到网站上手动评价，单号见日志。");
    case RunEnd::ListUnreadable: return gbk("网站的评价列表可能已经改版：请在网站上手动评价，或等待本工具更新。");
    case RunEnd::Completed:
    case RunEnd::Stopped:
    case RunEnd::Interrupted:
    case RunEnd::TimedOut: break;
    }
    return {};
}

// The log's last line, without its line break (CR LF as written, or LF as
// the log box may give it back).
Text lastLine(Text log)
{
    while (!log.empty() && (log.back() == '\n' || log.back() == '\r'))
        log.pop_back();
    const auto lineBreak = log.rfind('\n');
    return lineBreak == Text::npos ? log : log.substr(lineBreak + 1);
}

} // namespace

std::optional<EndNotice> endNotice(RunEnd how, const Text& status, const Text& log)
{
    if (how == RunEnd::Stopped || how == RunEnd::Interrupted || how == RunEnd::TimedOut)
        return std::nullopt;
    const Text advice = adviceFor(how);
    const Text summary = lastLine(log);
    return EndNotice{status, advice.empty() ? summary : advice + "\n" + summary};
}
