#include "rating_run.h"

#include <algorithm>
#include <set>

#include "platform/encoding.h"
#include "platform/profile_store.h"
#include "platform/wait_scope.h"
#include "rating/activity_log.h"
#include "rating/end_notice.h"
#include "rating/learned_pace.h"
#include "marketplace/pending_deals.h"
#include "marketplace/rating_request.h"
#include "marketplace/site_settings.h"
#include "rating/unknown_sends.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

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

RatingRun::RatingRun(RunView& view, RunBrowsers browsers, Timer& timer, const Clock& clock, SiteConfig sites)
    : view_(view),
      timer_(timer),
      clock_(clock),
      sites_(std::move(sites)),
      list_(browsers.list, clock),
      sender_(view, clock, sites_, std::move(browsers.ratingBrowserNamed))
{
    // Kept at each change: a run that is killed keeps what it learned.
    sender_.limitLearned = [this](std::optional<int> ratingsAMinute) {
        if (!learnedPaceFile.empty())
            (void)storeLearnedLimit(learnedPaceFile, sites_.accountBase, ratingsAMinute);
    };
}

void RatingRun::usePaceSettingsOf(const std::filesystem::path& settingsFile)
{
    learnedPaceFile = learnedPaceFileFor(settingsFile);
    tooFastAnswer = storedTooFastAnswer(ProfileStore(settingsFile));
}

void RatingRun::start(RunInputs inputs)
{
    if (running())
        return;
    state_.begin(std::move(inputs), clock_.monotonicNow());
    const std::chrono::seconds holdOff(std::max(unknownSendHoldOffSeconds, 0));
    const std::optional<int> learned =
        learnedPaceFile.empty() ? std::nullopt : readLearnedLimit(learnedPaceFile, sites_.accountBase);
    sender_.begin(state_.inputs(), learned, tooFastAnswer, ratingAnswerLimitSeconds, holdOff,
                  recentUnknownSends(historyFile, clock_.now(), holdOff));
    list_.dumpFile = pageDumpFile;
    list_.loadLimit = std::chrono::seconds(listLoadLimitSeconds);
    view_.runBegan(state_.inputs());
    if (sender_.anyLoading()) {
        state_.phase = RunState::Phase::WaitingForLastRun;
        timer_.setPeriod(std::max(tickMilliseconds, 1));
        view_.showStatus(waitingForLastRunStatus());
        return;
    }
    requestRatingList();
}

void RatingRun::requestRatingList()
{
    const RunInputs& inputs = state_.inputs();
    list_.request(buildRatingListUrl(sites_, inputs.rating.iAmBuyer, dateTimeNumber(clock_.now()), state_.listPage));
    state_.phase = RunState::Phase::CountingDown;
    timer_.setPeriod(std::max(tickMilliseconds, 1));
    state_.countdown = inputs.intervalSeconds;
}

void RatingRun::stop(RunEnd how)
{
    if (!running())
        return;
    timer_.setPeriod(0);
    state_.countdown = 0;
    view_.showStatus(stoppedStatus());
    endRun(endedAs(how));
}

void RatingRun::onTimerTick()
{
    // One step at a time: never inside a wait of another handler (a tool
    // reading a page waits in a nested loop), nor inside this one.
    if (!running() || inTick_ || timer_.period() == 0 || WaitScope::waiting())
        return;
    const TickGuard guard(inTick_);
    sender_.tick();
    const RatingSender::Answers answers = sender_.collectAnswers();
    state_.ratingTimedOutThisCycle = answers.timedOut || state_.ratingTimedOutThisCycle;
    if (answers.loginPage) {
        endRun(endedAs(RunEnd::SessionExpired));
        return;
    }
    if (state_.phase == RunState::Phase::WaitingForLastRun) {
        if (sender_.anyLoading())
            return;
        requestRatingList();
        return;
    }
    if (sender_.passRunning()) {
        sender_.passStep();
        return;
    }
    if (state_.phase == RunState::Phase::WaitingForList) {
        takeListPage();
        return;
    }
    if (state_.countdown > 0 && state_.phase != RunState::Phase::WaitingForRatings) {
        --state_.countdown;
        view_.showStatus(countdownStatus(state_.countdown));
    }
    if (state_.countdown == 0) {
        // The next list only once the pass's ratings have answered or been
        // stopped: they would queue it behind them, and its word on them
        // would be older than their answers.
        if (sender_.anyLoading()) {
            state_.phase = RunState::Phase::WaitingForRatings;
            view_.showStatus(waitingForRatingsStatus());
            return;
        }
        view_.showStatus(requestingStatus());
        requestRatingList();
    }
    if (state_.countdown == 2)
        takeListPage();
}

void RatingRun::takeListPage()
{
    state_.phase = RunState::Phase::CountingDown;
    const ListTake take = list_.take();
    switch (take.state) {
    case ListTake::State::NothingPending:
        return;
    case ListTake::State::Loading:
        state_.phase = RunState::Phase::WaitingForList;
        view_.showStatus(listLoadingStatus());
        return;
    case ListTake::State::Reading:
        state_.phase = RunState::Phase::WaitingForList;
        view_.showStatus(listReadingStatus());
        return;
    case ListTake::State::NotTaken:
        listNotTaken(take.problem, ListMiss::NotHad);
        return;
    case ListTake::State::Taken:
        break;
    }
    beginPass(*take.page);
}

void RatingRun::listNotTaken(const Text& problem, ListMiss miss)
{
    ++state_.failedLoadsInARow;
    state_.lastListProblem = problem;
    const Text reason =
        state_.ratingTimedOutThisCycle ? concatText(problem, gbk("；此前有评价请求超时未答")) : problem;
    state_.ratingTimedOutThisCycle = false;
    view_.appendLog(listFailedLine(now(), reason));
    if (state_.failedLoadsInARow >= kFailedLoadsToGiveUp)
        endRun(endedAs(miss == ListMiss::NotWhole ? RunEnd::ListUnreadable : RunEnd::ListUnavailable));
}

void RatingRun::beginPass(const ListPage& page)
{
    const std::vector<PendingDeal> rows = parsePendingDeals(page.html, sites_);
    PassPlan plan = planPass(rows, sites_, state_.inputs().rating);
    const Text total = page.total.value_or(Text{});
    view_.appendLog(pageSummaryLine(now(), total, static_cast<long long>(rows.size())));
    // A page with neither deal rows nor the deal count is no rating list: a
    // login page after the session ran out, or an error page.
    if (rows.size() < 2 && !page.total) {
        endRun(endedAs(RunEnd::NotARatingList));
        return;
    }
    // Nothing of a list that lost its rows is evidence, of completion or of
    // anything else: it counts as a list not had.
    if (plan.dealRows == 0 && textToNumber(total) <= 0 && !page.wholeWithoutDeals()) {
        listNotTaken(incompleteListProblem(), ListMiss::NotWhole);
        return;
    }
    state_.failedLoadsInARow = 0;
    state_.ratingTimedOutThisCycle = false;
    const std::vector<PendingDeal> leftUnrated =
        sender_.judgeList(rowsNotListed(plan), page.holdsEveryPendingDeal(), list_.requestedAt());
    if (plan.dealRows == 0 && state_.listPage > 0) {
        // A later page emptied as deals moved up: the sweep is at its end.
        if (!sweepOnOrAgain(page))
            endWithNothingToRate();
        return;
    }
    if (plan.dealRows == 0) {
        // Nothing left is the only evidence of completion; a list that says
        // deals are waiting but shows none cannot be read, whatever it is.
        if (textToNumber(total) > 0) {
            view_.appendLog(listUnreadableLine(now(), total));
            endRun(endedAs(RunEnd::ListUnreadable));
            return;
        }
        endRun(endedAs(RunEnd::Completed));
        return;
    }
    // The page's own count, where it gives a sane one.
    const double counted = std::min(textToNumber(total), 1e9);
    const std::size_t waiting = page.total && counted > 0 ? static_cast<std::size_t>(counted) : plan.distinctDeals;
    // Deals the list says the run never rates are not counted as deals to
    // rate: a run that rated all the others ends at N/N.
    sender_.countWaiting(waiting > plan.listedDeals ? waiting - plan.listedDeals : 0);
    // Deals of counterparts never rated are no deals left to rate, and
    // neither are those the run may not send; other pages may hold some.
    const std::size_t skipped = onlyListedDealsLeft(plan).value_or(0);
    if (skipped > 0 || !leftUnrated.empty()) {
        state_.sweepSkipped += skipped;
        state_.sweepLeftUnrated.insert(state_.sweepLeftUnrated.end(), leftUnrated.begin(), leftUnrated.end());
        if (!sweepOnOrAgain(page))
            endWithNothingToRate();
        return;
    }
    state_.sweepHadAPass = true;
    sender_.beginPass(std::move(plan));
}

bool RatingRun::sweepOnOrAgain(const ListPage& page)
{
    const double pages = textToNumber(squeezeText(page.pageCount));
    if (state_.listPage + 1 < std::min(pages, static_cast<double>(kMostListPages))) {
        ++state_.listPage;
        view_.appendLog(nextListPageLine(now(), state_.listPage + 1));
        return true;
    }
    // A pass on the way may have moved deals onto pages already read.
    if (state_.listPage > 0 && state_.sweepHadAPass) {
        state_.listPage = 0;
        state_.sweepHadAPass = false;
        state_.sweepSkipped = 0;
        state_.sweepLeftUnrated.clear();
        view_.appendLog(listPagesAgainLine(now()));
        return true;
    }
    return false;
}

void RatingRun::endWithNothingToRate()
{
    std::vector<PendingDeal> left;
    std::set<Text> told;
    for (const PendingDeal& deal : state_.sweepLeftUnrated)
        if (told.insert(deal.dealId).second)
            left.push_back(deal);
    if (left.empty()) {
        endRun(completedSkipping(state_.sweepSkipped));
        return;
    }
    std::vector<Text> dealIds;
    for (const PendingDeal& deal : left) {
        if (const auto holdOff = ledger().holdOffLeft(deal.dealId, clock_.monotonicNow()))
            view_.appendLog(heldUnknownLine(now(), deal.title, deal.dealId, *holdOff));
        else if (!ledger().find(deal.dealId))
            view_.appendLog(skippedUnsafeLine(now(), deal.title, deal.dealId));
        dealIds.push_back(deal.dealId);
    }
    view_.appendLog(dealsLeftLine(now(), dealIds));
    endRun(endedWithDealsLeft(dealIds.size()));
}

void RatingRun::endRun(RunEndReport report)
{
    const RunEnd how = report.how;
    if (how == RunEnd::ListUnavailable)
        report.reason = state_.lastListProblem;
    report.status = endStatus(report);
    // Stop has said so already.
    if (how != RunEnd::Stopped && how != RunEnd::Interrupted && how != RunEnd::TimedOut)
        view_.showStatus(report.status);
    if (const Text line = endLogLine(how, now(), state_.failedLoadsInARow); !line.empty())
        view_.appendLog(line);
    list_.drop();
    timer_.setPeriod(0);

    sender_.closeRun();
    report.totals = sender_.ledger().totals();
    report.seconds = state_.secondsSinceBegan(clock_.monotonicNow());
    if (how == RunEnd::DealsLeft && everyRatingFailedAlike(report.totals))
        view_.appendLog(concatText(now(), " ", checkInputsAdvice(), "\r\n"));
    report.summary = runSummaryLine(now(), report.totals.sent, report.totals.taken, report.totals.refused,
                                    report.totals.notDelivered, report.totals.unknown, report.seconds);
    view_.appendLog(report.summary);
    state_.end();
    view_.showProgress(0, 0);
    view_.runEnded(report);
}
