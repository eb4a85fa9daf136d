#pragma once
// The rating run's cycle: Start, Stop and the one-second timer. Start reads
// the inputs once and loads the rating-list page into a hidden browser; a
// countdown runs; the tick at 2 reads that page once it has loaded and plans
// a pass over it, whose rows the following ticks send one a second, or
// slower when the marketplace refuses ratings (rating/rating_pace.h); once
// every rating of the pass has answered (or been stopped) the tick at 0
// loads the next page. The run ends when a fresh list holds no deal, when
// the list cannot be had or read, when only deals it could not rate are
// left, or on Stop.
//
// Every step is short and runs on the window's event loop; nothing here
// waits except the bounded read of the list page, and no tick does any work
// inside a wait of the program's.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "page/web_page.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "rating/rating_pace.h"
#include "rating/rating_pass.h"
#include "rating/rating_texts.h"
#include "rating/run_inputs.h"
#include "rating/run_ledger.h"
#include "rating/site_config.h"
#include "rating/submission_browsers.h"

// The controls of the window that the run reads and writes.
struct RunControls {
    Button& startButton;
    Button& stopButton;
    EditBox& qqBox; // the user's own QQ number
    EditBox& ratingTextBox;
    CheckBox& buyerBox; // ticked: the user rates as the buyer
    EditBox& intervalBox; // seconds between two list pages
    Timer& timer; // the run's one-second tick
    Label& statusLabel;
    EditBox& logBox;
    MessageBox& messages;
    const Clock& clock;
    // The hidden browser of that name: 网页浏览框2 for the list, 3..12 for ratings.
    std::function<Browser&(const Text& name)> browserNamed;
};

// How a run ended.
enum class RunEnd {
    Completed,       // a fresh list held no deal
    NotARatingList,  // the page was no rating list at all (a login or error page)
    Stopped,         // Stop was pressed
    ListUnavailable, // the list page failed to load several cycles in a row
    DealsLeft,       // only deals the run could not rate are listed
    Interrupted,     // the program is quitting: the window closed, or a signal
    ListUnreadable,  // the list says deals are waiting, but no row can be read
};

// One rating as the history keeps it: when it was sent, and each outcome.
struct RatingEvent {
    DateTime at;
    LedgerEntry entry; // the deal, the text sent, the role and the outcome
};

class RatingRun {
public:
    static constexpr int kFailedLoadsToGiveUp = 3;
    static constexpr int kListLoadLimitSeconds = 60;

    RatingRun(RunControls controls, SiteConfig sites);

    void onStartClicked();
    void onStopClicked();
    void onTimerTick();
    // The program is quitting: stops a run as Stop does.
    void interrupt();

    int ratingCountdown() const { return ratingCountdown_; }
    bool passRunning() const { return pass_.has_value(); }
    bool running() const { return inputs_.has_value(); }
    // The inputs of the run that is on.
    const std::optional<RunInputs>& inputs() const { return inputs_; }
    const RunLedger& ledger() const { return ledger_; }
    // Seconds from one rating to the next, as the marketplace's word has set it.
    int secondsPerRating() const { return pace_.secondsPerRating(); }

    // Told once per run that ended.
    std::function<void(RunEnd)> onRunEnded;
    // Told when a run begins and when it ends.
    std::function<void(bool running)> onRunningChanged;
    // Told of each row a pass visits: rows visited, rows of the pass.
    std::function<void(std::size_t visited, std::size_t rows)> onPassProgress;
    // Told of each rating sent and of each outcome learned.
    std::function<void(const RatingEvent&)> onRatingEvent;
    std::filesystem::path pageDumpFile = "infomation.txt";
    // A list page that has not loaded this long after its request counts as
    // failed.
    int listLoadLimitSeconds = kListLoadLimitSeconds;
    // The list of rating texts, asked for once at Start: when it holds any,
    // each rating takes the next of them instead of the rating text box's.
    std::function<std::vector<Text>()> ratingTextList;
    // The counterparts never rated, asked for once at Start.
    std::function<std::set<Text>()> skippedCounterparts;
    // The slowest pace, in seconds a rating, that refusals can bring a run
    // to; a run's Start takes it.
    int slowestSecondsPerRating = RatingPace::kSlowestSeconds;
    // The run's tick, the step of every count of the run in seconds (the
    // countdown, the pace); a run's Start takes it. Shorter only where a
    // test runs the run and a marketplace on a faster shared clock.
    int tickMilliseconds = 1000;
    // A rating request that has not answered this long is stopped.
    int ratingAnswerLimitSeconds = SubmissionBrowsers::kAnswerLimitSeconds;

private:
    void requestRatingList();
    void stopRun(RunEnd how);
    void takeListPage();
    void listNotTaken(const Text& problem);
    void beginPass(const Text& html, const Text& total, bool hasTotal);
    void passStep();
    void collectAnswers();
    void holdOffAfterRefusals();
    // `count`: DealsLeft, the deals left; Completed, the deals skipped by
    // the list of counterparts never rated.
    void endRun(RunEnd how, std::size_t count = 0);
    void lockInputs(bool locked);
    void tell(const LedgerEntry& entry);
    Text now() const;
    void showStatus(const Text& text) { controls_.statusLabel.setText(text); }
    void appendLog(const Text& line) { controls_.logBox.appendText(line); }

    RunControls controls_;
    SiteConfig sites_;
    std::optional<RunInputs> inputs_;
    int ratingCountdown_ = 0;
    bool inTick_ = false;

    // The list request of this cycle: read once, and only when it loaded.
    bool listPending_ = false;
    bool holdingForList_ = false;
    bool holdingForRatings_ = false;
    Instant listRequestedAt_{};
    int failedLoadsInARow_ = 0;
    bool ratingTimedOutThisCycle_ = false;

    std::optional<RatingPass> pass_;
    SubmissionBrowsers submissions_;
    RunLedger ledger_;
    RatingPace pace_;
    RatingTextTurns texts_;
    // Ticks until the next rating may go out: the pace counts in ticks, as
    // the pass does, so a timer that fires a little early loses no step.
    int ticksToNextRating_ = 0;
    // Ticks since Start, and the ticks of the first and the last rating of
    // the latest pass that sent any.
    long long ticks_ = 0;
    std::optional<long long> burstBegan_, burstEnded_;
    Instant runStartedAt_{};
};
