#pragma once
// What a run tells the user, and nothing more: the window is one face of a
// run, the headless mode another. A view never drives the run; it only
// shows what the run says happened.

#include <cstddef>

#include "rating/rating_event.h"
#include "rating/run_end.h"
#include "rating/run_inputs.h"
#include "text/text.h"

class RunView {
public:
    virtual ~RunView() = default;
    // The one-line status; each replaces the one before.
    virtual void showStatus(const Text& status) = 0;
    // One log line, CR LF at its end.
    virtual void appendLog(const Text& line) = 0;
    // `done` of the `total` deals the run has met are rated (sent at least
    // once); it stands between passes; total 0 between runs.
    virtual void showProgress(std::size_t done, std::size_t total) = 0;
    // A run began with these inputs.
    virtual void runBegan(const RunInputs& inputs) = 0;
    // The run ended; told once per run that began.
    virtual void runEnded(const RunEndReport& end) = 0;
    // A rating was sent, or its outcome learned.
    virtual void ratingRecorded(const RatingEvent& event) = 0;
};
