#include "activity_log.h"

#include <algorithm>

#include "platform/encoding.h"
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
    // The count less one is computed as a double, the form handed to numberToText: 11 rows give
    // 10, and 0 rows would give -1.
    const double inProgress = static_cast<double>(rowCount) - 1.0;
    return concatText(now, " 取得当前页面数据，总共"_gbk, total, "待评价交易，当前"_gbk, numberToText(inProgress),
                      "个正在进行....\r\n"_gbk);
}

Text ratingLine(const Text& now, const Text& title, const Text& dealId, const Text& buyerUin)
{
    return concatText(now, " 评价："_gbk, title, " ", "单号:"_gbk, dealId, " 买家QQ:"_gbk, buyerUin, "\r\n");
}

Text listLoadingStatus() { return gbk("正在等待评价列表加载..."); }
Text listReadingStatus() { return gbk("正在读取评价列表..."); }
Text listUnavailableStatus(const Text& reason)
{
    // An unknown reason gets its own wording, since the other one would show empty brackets.
    if (reason.empty())
        return gbk("无法取得评价列表，已停止");
    return concatText(gbk("无法取得评价列表（"), reason, gbk("），已停止"));
}
Text sessionExpiredStatus() { return gbk("登录已失效，已停止"); }

Text sessionExpiredLine(const Text& now)
{
    return concatText(now, gbk(" 评价请求得到的是登录页面：登录已失效，请重新登录后再按开始，已停止\r\n"));
}
Text dealsLeftStatus(std::size_t count)
{
    return concatText(gbk("有"), integerToText(static_cast<long long>(count)), gbk("笔交易未能评价，已停止"));
}

Text listFailedLine(const Text& now, const Text& problem)
{
    return concatText(now, gbk(" 没有取得评价列表（"), problem, gbk("），下一轮再试\r\n"));
}

// The text speaks of failures in a row, so failedLoads must be that count and not the total over
// the run.
Text listUnavailableLine(const Text& now, int failedLoads)
{
    return concatText(now, gbk(" 连续"), integerToText(failedLoads), gbk("次没有取得评价列表，已停止\r\n"));
}

Text notDeliveredLine(const Text& now, const Text& title, const Text& dealId, const Text& problem)
{
    return concatText(now, gbk(" 未送达："), title, " ", gbk("单号:"), dealId, gbk("（"), problem, gbk("）\r\n"));
}

Text refusedLine(const Text& now, const Text& title, const Text& dealId)
{
    return concatText(now, gbk(" 未被接受："), title, " ", gbk("单号:"), dealId, gbk("（评价后仍在待评价列表中）\r\n"));
}

Text skippedUnsafeLine(const Text& now, const Text& title, const Text& dealId)
{
    return concatText(now, gbk(" 跳过："), title, " ", gbk("单号:"), dealId,
                      gbk("（单号或对方QQ号码不是数字，没有提交）\r\n"));
}

Text skippedMismatchLine(const Text& now, const Text& title, const Text& dealId)
{
    return concatText(now, gbk(" 跳过："), title, " ", gbk("单号:"), dealId,
                      gbk("（对方QQ号码与聊天链接不一致，没有提交）\r\n"));
}

Text skippedListedLine(const Text& now, const Text& title, const Text& dealId, const Text& counterpartUin)
{
    return concatText(now, gbk(" 跳过：对方QQ在不评价名单中 "), title, " ", gbk("单号:"), dealId, " QQ:",
                      counterpartUin, "\r\n");
}

Text completedSkippingStatus(std::size_t skipped)
{
    return concatText(gbk("评价已经全部完成，按名单跳过"), integerToText(static_cast<long long>(skipped)), gbk("笔"));
}

Text waitingForRatingsStatus() { return gbk("正在等待评价请求完成..."); }
Text waitingForLastRunStatus() { return gbk("正在等待上次的评价请求完成..."); }
Text listUnreadableStatus() { return gbk("评价列表中的交易读不出，已停止"); }

Text listUnreadableLine(const Text& now, const Text& total)
{
    return concatText(now, gbk(" 评价列表显示有"), total,
                      gbk("笔待评价交易，但一笔也读不出（页面的样式可能已经改变），已停止\r\n"));
}

// Neither a status nor a whole log line: a bare phrase without time or line end, which fits the
// brackets of listFailedLine and listUnavailableStatus.
Text incompleteListProblem() { return gbk("评价列表不完整，没有页码信息"); }

Text listIncompleteEndLine(const Text& now, int lists)
{
    return concatText(now, gbk(" 连续"), integerToText(lists),
                      gbk("次评价列表不完整（交易标题中的标记可能吞掉了后面的交易），已停止\r\n"));
}

Text paceWaitStatus(int secondsLeft)
{
    return concatText(gbk("放慢评价，"), integerToText(secondsLeft), gbk("秒后评价下一笔..."));
}

Text paceSlowedLine(const Text& now, int ratingsAMinute)
{
    return concatText(now, gbk(" 集市限制了评价速度：放慢到每分钟评价"), integerToText(ratingsAMinute), gbk("笔\r\n"));
}

Text paceRaisedLine(const Text& now, int ratingsAMinute)
{
    return concatText(now, gbk(" 集市接受得更多：加快到每分钟评价"), integerToText(ratingsAMinute), gbk("笔\r\n"));
}

Text paceUnlimitedLine(const Text& now) { return concatText(now, gbk(" 集市不再限制评价速度，恢复到每秒评价一笔\r\n")); }

Text paceLearnedBeforeLine(const Text& now, int ratingsAMinute)
{
    return concatText(now, gbk(" 按上次得知的集市限度，每分钟评价"), integerToText(ratingsAMinute),
                      gbk("笔，再慢慢试着加快\r\n"));
}

Text notResentLine(const Text& now, const Text& title, const Text& dealId, int timesSent)
{
    return concatText(now, gbk(" 不再提交："), title, " ", gbk("单号:"), dealId, gbk("（已提交"), integerToText(timesSent),
                      gbk("次仍未评价成功）\r\n"));
}

Text heldUnknownLine(const Text& now, const Text& title, const Text& dealId, std::chrono::seconds left)
{
    // Adding 59 before the division rounds up: 61 seconds give 120 / 60 = 2 minutes, 60 give 119 /
    // 60 = 1. With no time left the division gives 0, and max keeps the line at 1 minute.
    const long long minutesLeft = std::max<long long>((left.count() + 59) / 60, 1);
    return concatText(now, gbk(" 暂不提交："), title, " ", gbk("单号:"), dealId,
                      gbk("（上次的评价请求超时，结果未知；"), integerToText(minutesLeft),
                      gbk("分钟后仍待评价才再提交一次）\r\n"));
}

// The text promises that no further send follows this one, so the caller must keep to that.
Text resendUnknownLine(const Text& now, const Text& title, const Text& dealId)
{
    return concatText(now, gbk(" 再提交一次："), title, " ", gbk("单号:"), dealId,
                      gbk("（上次的评价请求超时，结果未知，此后不再提交）\r\n"));
}

// Says outright that the deal is not counted as accepted, so the `taken` of the summary must leave
// it out.
Text goneElsewhereLine(const Text& now, const Text& title, const Text& dealId)
{
    return concatText(now, gbk(" 已不在待评价列表中："), title, " ", gbk("单号:"), dealId,
                      gbk("（本次的评价没有送达，可能已在别处评价，不算本次被接受）\r\n"));
}

// The text names the page of the next pass, so pass the page to come and not the one just read.
Text nextListPageLine(const Text& now, int pageNumber)
{
    return concatText(now, gbk(" 本页没有可以评价的交易，下一轮读取第"), integerToText(pageNumber), gbk("页\r\n"));
}

Text listPagesAgainLine(const Text& now)
{
    return concatText(now, gbk(" 各页已读完，下一轮从第1页再读一遍\r\n"));
}

Text dealsLeftLine(const Text& now, const std::vector<Text>& dealIds)
{
    Text line = concatText(now, gbk(" 以下交易未能评价："));
    // The separator goes before each number but the first, so three deals get two; an empty list
    // leaves only the opening phrase and the line end.
    for (std::size_t i = 0; i < dealIds.size(); ++i)
        line += concatText(i == 0 ? Text{} : gbk("、"), gbk("单号:"), dealIds[i]);
    return line + "\r\n";
}

Text runSummaryLine(const Text& now, int sent, int taken, int refused, int notDelivered, int unknown,
                    long long seconds)
{
    // With no unknown outcomes the whole clause is empty, its leading comma included, and the
    // sentence closes up without a gap.
    const Text unknownPart = unknown > 0 ? concatText(gbk("，结果未知"), integerToText(unknown), gbk("笔")) : Text{};
    // Sends and failed deliveries are counted in 次, ratings taken, refused or unknown in 笔: sent =
    // 2 and taken = 1 read as 提交2次，被接受1笔.
    return concatText(now, gbk(" 本次评价结束：提交"), integerToText(sent), gbk("次，被接受"), integerToText(taken),
                      gbk("笔，未被接受"), integerToText(refused), gbk("笔，未送达"), integerToText(notDelivered),
                      gbk("次"), unknownPart, gbk("，用时"), integerToText(seconds), gbk("秒\r\n"));
}
