/*
 * Turns the window's boxes into a checked set of inputs and hands it to the run, and locks or
 * frees the controls as the run begins and ends. A pressed Start and a scheduled one share the
 * same path: leave if a run is on, gather the inputs, then start. They differ in how a refusal is
 * told and where the role comes from.
 */
#include "run_controls_view.h"

#include "rating/rating_run.h"

tl::expected<RunInputs, Text> RunControlsView::inputsOrWhyNot(bool textsInTurn) const
{
    return readRunInputs(controls_.ratingTextBox.typedText(), controls_.qqBox.text(), controls_.buyerBox.isChecked(),
                         controls_.intervalBox.text(), textsInTurn);
}

void RunControlsView::tellRefusal(const Text& reason) const { controls_.messages.show(reason); }

void RunControlsView::runBegan(const RunInputs&)
{
    lockInputs(true);
    controls_.stopButton.setEnabled(true);
    controls_.startButton.setEnabled(false);
}

void RunControlsView::runEnded(const RunEndReport&)
{
    controls_.startButton.setEnabled(true);
    controls_.stopButton.setEnabled(false);
    lockInputs(false);
}

// The interval box is left out, so it stays editable for onIntervalTypedDuringRun.
void RunControlsView::lockInputs(bool locked)
{
    controls_.qqBox.setReadOnly(locked);
    controls_.ratingTextBox.setReadOnly(locked);
    controls_.buyerBox.setEnabled(!locked);
}

namespace {

// What the boxes hold, completed by what the settings keep beside them.
tl::expected<RunInputs, Text> inputsForRun(const RunControlsView& view, const std::function<void(RunInputs&)>& stored)
{
    RunInputs kept;
    if (stored)
        stored(kept);
    // The stored values must be fetched first: with two kept texts the flag is true, with none it
    // is false.
    tl::expected<RunInputs, Text> inputs = view.inputsOrWhyNot(!kept.ratingTexts.empty());
    if (inputs) {
        // Only these two fields are carried over; anything else `stored` sets in `kept` is
        // dropped.
        inputs->ratingTexts = std::move(kept.ratingTexts);
        inputs->rating.skippedCounterparts = std::move(kept.rating.skippedCounterparts);
    }
    return inputs;
}

} // namespace

void onStartClicked(const RunControlsView& view, RatingRun& run, const std::function<void(RunInputs&)>& stored)
{
    if (run.running())
        return;
    tl::expected<RunInputs, Text> inputs = inputsForRun(view, stored);
    if (!inputs) {
        view.tellRefusal(inputs.error());
        return;
    }
    run.start(std::move(*inputs));
}

ScheduledStartResult startAsScheduled(const RunControlsView& view, RatingRun& run,
                                      const std::function<void(RunInputs&)>& stored, bool buyer)
{
    if (run.running())
        return {ScheduledStart::AlreadyRunning, {}};
    tl::expected<RunInputs, Text> inputs = inputsForRun(view, stored);
    if (!inputs)
        return {ScheduledStart::Refused, inputs.error()};
    // Replaces the role read from buyerBox, whose tick stays as it was.
    inputs->rating.iAmBuyer = buyer;
    run.start(std::move(*inputs));
    return {ScheduledStart::Started, {}};
}

void onIntervalTypedDuringRun(const EditBox& intervalBox, RatingRun& run)
{
    if (const std::optional<int> seconds = intervalFromText(intervalBox.text()))
        run.useInterval(*seconds);
}
