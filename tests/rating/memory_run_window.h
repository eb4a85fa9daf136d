#pragma once
// The controls a rating run works with, in memory, as a test fixture holds
// them, with a clock that moves only when told and the run's end and
// page dump kept in a folder of its own.

#include <chrono>
#include <functional>
#include <map>
#include <vector>

#include "doubles/memory_controls.h"
#include "rating/run_controller.h"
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

struct MemoryRunWindow {
    RunControls controls(std::function<Browser&(const Text& name)> browserNamed)
    {
        return RunControls{startButton, stopButton, qqBox, ratingTextBox, buyerBox, intervalBox, timer, status,
                           logBox, messages, clock, std::move(browserNamed)};
    }
    // Keeps the run's ends and its page dump here.
    void watch(RatingRun& run)
    {
        run.pageDumpFile = folder / "infomation.txt";
        run.onRunEnded = [this](RunEnd how) { ends.push_back(how); };
    }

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
