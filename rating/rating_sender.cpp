#include "rating_sender.h"

#include <algorithm>

#include "platform/encoding.h"
#include "rating/activity_log.h"
#include "marketplace/rating_request.h"
#include "text/text_helpers.h"

Text RatingSender::now() const { return nowText(clock_); }

void RatingSender::begin(const RunInputs& inputs, std::optional<int> learnedLimit, const Text& tooFastAnswer,
                         int answerLimitSeconds, std::chrono::seconds unknownSendHoldOff,
                         const std::vector<EarlierUnknownSend>& earlierUnknownSends)
{
    inputs_ = inputs;
    texts_ = RatingTextTurns(inputs.ratingTexts, inputs.rating.ratingText);
    ledger_.clear();
    ledger_.unknownSendHoldOff = unknownSendHoldOff;
    const Instant now = clock_.monotonicNow();
    for (const EarlierUnknownSend& send : earlierUnknownSends)
        ledger_.holdEarlierUnknownSend(send.dealId, now - send.age);
    runDeals_ = 0;
    submissions_.answerLimit = std::chrono::seconds(answerLimitSeconds);
    submissions_.tooFastAnswer = tooFastAnswer;
    pass_.reset();
    pace_ = RatingPace(learnedLimit);
    if (pace_.limit())
        view_.appendLog(paceLearnedBeforeLine(nowText(clock_), *pace_.limit()));
    ticks_ = 0;
}

void RatingSender::tick()
{
    ++ticks_;
}

std::vector<PendingDeal> RatingSender::judgeList(const std::vector<PendingDeal>& rows, bool holdsEveryPendingDeal,
                                                 Instant listRequestedAt)
{
    const ListReview review = ledger_.review(rows, holdsEveryPendingDeal, listRequestedAt);
    for (const LedgerEntry& entry : review.taken)
        tell(entry);
    for (const LedgerEntry& entry : review.goneElsewhere)
        view_.appendLog(goneElsewhereLine(now(), entry.deal.title, entry.deal.dealId));
    std::vector<Text> taken, refused;
    for (const LedgerEntry& entry : review.taken)
        taken.push_back(entry.deal.dealId);
    for (const LedgerEntry& entry : review.refused)
        refused.push_back(entry.deal.dealId);
    const RatingPace::ListWord word = pace_.judged(taken, refused, ticks_);
    // A refusal the limit accounts for is no fault of the deal's.
    for (const Text& dealId : word.refusedByTheLimit)
        ledger_.spareRefusal(dealId);
    for (const LedgerEntry& entry : review.refused) {
        view_.appendLog(refusedLine(now(), entry.deal.title, entry.deal.dealId));
        tell(*ledger_.find(entry.deal.dealId));
    }
    tellPace(word.change);
    return ledger_.dealsLeftUnrated(rows, clock_.monotonicNow());
}

void RatingSender::tellPace(RatingPace::Change change)
{
    const std::optional<int> limit = pace_.limit();
    switch (change) {
    case RatingPace::Change::Slowed:
        view_.appendLog(paceSlowedLine(now(), *limit));
        break;
    case RatingPace::Change::Raised:
        view_.appendLog(paceRaisedLine(now(), *limit));
        break;
    case RatingPace::Change::Unlimited:
        view_.appendLog(paceUnlimitedLine(now()));
        break;
    case RatingPace::Change::None:
        return;
    }
    if (limitLearned)
        limitLearned(limit);
}

void RatingSender::countWaiting(std::size_t waiting)
{
    const auto taken = static_cast<std::size_t>(ledger_.totals().taken);
    // The total never shrinks during a run. With 3 deals taken and 7 waiting it is 10, and a later
    // list that adds up to 9 leaves it at 10.
    runDeals_ = std::max({runDeals_, taken + waiting, ledger_.dealsSent()});
    view_.showProgress(ledger_.dealsSent(), runDeals_);
}

void RatingSender::beginPass(PassPlan plan)
{
    pass_.emplace(std::move(plan));
    passStep();
}

void RatingSender::passStep()
{
    while (!pass_->finished()) {
        const PlannedRow& row = pass_->current();
        if (row.kind == PlannedRow::Kind::Unsafe) {
            const bool mismatch = linksDisagree(row.deal) && isSafeNumber(row.deal.dealId) &&
                                  isSafeNumber(row.deal.counterpartUin);
            view_.appendLog(mismatch ? skippedMismatchLine(now(), row.deal.title, row.deal.dealId)
                                     : skippedUnsafeLine(now(), row.deal.title, row.deal.dealId));
        }
        if (row.kind == PlannedRow::Kind::Listed)
            view_.appendLog(skippedListedLine(now(), row.deal.title, row.deal.dealId, row.deal.counterpartUin));
        if (row.kind != PlannedRow::Kind::Send) {
            pass_->advance();
            continue;
        }
        if (!ledger_.maySend(row.deal.dealId, clock_.monotonicNow())) {
            tellNotSent(row.deal);
            pass_->advance();
            continue;
        }
        // Only a deal that is being rated is said to be: a skipped one has
        // its log line, and a deal without a title is named by its number.
        view_.showStatus(ratingRowStatus(row.deal.title.empty() ? concatText("交易"_gbk, row.deal.dealId) : row.deal.title));
        // A browser still loading a rating keeps it: the row waits a tick
        // for a free one (a request answers or is stopped within its bound).
        const std::optional<Text> browser = submissions_.freeBrowser(browserForRow(row.row));
        if (!browser)
            return;
        // The pace holds across passes: the first rating of a pass waits
        // for the last one of the pass before, too.
        const int wait = pace_.ticksToNextRating(ticks_);
        if (wait > 0) {
            view_.showStatus(paceWaitStatus(wait));
            return;
        }
        const Text ratingText = texts_.next();
        RatingInputs rating = inputs_.rating;
        rating.ratingText = ratingText;
        submissions_.send(*browser, row.deal.dealId,
                          texts_.inTurn() ? buildRatingUrl(sites_, row.deal.dealId, row.deal.counterpartUin, rating)
                                          : row.url,
                          clock_.monotonicNow());
        pace_.sent(row.deal.dealId, ticks_);
        const bool resendsUnknown = ledger_.resendsUnknown(row.deal.dealId);
        ledger_.recordSent(row.deal, ratingText, inputs_.rating.iAmBuyer);
        view_.appendLog(ratingLine(now(), row.deal.title, row.deal.dealId, row.buyerUin));
        if (resendsUnknown)
            view_.appendLog(resendUnknownLine(now(), row.deal.title, row.deal.dealId));
        tell(*ledger_.find(row.deal.dealId));
        pass_->advance();
        runDeals_ = std::max(runDeals_, ledger_.dealsSent());
        view_.showProgress(ledger_.dealsSent(), runDeals_);
        if (!pass_->finished())
            return; // the next row a second later
    }
    pass_.reset();
}

void RatingSender::tellNotSent(const PendingDeal& deal)
{
    if (const auto left = ledger_.holdOffLeft(deal.dealId, clock_.monotonicNow())) {
        view_.appendLog(heldUnknownLine(now(), deal.title, deal.dealId, *left));
        return;
    }
    const LedgerEntry* sent = ledger_.find(deal.dealId);
    view_.appendLog(notResentLine(now(), deal.title, deal.dealId, sent ? sent->sendCount : 0));
}

RatingSender::Answers RatingSender::collectAnswers()
{
    Answers answers;
    for (const SubmissionEnd& end : submissions_.collectEnded(clock_.monotonicNow())) {
        const LedgerEntry* entry = ledger_.find(end.dealId);
        if (entry == nullptr)
            continue;
        switch (end.how) {
        case SubmissionEnd::How::Delivered:
            ledger_.recordAnswered(end.dealId, clock_.monotonicNow());
            tellPace(pace_.answered(end.dealId, end.saidTooFast, ticks_));
            break;
        case SubmissionEnd::How::Failed:
        case SubmissionEnd::How::TimedOut: {
            const bool timedOut = end.how == SubmissionEnd::How::TimedOut;
            answers.timedOut = answers.timedOut || timedOut;
            ledger_.recordNotDelivered(end.dealId,
                                       timedOut ? RunLedger::Undelivered::StoppedAtBound : RunLedger::Undelivered::Failed,
                                       clock_.monotonicNow());
            view_.appendLog(notDeliveredLine(now(), entry->deal.title, end.dealId, timedOut ? gbk("超时") : end.problem));
            tell(*entry);
            break;
        }
        case SubmissionEnd::How::LoginPage:
            answers.loginPage = true;
            ledger_.recordNotDelivered(end.dealId, RunLedger::Undelivered::Failed, clock_.monotonicNow());
            view_.appendLog(notDeliveredLine(now(), entry->deal.title, end.dealId, gbk("登录已失效")));
            tell(*entry);
            break;
        }
    }
    return answers;
}

void RatingSender::closeRun()
{
    pass_.reset();
    // Must come before the ledger closes, or answers already in would be counted as unknown. The
    // result is dropped because the run is ending anyway.
    collectAnswers();
    for (const LedgerEntry& entry : ledger_.closeRun())
        tell(entry);
}

void RatingSender::tell(const LedgerEntry& entry) { view_.ratingRecorded(RatingEvent{clock_.now(), entry}); }
