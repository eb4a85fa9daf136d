#pragma once
// Every text the run shows: status texts and log lines.

#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/clock.h"
#include "text/text.h"

Text nowText(const Clock& clock);

// Status texts, in the order a run shows them.
Text countdownStatus(int secondsLeft); // "正在评价..." and the number
Text requestingStatus();               // "评价正在进行...."
Text ratingRowStatus(const Text& title);
Text completedStatus();                // "评价已经全部完成"
Text stoppedStatus();                  // "已停止"

// Once per pass: the time, the page's "total" value and rowCount - 1.
Text pageSummaryLine(const Text& now, const Text& total, long long rowCount);

// Once per sent row: the time, title, deal number and the buyer's number,
// labelled as the buyer's: rating as the buyer, it is the user's own.
Text ratingLine(const Text& now, const Text& title, const Text& dealId, const Text& buyerUin);

// Beside the texts above: what a run says when the marketplace misbehaves.
Text listLoadingStatus();                 // the list page has not loaded yet
Text listReadingStatus();                 // it has loaded, and is being read
// "无法取得评价列表（对方拒绝连接），已停止": the last list's reason, when known
Text listUnavailableStatus(const Text& reason = {});
Text sessionExpiredStatus();              // a rating was answered with the login page
Text sessionExpiredLine(const Text& now);
Text dealsLeftStatus(std::size_t count);  // "有N笔交易未能评价，已停止"
Text listFailedLine(const Text& now, const Text& problem);
Text listUnavailableLine(const Text& now, int failedLoads);
Text notDeliveredLine(const Text& now, const Text& title, const Text& dealId, const Text& problem);
Text refusedLine(const Text& now, const Text& title, const Text& dealId);
Text skippedUnsafeLine(const Text& now, const Text& title, const Text& dealId);
// The row's user link and chat link name two different people.
Text skippedMismatchLine(const Text& now, const Text& title, const Text& dealId);
// The row's counterpart is on the list of counterparts never rated.
Text skippedListedLine(const Text& now, const Text& title, const Text& dealId, const Text& counterpartUin);
// A run whose list held only deals of counterparts never rated.
Text completedSkippingStatus(std::size_t skipped); // "评价已经全部完成，按名单跳过N笔"
Text waitingForRatingsStatus();           // the list waits for the pass's requests
Text waitingForLastRunStatus();           // the first list waits for the last run's requests
Text listUnreadableStatus();              // deals are listed, none can be read
Text listUnreadableLine(const Text& now, const Text& total);
Text incompleteListProblem();             // a list without deal rows, total or page-info
Text listIncompleteEndLine(const Text& now, int lists);
Text notResentLine(const Text& now, const Text& title, const Text& dealId, int timesSent);
// A send of the deal was stopped at its bound and may still arrive: the deal
// waits `left` more (told in whole minutes, rounded up) before its one more send.
Text heldUnknownLine(const Text& now, const Text& title, const Text& dealId, std::chrono::seconds left);
// The one more send after a send of unknown outcome.
Text resendUnknownLine(const Text& now, const Text& title, const Text& dealId);
// Gone from the list, though this run's rating of it never arrived.
Text goneElsewhereLine(const Text& now, const Text& title, const Text& dealId);
Text dealsLeftLine(const Text& now, const std::vector<Text>& dealIds);
// The page read holds nothing to rate: the next list request asks for the
// page numbered `pageNumber` (from 1).
Text nextListPageLine(const Text& now, int pageNumber);
// The last page was read after a pass on the way: the pages are read again
// from the first.
Text listPagesAgainLine(const Text& now);
Text paceWaitStatus(int secondsLeft);     // the next rating waits for the pace
// The pace learned of the marketplace's limit, in ratings a minute: found
// or found lower, found higher, found gone, and taken from an earlier run.
Text paceSlowedLine(const Text& now, int ratingsAMinute);
Text paceRaisedLine(const Text& now, int ratingsAMinute);
Text paceUnlimitedLine(const Text& now);
Text paceLearnedBeforeLine(const Text& now, int ratingsAMinute);
// The unknown outcomes are named only when there are any.
Text runSummaryLine(const Text& now, int sent, int taken, int refused, int notDelivered, int unknown,
                    long long seconds);
