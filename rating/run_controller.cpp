#include "run_controller.h"

#include <chrono>

#include "platform/encoding.h"
#include "rating/activity_log.h"
#include "rating/page_dump.h"
#include "rating/pending_deals.h"
#include "rating/rating_pass.h"
#include "rating/rating_request.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

constexpr int kTickMilliseconds = 1000;
constexpr int kWaitAfterRatingMilliseconds = 1000;

bool allDigits(const Text& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == Text::npos;
}

} // namespace

RatingRun::RatingRun(RunControls controls, SiteConfig sites) : controls_(std::move(controls)), sites_(std::move(sites))
{
}

Text RatingRun::now() const { return nowText(controls_.clock); }

void RatingRun::requestRatingList()
{
    const Text address = buildRatingListUrl(sites_, controls_.buyerBox.isChecked(), dateTimeNumber(controls_.clock.now()));
    controls_.browserNamed(gbk("网页浏览框2")).navigate(address);
    listPending_ = true;
    holdingForList_ = false;
    listRequestedAt_ = controls_.clock.now();
    controls_.timer.setPeriod(kTickMilliseconds);
    ratingCountdown_ = static_cast<int>(truncateToInteger(textToNumber(controls_.intervalBox.text())));
}

void RatingRun::onStartClicked()
{
    const Text qq = controls_.qqBox.text();
    if (compareText(qq, "") == 0) {
        controls_.messages.show(gbk("你必须先填写上您的QQ号码！"));
        return;
    }
    // The number goes into every rating request: anything but digits could
    // cut the request or add to it.
    if (!allDigits(qq)) {
        controls_.messages.show(gbk("QQ号码只能填写数字！"));
        return;
    }
    ++runNumber_;
    interrupted_ = false;
    ledger_.clear();
    submissionOf_.clear();
    failedLoadsInARow_ = 0;
    runStartedAt_ = controls_.clock.now();
    requestRatingList();
    controls_.stopButton.setEnabled(true);
    controls_.startButton.setEnabled(false);
}

void RatingRun::onStopClicked() { stopRun(RunEnd::Stopped); }

void RatingRun::interrupt()
{
    if (interrupted_)
        return;
    interrupted_ = true;
    if (running())
        stopRun(RunEnd::Interrupted);
}

void RatingRun::stopRun(RunEnd how)
{
    const bool wasRunning = running();
    controls_.timer.setPeriod(0);
    ratingCountdown_ = 0;
    holdingForList_ = false;
    controls_.startButton.setEnabled(true);
    controls_.stopButton.setEnabled(false);
    showStatus(stoppedStatus());
    ++runNumber_; // a pass in progress ends after its current row's wait
    if (wasRunning)
        endRun(how);
}

void RatingRun::onTimerTick()
{
    // The waits of a pass let the window work, and so let ticks in: they
    // must neither move the countdown nor start a second pass.
    if (passRunning_ || controls_.timer.period() == 0)
        return;
    // The countdown stands at 2 until the list page of this cycle is in.
    if (holdingForList_) {
        takeListPage();
        return;
    }
    if (ratingCountdown_ > 0) {
        --ratingCountdown_;
        showStatus(countdownStatus(ratingCountdown_));
    }
    if (ratingCountdown_ == 0) {
        showStatus(requestingStatus());
        requestRatingList();
    }
    if (ratingCountdown_ == 2)
        takeListPage();
}

void RatingRun::takeListPage()
{
    // A page is read once: a list browser that still holds an earlier
    // cycle's page, or that is still loading, is never rated.
    if (!listPending_)
        return;
    const LoadStatus status = controls_.browserNamed(gbk("网页浏览框2")).loadStatus();
    holdingForList_ = false;
    if (status.state == LoadStatus::State::Loaded) {
        listPending_ = false;
        failedLoadsInARow_ = 0;
        runRatingPass();
    } else if (status.state == LoadStatus::State::Failed) {
        listPending_ = false;
        listNotTaken(status.problem);
    } else if (controls_.clock.now() - listRequestedAt_ >= std::chrono::seconds(listLoadLimitSeconds)) {
        listPending_ = false;
        listNotTaken(concatText(gbk("超过"), integerToText(listLoadLimitSeconds), gbk("秒没有加载完")));
    } else {
        holdingForList_ = true;
        showStatus(listLoadingStatus());
    }
}

void RatingRun::listNotTaken(const Text& problem)
{
    ++failedLoadsInARow_;
    appendLog(listFailedLine(now(), problem));
    if (failedLoadsInARow_ >= kFailedLoadsToGiveUp)
        endRun(RunEnd::ListUnavailable);
}

void RatingRun::runRatingPass()
{
    passRunning_ = true;
    const unsigned run = runNumber_;
    auto page = std::make_unique<WebPage>();
    page->attach(std::nullopt, controls_.browserNamed(gbk("网页浏览框2")).nativeWindow());
    const std::optional<Text> read = page->readPageText("outerHTML");
    if (run != runNumber_ || interrupted_ || !read) {
        page->destroy();
        passRunning_ = false;
        // A page that loaded but could not be read out is no empty list.
        if (!read && run == runNumber_ && !interrupted_)
            listNotTaken(gbk("页面内容没有读出"));
        return;
    }
    const Text& html = *read;
    dumpRatingPage(html, pageDumpFile);
    const Text total = page->fieldValue("total", FindBy::Id);
    const bool hasTotal = !page->findElement("total", FindBy::Id).isEmpty();

    const std::vector<PendingDeal> rows = parsePendingDeals(html, sites_);
    // A page with neither deal rows nor the deal count is no rating list: a
    // login page after the session ran out, or an error page.
    const bool ratingList = rows.size() >= 2 || hasTotal;
    RatingPass pass(rows, sites_);
    appendLog(pageSummaryLine(now(), total, static_cast<long long>(pass.rowCount())));
    if (ratingList && !reviewList(rows)) {
        page->destroy();
        passRunning_ = false;
        return;
    }
    while (!pass.finished() && run == runNumber_ && !interrupted_) {
        const PendingDeal deal = pass.nextRow();
        showStatus(ratingRowStatus(deal.title));
        const bool buyer = controls_.buyerBox.isChecked();
        const RatingInputs inputs{controls_.ratingTextBox.text(), controls_.qqBox.text(), buyer};
        const RowOutcome outcome = pass.visitNext(inputs);
        if (outcome.skipped) {
            appendLog(skippedUnsafeLine(now(), deal.title, deal.dealId));
        } else if (outcome.submission && !ledger_.maySend(deal.dealId)) {
            appendLog(notResentLine(now(), deal.title, deal.dealId));
        } else if (outcome.submission) {
            sendRow(deal, inputs.ratingText, *outcome.submission, buyer, run);
        }
    }
    page->destroy();
    passRunning_ = false;

    if (run != runNumber_ || interrupted_ || !pass.runComplete())
        return;
    endRun(ratingList ? RunEnd::Completed : RunEnd::NotARatingList);
}

bool RatingRun::reviewList(const std::vector<PendingDeal>& rows)
{
    // Whatever the rating browsers did since the last pass has ended by now,
    // or has reached the marketplace: the list tells the rest.
    for (const auto& [browser, dealId] : std::map<Text, Text>(submissionOf_))
        settleSubmission(browser);
    submissionOf_.clear();

    const ListReview review = ledger_.review(rows);
    for (const LedgerEntry& entry : review.taken)
        tell(entry);
    for (const LedgerEntry& entry : review.refused) {
        appendLog(refusedLine(now(), entry.deal.title, entry.deal.dealId));
        tell(entry);
    }
    if (review.leftUnrated.empty())
        return true;
    std::vector<Text> dealIds;
    for (const PendingDeal& deal : review.leftUnrated) {
        if (!ledger_.find(deal.dealId))
            appendLog(skippedUnsafeLine(now(), deal.title, deal.dealId));
        dealIds.push_back(deal.dealId);
    }
    appendLog(dealsLeftLine(now(), dealIds));
    endRun(RunEnd::DealsLeft, dealIds.size());
    return false;
}

void RatingRun::sendRow(const PendingDeal& deal, const Text& ratingText, const RowSubmission& submission, bool buyer,
                        unsigned run)
{
    // A shared browser: the earlier submission's outcome is read before
    // this one replaces it.
    settleSubmission(submission.browser);
    controls_.browserNamed(submission.browser).navigate(submission.url);
    ledger_.recordSent(deal, ratingText, buyer);
    submissionOf_[submission.browser] = deal.dealId;
    appendLog(ratingLine(now(), deal.title, deal.dealId, submission.buyerUin));
    tell(*ledger_.find(deal.dealId));
    if (!controls_.delay.wait(kWaitAfterRatingMilliseconds)) {
        interrupt();
        return;
    }
    if (run == runNumber_)
        settleSubmission(submission.browser);
}

void RatingRun::settleSubmission(const Text& browser)
{
    const auto it = submissionOf_.find(browser);
    if (it == submissionOf_.end())
        return;
    const LoadStatus status = controls_.browserNamed(browser).loadStatus();
    if (status.state == LoadStatus::State::Loading)
        return;
    const Text dealId = it->second;
    submissionOf_.erase(it);
    if (status.state != LoadStatus::State::Failed)
        return;
    ledger_.recordNotDelivered(dealId);
    const LedgerEntry& entry = *ledger_.find(dealId);
    appendLog(notDeliveredLine(now(), entry.deal.title, dealId, status.problem));
    tell(entry);
}

void RatingRun::endRun(RunEnd how, std::size_t dealsLeft)
{
    switch (how) {
    case RunEnd::NotARatingList:
        showStatus(gbk("未取得评价列表，已停止"));
        appendLog(concatText(now(), gbk(" 取得的页面不是评价列表（可能需要重新登录），已停止\r\n")));
        break;
    case RunEnd::ListUnavailable:
        showStatus(listUnavailableStatus());
        appendLog(listUnavailableLine(now(), failedLoadsInARow_));
        break;
    case RunEnd::DealsLeft:
        showStatus(dealsLeftStatus(dealsLeft));
        break;
    case RunEnd::Completed:
        showStatus(completedStatus());
        break;
    case RunEnd::Stopped:
    case RunEnd::Interrupted:
        break; // Stop has said so already
    }
    holdingForList_ = false;
    listPending_ = false;
    controls_.timer.setPeriod(0);
    controls_.startButton.setEnabled(true);
    controls_.stopButton.setEnabled(false);

    for (const auto& [browser, dealId] : std::map<Text, Text>(submissionOf_))
        settleSubmission(browser);
    submissionOf_.clear();
    for (const LedgerEntry& entry : ledger_.closeRun())
        tell(entry);
    const RunTotals totals = ledger_.totals();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(controls_.clock.now() - runStartedAt_);
    appendLog(runSummaryLine(now(), totals.sent, totals.taken, totals.refused, totals.notDelivered,
                             static_cast<long long>(seconds.count())));
    if (onRunEnded)
        onRunEnded(how);
}

void RatingRun::tell(const LedgerEntry& entry)
{
    if (onRatingEvent)
        onRatingEvent(RatingEvent{controls_.clock.now(), entry});
}
