#pragma once
// A rating run: Start, Stop and the one-second tick. Start takes the run's
// inputs and asks for the rating-list page; a countdown runs; the tick at 2
// reads that page once it has loaded and plans a pass over it, whose rows
// the following ticks send one a second, or slower when the marketplace
// refuses ratings; once every rating of the pass has answered (or been
// stopped) the tick at 0 asks for the next page. The run ends when a fresh
// list holds no deal, when the list cannot be had or read, when only deals
// it could not rate are left, or when it is stopped.
//
// The run is made of the list fetcher, the sender (the pass at its pace)
// and the run state; it tells its view what happened and never reads a
// window. Every step is short and runs on the event loop; nothing waits on a
// page (the list's HTML is read without waiting, and taken on a later tick),
// and no tick works inside another handler's wait.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/clock.h"
#include "platform/controls.h"
#include "rating/activity_log.h"
#include "rating/list_fetcher.h"
#include "rating/rating_sender.h"
#include "rating/run_end.h"
#include "rating/run_inputs.h"
#include "rating/run_state.h"
#include "rating/run_view.h"
#include "marketplace/site_config.h"
#include "marketplace/site_settings.h"

// The hidden browsers a run works through: one for the list, ten for the
// ratings (网页浏览框3..12, by name).
struct RunBrowsers {
    Browser& list;
    std::function<Browser&(const Text& name)> ratingBrowserNamed;
};

class RatingRun {
public:
    static constexpr int kFailedLoadsToGiveUp = 3;
    // A list of more pages than this is read this far.
    static constexpr int kMostListPages = 1000;

    RatingRun(RunView& view, RunBrowsers browsers, Timer& timer, const Clock& clock, SiteConfig sites);

    // Begins a run with these inputs (checked by whoever read them). Does
    // nothing while a run is on.
    void start(RunInputs inputs);
    // Ends the run that is on as `how` says (Stop, the program quitting, the
    // time given passing); does nothing otherwise.
    void stop(RunEnd how = RunEnd::Stopped);
    void onTimerTick();
    // The marketplace's sites from the next run on; a run that is on keeps
    // its own.
    // The pace as the account's settings file sets it: the limits learned
    // beside it, and the words of an answer that says a rating came too fast.
    void usePaceSettingsOf(const std::filesystem::path& settingsFile);
    void useSites(SiteConfig sites)
    {
        if (!running())
            sites_ = std::move(sites);
    }
    // An interval the user typed during the run, from the next list on.
    void useInterval(int seconds) { state_.useInterval(seconds); }

    int ratingCountdown() const { return state_.countdown; }
    bool passRunning() const { return sender_.passRunning(); }
    bool running() const { return state_.running(); }
    const std::optional<RunInputs>& inputs() const { return state_.inputsIfRunning(); }
    const RunLedger& ledger() const { return sender_.ledger(); }
    // The marketplace's limit as the run knows it, in ratings a minute; none
    // while it knows of none.
    std::optional<int> learnedLimit() const { return sender_.learnedLimit(); }

    // What a run's Start takes:
    std::filesystem::path pageDumpFile = "infomation.txt";
    // a list page that has not loaded this long after its request failed;
    int listLoadLimitSeconds = ListFetcher::kLoadLimitSeconds;
    // the file where the marketplace's limit a run learns is kept, per site,
    // for the next run to start at; none when empty;
    std::filesystem::path learnedPaceFile;
    // the words of the marketplace's answer to a rating that came too fast,
    // which tell the pace at once ("": only the lists tell it);
    Text tooFastAnswer = defaultTooFastAnswer();
    // the run's tick, the step of every count of the run in seconds (the
    // countdown, the pace); shorter only where a test runs the run and a
    // marketplace on a faster shared clock;
    int tickMilliseconds = 1000;
    // a rating request that has not answered this long is stopped;
    int ratingAnswerLimitSeconds = SubmissionBrowsers::kAnswerLimitSeconds;
    // a deal whose request was stopped so is not sent again for this long
    // (then once more at most), whichever run sent it;
    int unknownSendHoldOffSeconds = static_cast<int>(RunLedger::kUnknownSendHoldOff.count());
    // the rating history, where the sends of earlier runs are found; none
    // when empty.
    std::filesystem::path historyFile;

private:
    void requestRatingList();
    void takeListPage();
    enum class ListMiss {
        NotHad,   // it did not load, or could not be read
        NotWhole, // it came, but not as a whole list
    };
    void listNotTaken(const Text& problem, ListMiss miss);
    void beginPass(const ListPage& page);
    // Sends the run on to the next list page, or back to the first for
    // another sweep when a pass on the way may have moved deals up; false
    // when the sweep found nothing to rate on any page.
    bool sweepOnOrAgain(const ListPage& page);
    // The end of a sweep that found nothing to rate: completed with the
    // deals skipped by the list, or the deals the run could not rate.
    void endWithNothingToRate();
    // Ends as `end` says: how, and for DealsLeft and Completed the deals
    // left or skipped by the list; the rest of the report is made here.
    void endRun(RunEndReport end);
    Text now() const { return nowText(clock_); }

    RunView& view_;
    Timer& timer_;
    const Clock& clock_;
    SiteConfig sites_;
    ListFetcher list_;
    RatingSender sender_;
    RunState state_;
    bool inTick_ = false;
};
