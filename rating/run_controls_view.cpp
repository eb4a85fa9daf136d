#include "run_controls_view.h"

#include "rating/rating_run.h"

std::optional<RunInputs> RunControlsView::readInputs(bool textsInTurn) const
{
    auto read = readRunInputs(controls_.ratingTextBox.typedText(), controls_.qqBox.text(),
                              controls_.buyerBox.isChecked(), controls_.intervalBox.text(), textsInTurn);
    if (!read) {
        controls_.messages.show(read.error());
        return std::nullopt;
    }
    return std::move(*read);
}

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

void RunControlsView::lockInputs(bool locked)
{
    controls_.qqBox.setReadOnly(locked);
    controls_.ratingTextBox.setReadOnly(locked);
    controls_.buyerBox.setEnabled(!locked);
}

void onStartClicked(const RunControlsView& view, RatingRun& run, const std::function<void(RunInputs&)>& stored)
{
    if (run.running())
        return;
    RunInputs kept;
    if (stored)
        stored(kept);
    std::optional<RunInputs> inputs = view.readInputs(!kept.ratingTexts.empty());
    if (!inputs)
        return;
    inputs->ratingTexts = std::move(kept.ratingTexts);
    inputs->rating.skippedCounterparts = std::move(kept.rating.skippedCounterparts);
    run.start(std::move(*inputs));
}

void onIntervalTypedDuringRun(const EditBox& intervalBox, RatingRun& run)
{
    if (const std::optional<int> seconds = intervalFromText(intervalBox.text()))
        run.useInterval(*seconds);
}
