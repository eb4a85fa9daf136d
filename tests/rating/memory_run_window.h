#pragma once
// The controls a rating run works with, in memory, as a test fixture holds
// them, with a clock that moves only when told and the run's end and
// page dump kept in a folder of its own; and the run as the window drives
// it, through its face on those controls.

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "doubles/memory_controls.h"
#include "rating/rating_run.h"
#include "rating/run_controls_view.h"
#include "test_support.h"

struct SteppingClock final : Clock {
    DateTime now() const override { return at; }
    Instant monotonicNow() const override { return monotonic; }
    void advance(int seconds)
    {
        at += std::chrono::seconds(seconds);
        monotonic += std::chrono::seconds(seconds);
    }
    // The system clock set back (or on): durations must not notice.
    void setWallClock(DateTime when) { at = when; }
    DateTime at{std::chrono::seconds(1'700'000'000)};
    Instant monotonic{std::chrono::hours(1000)};
};

class WindowRun;

struct MemoryRunWindow {
    RunControls controls()
    {
        return RunControls{startButton, stopButton, qqBox, ratingTextBox, buyerBox, intervalBox, status, logBox,
                           messages};
    }
    // Keeps the run's ends and its page dump here.
    void watch(WindowRun& run);

    TemporaryFolder folder;
    MemoryButton startButton{true}, stopButton{false};
    MemoryEditBox qqBox{"10001"}, ratingTextBox{G("很好")}, intervalBox{"10"}, logBox;
    MemoryCheckBox buyerBox;
    MemoryTimer timer;
    MemoryLabel status;
    MemoryMessageBox messages;
    SteppingClock clock;
    std::map<Text, MemoryBrowser> browsers;
    std::vector<RunEnd> ends;
};

// The run as the window drives it: Start reads the boxes, an interval typed
// during the run counts from the next list, and what the run says shows in
// the controls; what a window adds on top (the history, the end's word) is
// told to the callbacks.
class WindowRun final : public RunView {
public:
    WindowRun(MemoryRunWindow& window, const std::function<Browser&(const Text& name)>& browserNamed,
              SiteConfig sites)
        : window_(window),
          face_(window.controls()),
          run_(*this, RunBrowsers{browserNamed(G("网页浏览框2")), browserNamed}, window.timer, window.clock,
               std::move(sites))
    {
    }

    void onStartClicked()
    {
        ::onStartClicked(face_, run_, [this](RunInputs& inputs) {
            if (ratingTextList)
                inputs.ratingTexts = ratingTextList();
            if (skippedCounterparts)
                inputs.rating.skippedCounterparts = skippedCounterparts();
        });
    }
    void onStopClicked() { run_.stop(RunEnd::Stopped); }
    void interrupt() { run_.stop(RunEnd::Interrupted); }
    void onTimerTick()
    {
        if (run_.running())
            onIntervalTypedDuringRun(window_.intervalBox, run_);
        run_.onTimerTick();
    }

    RatingRun& core() { return run_; }
    int ratingCountdown() const { return run_.ratingCountdown(); }
    bool passRunning() const { return run_.passRunning(); }
    bool running() const { return run_.running(); }
    const std::optional<RunInputs>& inputs() const { return run_.inputs(); }
    const RunLedger& ledger() const { return run_.ledger(); }
    std::optional<int> learnedLimit() const { return run_.learnedLimit(); }

    std::function<std::vector<Text>()> ratingTextList;
    std::function<std::set<Text>()> skippedCounterparts;
    std::function<void(RunEnd)> onRunEnded;
    std::function<void(const RatingEvent&)> onRatingEvent;
    std::vector<RunEndReport> reports;

    void showStatus(const Text& status) override { face_.showStatus(status); }
    void appendLog(const Text& line) override { face_.appendLog(line); }
    void showProgress(std::size_t done, std::size_t total) override
    {
        progress.emplace_back(done, total);
        face_.showProgress(done, total);
    }
    std::vector<std::pair<std::size_t, std::size_t>> progress;
    void runBegan(const RunInputs& inputs) override { face_.runBegan(inputs); }
    void runEnded(const RunEndReport& end) override
    {
        face_.runEnded(end);
        reports.push_back(end);
        if (onRunEnded)
            onRunEnded(end.how);
    }
    void ratingRecorded(const RatingEvent& event) override
    {
        if (onRatingEvent)
            onRatingEvent(event);
    }

private:
    MemoryRunWindow& window_;
    RunControlsView face_;
    RatingRun run_;
};

inline void MemoryRunWindow::watch(WindowRun& run)
{
    run.core().pageDumpFile = folder / "infomation.txt";
    run.onRunEnded = [this](RunEnd how) { ends.push_back(how); };
}
