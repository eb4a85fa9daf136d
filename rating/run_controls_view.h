#pragma once
// A run's face on a window's controls: Start reads the boxes once and the run
// begins with what they hold; the status label and the log box show what the
// run says; while a run is on, what feeds it cannot change, and Start and
// Stop swap. Toolkit-free: the window gives it its widgets' adapters, fast
// tests in-memory controls.

#include <functional>
#include <optional>
#include <tl/expected.hpp>
#include <vector>

#include "platform/controls.h"
#include "rating/run_view.h"

class RatingRun;

// The controls of the window that the run's face reads and writes.
struct RunControls {
    Button& startButton;
    Button& stopButton;
    EditBox& qqBox; // the user's own QQ number
    EditBox& ratingTextBox;
    CheckBox& buyerBox; // ticked: the user rates as the buyer
    EditBox& intervalBox; // seconds between two list pages
    Label& statusLabel;
    EditBox& logBox;
    MessageBox& messages;
};

class RunControlsView final : public RunView {
public:
    explicit RunControlsView(RunControls controls) : controls_(controls) {}

    // The inputs as the boxes hold them now, or why a run cannot start with
    // them. With `textsInTurn` the ratings take a list of texts and the text
    // box may be empty.
    tl::expected<RunInputs, Text> inputsOrWhyNot(bool textsInTurn) const;
    // Says in a message why Start does not start.
    void tellRefusal(const Text& reason) const;

    void showStatus(const Text& status) override { controls_.statusLabel.setText(status); }
    void appendLog(const Text& line) override { controls_.logBox.appendText(line); }
    void showProgress(std::size_t, std::size_t) override {}
    void runBegan(const RunInputs& inputs) override;
    void runEnded(const RunEndReport& end) override;
    void ratingRecorded(const RatingEvent&) override {}

private:
    void lockInputs(bool locked);

    RunControls controls_;
};

// Start pressed: a run with what the boxes hold, completed by `stored` with
// what the settings keep beside them at that moment (the texts taken in
// turn, the counterparts never rated).
void onStartClicked(const RunControlsView& view, RatingRun& run, const std::function<void(RunInputs&)>& stored);
// A run the schedule asked for: it begins as Start's would, with the same
// checks and what the boxes hold, as the role the schedule gives. Nothing is
// shown: a refusal's reason is returned for the caller to tell.
enum class ScheduledStart { Started, AlreadyRunning, Refused };
struct ScheduledStartResult {
    ScheduledStart how = ScheduledStart::Refused;
    Text reason;
};
ScheduledStartResult startAsScheduled(const RunControlsView& view, RatingRun& run,
                                      const std::function<void(RunInputs&)>& stored, bool buyer);
// The interval box changed during a run: a valid interval counts from the
// next list request; a box still being typed in changes nothing.
void onIntervalTypedDuringRun(const EditBox& intervalBox, RatingRun& run);
