#pragma once
// The sending side of a run: it walks a planned pass one row a step at the
// pace the marketplace allows, through hidden browsers that are free, and
// keeps the ledger of what was sent and what became of it. A fresh list's
// word on the earlier ratings is judged here and teaches the pace; so does an
// answer that says a rating came too fast, for the pace alone.

#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/controls.h"
#include "rating/rating_pace.h"
#include "rating/rating_pass.h"
#include "rating/rating_texts.h"
#include "rating/run_inputs.h"
#include "rating/run_ledger.h"
#include "rating/unknown_sends.h"
#include "rating/run_view.h"
#include "marketplace/site_config.h"
#include "rating/submission_browsers.h"

class RatingSender {
public:
    RatingSender(RunView& view, const Clock& clock, const SiteConfig& sites,
                 std::function<Browser&(const Text& name)> browserNamed)
        : view_(view), clock_(clock), sites_(sites), submissions_(std::move(browserNamed))
    {
    }

    // A run begins: nothing of the last one counts but its requests still
    // loading, which anyLoading() tells of until they end.
    // Sends of earlier runs stopped at their bound hold their deals off
    // for `unknownSendHoldOff`, as this run's own do.
    // `learnedLimit`: the marketplace's limit an earlier run learned, in
    // ratings a minute; `tooFastAnswer`: the words of the marketplace's answer
    // to a rating that came too fast ("": its answers are not looked at).
    void begin(const RunInputs& inputs, std::optional<int> learnedLimit, const Text& tooFastAnswer,
               int answerLimitSeconds, std::chrono::seconds unknownSendHoldOff,
               const std::vector<EarlierUnknownSend>& earlierUnknownSends);
    // One tick of the run: the pace counts in ticks, as the pass does, so a
    // timer that fires a little early loses no step.
    void tick();
    // Judges the ratings whose requests have ended.
    struct Answers {
        bool timedOut = false;  // one of them was stopped unanswered
        bool loginPage = false; // one of them was answered with the login page
    };
    Answers collectAnswers();
    // What a fresh list says of the ratings sent before it; the deals the run
    // could not rate that it still shows.
    std::vector<PendingDeal> judgeList(const std::vector<PendingDeal>& rows, bool holdsEveryPendingDeal,
                                       Instant listRequestedAt);
    // The run's progress after a fresh list that says `waiting` deals wait
    // (its total): the deals rated so far, out of those the run has met.
    void countWaiting(std::size_t waiting);
    void beginPass(PassPlan plan);
    // The next step of the pass: a row sent, or rows that need nothing.
    // Returns at a row that waits for the pace or a free browser.
    void passStep();
    bool passRunning() const { return pass_.has_value(); }
    bool anyLoading() const { return submissions_.anyLoading(); }
    // The run ended: the answers that came are judged, and what still waits
    // for its answer or a list's word becomes unknown. Requests still
    // loading go on, and stay loading until they answer or pass their bound.
    void closeRun();

    const RunLedger& ledger() const { return ledger_; }
    // The marketplace's limit as the run knows it, in ratings a minute.
    std::optional<int> learnedLimit() const { return pace_.limit(); }
    // Told each time the limit learned changes.
    std::function<void(std::optional<int> ratingsAMinute)> limitLearned;

private:
    void tellPace(RatingPace::Change change);
    // The log's word on a row the ledger does not let go out.
    void tellNotSent(const PendingDeal& deal);
    void tell(const LedgerEntry& entry);
    Text now() const;

    RunView& view_;
    const Clock& clock_;
    const SiteConfig& sites_;
    RunInputs inputs_;
    std::optional<RatingPass> pass_;
    SubmissionBrowsers submissions_;
    RunLedger ledger_;
    RatingPace pace_;
    RatingTextTurns texts_;
    // The deals the run has met: those it saw taken and those a list said
    // wait, never fewer than it rated.
    std::size_t runDeals_ = 0;
    // Ticks since Start: the pace's clock.
    long long ticks_ = 0;
};
