#pragma once
// The rating run: Start, Stop and the one-second timer. Start loads the
// rating-list page into a hidden browser and starts a countdown; the tick
// at 2 reads that page, once it has loaded, and sends one rating per deal
// through the hidden browsers, waiting a second after each; the tick at 0
// loads the next page. The run ends when a page has nothing left to rate,
// when the list cannot be had, when only deals it could not rate are left,
// or on Stop.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "page/web_page.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "rating/rating_pass.h"
#include "rating/run_ledger.h"
#include "rating/site_config.h"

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
    Delay& delay;
    const Clock& clock;
    // The hidden browser of that name: 网页浏览框2 for the list, 3..12 for ratings.
    std::function<Browser&(const Text& name)> browserNamed;
};

// How a run ended.
enum class RunEnd {
    Completed,       // the page had nothing left to rate
    NotARatingList,  // the page was no rating list at all (a login or error page)
    Stopped,         // Stop was pressed
    ListUnavailable, // the list page failed to load several cycles in a row
    DealsLeft,       // only deals the run could not rate are listed
    Interrupted,     // the program is quitting: the window closed, or a signal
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
    void requestRatingList();
    // The program is quitting: stops a run as Stop does, and a pass in
    // progress sends nothing more.
    void interrupt();

    int ratingCountdown() const { return ratingCountdown_; }
    bool passRunning() const { return passRunning_; }
    bool running() const { return controls_.timer.period() != 0 || passRunning_; }
    const RunLedger& ledger() const { return ledger_; }

    // Told once per run that ended.
    std::function<void(RunEnd)> onRunEnded;
    // Told of each rating sent and of each outcome learned.
    std::function<void(const RatingEvent&)> onRatingEvent;
    std::filesystem::path pageDumpFile = "infomation.txt";
    // A list page that has not loaded this long after its request counts as
    // failed.
    int listLoadLimitSeconds = kListLoadLimitSeconds;

private:
    // Stop's own steps; `how` tells the end to whoever listens.
    void stopRun(RunEnd how);
    void takeListPage();
    void listNotTaken(const Text& problem);
    void runRatingPass();
    bool reviewList(const std::vector<PendingDeal>& rows);
    void sendRow(const PendingDeal& deal, const Text& ratingText, const RowSubmission& submission, bool buyer,
                 unsigned run);
    void settleSubmission(const Text& browser);
    void endRun(RunEnd how, std::size_t dealsLeft = 0);
    void tell(const LedgerEntry& entry);
    Text now() const;
    void showStatus(const Text& text) { controls_.statusLabel.setText(text); }
    void appendLog(const Text& line) { controls_.logBox.appendText(line); }

    RunControls controls_;
    SiteConfig sites_;
    int ratingCountdown_ = 0;
    bool passRunning_ = false;
    bool interrupted_ = false;
    // Counts Start and Stop presses: a pass ends early when it changes.
    unsigned runNumber_ = 0;

    // The list request of this cycle: read once, and only when it loaded.
    bool listPending_ = false;
    bool holdingForList_ = false;
    DateTime listRequestedAt_{};
    int failedLoadsInARow_ = 0;

    RunLedger ledger_;
    DateTime runStartedAt_{};
    // The deal each rating browser was last sent, until its load ends.
    std::map<Text, Text> submissionOf_;
};
