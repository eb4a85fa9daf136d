#include "run_controller.h"

#include <algorithm>
#include <chrono>

#include "platform/encoding.h"
#include "platform/wait_scope.h"
#include "rating/activity_log.h"
#include "rating/page_dump.h"
#include "rating/pending_deals.h"
#include "rating/rating_request.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

// A list of one page holds every pending deal: a deal gone from it was taken.
bool holdsEveryPendingDeal(const Text& html)
{
    const Text pages = squeezeText(listPageCount(html));
    return pages == "1" || pages == "0";
}

class TickGuard {
public:
    explicit TickGuard(bool& inTick) : inTick_(inTick) { inTick_ = true; }
    ~TickGuard() { inTick_ = false; }
    TickGuard(const TickGuard&) = delete;
    TickGuard& operator=(const TickGuard&) = delete;

private:
    bool& inTick_;
};

} // namespace

RatingRun::RatingRun(RunControls controls, SiteConfig sites)
    : controls_(std::move(controls)), sites_(std::move(sites)), submissions_(controls_.browserNamed)
{
}

Text RatingRun::now() const { return nowText(controls_.clock); }

void RatingRun::requestRatingList()
{
    // A valid interval typed during the run counts from this request on; a
    // box the user is still typing in changes nothing.
    if (const std::optional<int> typed = intervalFromText(controls_.intervalBox.text()))
        inputs_->intervalSeconds = *typed;
    const Text address =
        buildRatingListUrl(sites_, inputs_->rating.iAmBuyer, dateTimeNumber(controls_.clock.now()));
    controls_.browserNamed(gbk("网页浏览框2")).navigate(address);
    listPending_ = true;
    holdingForList_ = false;
    listRequestedAt_ = controls_.clock.monotonicNow();
    controls_.timer.setPeriod(std::max(tickMilliseconds, 1));
    ratingCountdown_ = inputs_->intervalSeconds;
}

void RatingRun::onStartClicked()
{
    if (running())
        return;
    std::vector<Text> textsInTurn = ratingTextList ? ratingTextList() : std::vector<Text>{};
    auto read = readRunInputs(controls_.ratingTextBox.typedText(), controls_.qqBox.text(),
                              controls_.buyerBox.isChecked(), controls_.intervalBox.text(), !textsInTurn.empty());
    if (const Text* refusal = std::get_if<Text>(&read)) {
        controls_.messages.show(*refusal);
        return;
    }
    inputs_ = std::get<RunInputs>(std::move(read));
    texts_ = RatingTextTurns(std::move(textsInTurn), inputs_->rating.ratingText);
    ledger_.clear();
    submissions_.forget();
    submissions_.answerLimit = std::chrono::seconds(ratingAnswerLimitSeconds);
    pass_.reset();
    pace_ = RatingPace(std::max(slowestSecondsPerRating, RatingPace::kFastestSeconds));
    ticksToNextRating_ = 0;
    ticks_ = 0;
    burstBegan_.reset();
    burstEnded_.reset();
    failedLoadsInARow_ = 0;
    ratingTimedOutThisCycle_ = false;
    holdingForRatings_ = false;
    runStartedAt_ = controls_.clock.monotonicNow();
    lockInputs(true);
    requestRatingList();
    controls_.stopButton.setEnabled(true);
    controls_.startButton.setEnabled(false);
    if (onRunningChanged)
        onRunningChanged(true);
}

void RatingRun::onStopClicked() { stopRun(RunEnd::Stopped); }

void RatingRun::interrupt()
{
    if (running())
        stopRun(RunEnd::Interrupted);
}

void RatingRun::stopRun(RunEnd how)
{
    const bool wasRunning = running();
    controls_.timer.setPeriod(0);
    ratingCountdown_ = 0;
    controls_.startButton.setEnabled(true);
    controls_.stopButton.setEnabled(false);
    showStatus(stoppedStatus());
    if (wasRunning)
        endRun(how);
}

void RatingRun::onTimerTick()
{
    // One step at a time: never inside a wait of another handler (a tool
    // reading a page waits in a nested loop), nor inside this one's own read
    // of the list page.
    if (!running() || inTick_ || controls_.timer.period() == 0 || WaitScope::waiting())
        return;
    const TickGuard guard(inTick_);
    ++ticks_;
    if (ticksToNextRating_ > 0)
        --ticksToNextRating_;
    collectAnswers();
    if (pass_) {
        passStep();
        return;
    }
    if (holdingForList_) {
        takeListPage();
        return;
    }
    if (ratingCountdown_ > 0 && !holdingForRatings_) {
        --ratingCountdown_;
        showStatus(countdownStatus(ratingCountdown_));
    }
    if (ratingCountdown_ == 0) {
        // The next list only once the pass's ratings have answered or been
        // stopped: they would queue it behind them, and its word on them
        // would be older than their answers.
        holdingForRatings_ = submissions_.anyLoading();
        if (holdingForRatings_) {
            showStatus(waitingForRatingsStatus());
            return;
        }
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
    Browser& list = controls_.browserNamed(gbk("网页浏览框2"));
    const LoadStatus status = list.loadStatus();
    holdingForList_ = false;
    if (status.state == LoadStatus::State::Failed) {
        listPending_ = false;
        listNotTaken(status.problem);
        return;
    }
    if (status.state != LoadStatus::State::Loaded) {
        if (controls_.clock.monotonicNow() - listRequestedAt_ >= std::chrono::seconds(listLoadLimitSeconds)) {
            listPending_ = false;
            listNotTaken(concatText(gbk("超过"), integerToText(listLoadLimitSeconds), gbk("秒没有加载完")));
        } else {
            holdingForList_ = true;
            showStatus(listLoadingStatus());
        }
        return;
    }
    listPending_ = false;
    auto page = std::make_unique<WebPage>();
    page->attach(std::nullopt, list.nativeWindow());
    const std::optional<Text> read = page->readPageText("outerHTML");
    if (!running()) { // the program began to quit during the read
        page->destroy();
        return;
    }
    if (!read || read->empty()) {
        page->destroy();
        // A page that loaded but could not be read out is no empty list.
        listNotTaken(read ? gbk("页面是空的") : gbk("页面内容没有读出"));
        return;
    }
    dumpRatingPage(*read, pageDumpFile);
    const Text total = page->fieldValue("total", FindBy::Id);
    const bool hasTotal = !page->findElement("total", FindBy::Id).isEmpty();
    page->destroy();
    if (!running())
        return;
    failedLoadsInARow_ = 0;
    ratingTimedOutThisCycle_ = false;
    beginPass(*read, total, hasTotal);
}

void RatingRun::listNotTaken(const Text& problem)
{
    ++failedLoadsInARow_;
    const Text reason = ratingTimedOutThisCycle_ ? concatText(problem, gbk("；此前有评价请求超时未答")) : problem;
    ratingTimedOutThisCycle_ = false;
    appendLog(listFailedLine(now(), reason));
    if (failedLoadsInARow_ >= kFailedLoadsToGiveUp)
        endRun(RunEnd::ListUnavailable);
}

void RatingRun::beginPass(const Text& html, const Text& total, bool hasTotal)
{
    const std::vector<PendingDeal> rows = parsePendingDeals(html, sites_);
    PassPlan plan = planPass(rows, sites_, inputs_->rating);
    appendLog(pageSummaryLine(now(), total, static_cast<long long>(rows.size())));
    // A page with neither deal rows nor the deal count is no rating list: a
    // login page after the session ran out, or an error page.
    if (rows.size() < 2 && !hasTotal) {
        endRun(RunEnd::NotARatingList);
        return;
    }

    const ListReview review = ledger_.review(rows, holdsEveryPendingDeal(html), listRequestedAt_);
    for (const LedgerEntry& entry : review.taken)
        tell(entry);
    for (const LedgerEntry& entry : review.refused) {
        appendLog(refusedLine(now(), entry.deal.title, entry.deal.dealId));
        tell(entry);
    }
    switch (pace_.judged(review.refused.size(), review.taken.size())) {
    case RatingPace::Change::Slowed:
        appendLog(paceSlowedLine(now(), pace_.secondsPerRating()));
        holdOffAfterRefusals();
        break;
    case RatingPace::Change::Recovered:
        appendLog(paceRecoveredLine(now(), pace_.secondsPerRating()));
        break;
    case RatingPace::Change::None:
        break;
    }

    if (plan.dealRows == 0) {
        // Nothing left is the only evidence of completion; a list that says
        // deals are waiting but shows none cannot be read, whatever it is.
        if (textToNumber(total) > 0) {
            appendLog(listUnreadableLine(now(), total));
            endRun(RunEnd::ListUnreadable);
            return;
        }
        endRun(RunEnd::Completed);
        return;
    }
    if (!review.leftUnrated.empty()) {
        std::vector<Text> dealIds;
        for (const PendingDeal& deal : review.leftUnrated) {
            if (!ledger_.find(deal.dealId))
                appendLog(skippedUnsafeLine(now(), deal.title, deal.dealId));
            dealIds.push_back(deal.dealId);
        }
        appendLog(dealsLeftLine(now(), dealIds));
        endRun(RunEnd::DealsLeft, dealIds.size());
        return;
    }
    pass_.emplace(std::move(plan));
    burstBegan_.reset();
    passStep();
}

void RatingRun::passStep()
{
    while (!pass_->finished()) {
        const PlannedRow& row = pass_->current();
        showStatus(ratingRowStatus(row.deal.title));
        if (row.kind == PlannedRow::Kind::Unsafe) {
            appendLog(linksDisagree(row.deal) && isSafeNumber(row.deal.dealId) && isSafeNumber(row.deal.counterpartUin) ? skippedMismatchLine(now(), row.deal.title, row.deal.dealId)
                               : skippedUnsafeLine(now(), row.deal.title, row.deal.dealId));
        }
        if (row.kind != PlannedRow::Kind::Send) {
            pass_->advance();
            continue;
        }
        if (!ledger_.maySend(row.deal.dealId)) {
            appendLog(notResentLine(now(), row.deal.title, row.deal.dealId));
            pass_->advance();
            continue;
        }
        // A browser still loading a rating keeps it: the row waits a tick
        // for a free one (a request answers or is stopped within its bound).
        const std::optional<Text> browser = submissions_.freeBrowser(browserForRow(row.row));
        if (!browser)
            return;
        // The pace holds across passes: the first rating of a pass waits
        // for the last one of the pass before, too.
        if (ticksToNextRating_ > 0) {
            showStatus(paceWaitStatus(ticksToNextRating_));
            return;
        }
        const Instant at = controls_.clock.monotonicNow();
        const Text ratingText = texts_.next();
        RatingInputs rating = inputs_->rating;
        rating.ratingText = ratingText;
        submissions_.send(*browser, row.deal.dealId,
                          texts_.inTurn() ? buildRatingUrl(sites_, row.deal.dealId, row.deal.counterpartUin, rating)
                                          : row.url,
                          at);
        ticksToNextRating_ = pace_.secondsPerRating();
        if (!burstBegan_)
            burstBegan_ = ticks_;
        burstEnded_ = ticks_;
        ledger_.recordSent(row.deal, ratingText, inputs_->rating.iAmBuyer, pace_.refusalUsesATry());
        appendLog(ratingLine(now(), row.deal.title, row.deal.dealId, row.buyerUin));
        tell(*ledger_.find(row.deal.dealId));
        pass_->advance();
        if (onPassProgress)
            onPassProgress(pass_->sendRowsVisited(), pass_->plan().sendRows);
        if (!pass_->finished())
            return; // the next row a second later
    }
    pass_.reset();
    if (onPassProgress)
        onPassProgress(0, 0);
}

void RatingRun::holdOffAfterRefusals()
{
    // The refused ratings went out in a burst as long as their pass; a
    // marketplace that counts ratings over a stretch of time counts them
    // still. The next rating waits until as long again has passed since
    // the burst's last, so it meets a limit that burst has left.
    if (!burstBegan_ || !burstEnded_)
        return;
    const long long burst = *burstEnded_ - *burstBegan_;
    const long long since = ticks_ - *burstEnded_;
    ticksToNextRating_ = std::max(ticksToNextRating_, static_cast<int>(std::min<long long>(burst - since, 86400)));
}

void RatingRun::collectAnswers()
{
    for (const SubmissionEnd& end : submissions_.collectEnded(controls_.clock.monotonicNow())) {
        const LedgerEntry* entry = ledger_.find(end.dealId);
        if (entry == nullptr)
            continue;
        switch (end.how) {
        case SubmissionEnd::How::Delivered:
            ledger_.recordAnswered(end.dealId, controls_.clock.monotonicNow());
            break;
        case SubmissionEnd::How::Failed:
        case SubmissionEnd::How::TimedOut: {
            const bool timedOut = end.how == SubmissionEnd::How::TimedOut;
            ratingTimedOutThisCycle_ = ratingTimedOutThisCycle_ || timedOut;
            ledger_.recordNotDelivered(end.dealId, timedOut);
            appendLog(notDeliveredLine(now(), entry->deal.title, end.dealId, timedOut ? gbk("超时") : end.problem));
            tell(*entry);
            break;
        }
        }
    }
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
    case RunEnd::ListUnreadable:
        showStatus(listUnreadableStatus());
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
    holdingForRatings_ = false;
    listPending_ = false;
    pass_.reset();
    controls_.timer.setPeriod(0);
    controls_.startButton.setEnabled(true);
    controls_.stopButton.setEnabled(false);

    collectAnswers();
    submissions_.forget();
    for (const LedgerEntry& entry : ledger_.closeRun())
        tell(entry);
    const RunTotals totals = ledger_.totals();
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(controls_.clock.monotonicNow() - runStartedAt_);
    appendLog(runSummaryLine(now(), totals.sent, totals.taken, totals.refused, totals.notDelivered,
                             static_cast<long long>(seconds.count())));
    lockInputs(false);
    inputs_.reset();
    if (onPassProgress)
        onPassProgress(0, 0);
    if (onRunningChanged)
        onRunningChanged(false);
    if (onRunEnded)
        onRunEnded(how);
}

void RatingRun::lockInputs(bool locked)
{
    controls_.qqBox.setReadOnly(locked);
    controls_.ratingTextBox.setReadOnly(locked);
    controls_.buyerBox.setEnabled(!locked);
}

void RatingRun::tell(const LedgerEntry& entry)
{
    if (onRatingEvent)
        onRatingEvent(RatingEvent{controls_.clock.now(), entry});
}
