#include "activity_log.h"

#include "platform/encoding.h"
#include "platform/file_io.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

Text nowText(const Clock& clock) { return dateTimeText(clock.now()); }

Text countdownStatus(int secondsLeft) { return concatText(gbk("正在评价..."), integerToText(secondsLeft)); }
Text requestingStatus() { return gbk("评价正在进行...."); }
Text ratingRowStatus(const Text& title) { return concatText(gbk("正在评价:"), title); }
Text completedStatus() { return gbk("评价已经全部完成"); }
Text stoppedStatus() { return gbk("已停止"); }

Text pageSummaryLine(const Text& now, const Text& total, long long rowCount)
{
    const double inProgress = static_cast<double>(rowCount) - 1.0;
    return concatText(now, gbk(" 取得当前页面数据，总共"), total, gbk("待评价交易，当前"), numberToText(inProgress),
                      gbk("个正在进行....\r\n"));
}

Text ratingLine(const Text& now, const Text& title, const Text& dealId, const Text& buyerUin)
{
    return concatText(now, gbk(" 评价："), title, " ", gbk("单号:"), dealId, " QQ:", buyerUin, "\r\n");
}

void dumpRatingPage(const Text& page, const std::filesystem::path& file)
{
    (void)replaceFileBytes(file, page);
}
