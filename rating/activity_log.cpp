#include "activity_log.h"

#include "platform/encoding.h"
#include "platform/file_io.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

Text nowText(const Clock& clock) { return dateTimeText(clock.now()); }

Text countdownStatus(int secondsLeft) { return concatText("正在评价..."_gbk, integerToText(secondsLeft)); }
Text requestingStatus() { return "评价正在进行...."_gbk; }
Text ratingRowStatus(const Text& title) { return concatText("正在评价:"_gbk, title); }
Text completedStatus() { return "评价已经全部完成"_gbk; }
Text stoppedStatus() { return "已停止"_gbk; }

Text pageSummaryLine(const Text& now, const Text& total, long long rowCount)
{
    const double inProgress = static_cast<double>(rowCount) - 1.0;
    return concatText(now, " 取得当前页面数据，总共"_gbk, total, "待评价交易，当前"_gbk, numberToText(inProgress),
                      "个正在进行....\r\n"_gbk);
}

Text ratingLine(const Text& now, const Text& title, const Text& dealId, const Text& buyerUin)
{
    return concatText(now, " 评价："_gbk, title, " ", "单号:"_gbk, dealId, " QQ:", buyerUin, "\r\n");
}

void dumpRatingPage(const Text& page, const std::filesystem::path& file)
{
    (void)replaceFileBytes(file, page);
}
