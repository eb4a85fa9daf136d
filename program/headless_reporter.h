#pragma once
// The headless face of a run: the log goes to standard output, the status
// line to standard error, one terminal line each, and the run's end becomes
// the program's exit status.

#include <filesystem>
#include <functional>
#include <optional>

#include "platform/clock.h"
#include "rating/history_keeper.h"
#include "rating/run_exit_status.h"
#include "rating/run_journal.h"
#include "rating/run_view.h"


// One terminal line per text: its own line breaks become spaces, and
// control characters (a title could carry escape sequences) are made
// harmless.
void printTerminalLine(FILE* stream, const Text& text);
// The same for a refusal of the program's, which names a character it
// refuses by its code point: the terminal shows the character beside it.
void printRefusalLine(FILE* stream, const Text& refusal);

class HeadlessReporter final : public RunView {
public:
    explicit HeadlessReporter(const Clock& clock) : clock_(clock) {}

    // Every rating sent, and its outcome, is appended to this file, and the
    // run's end to the run journal beside it, as started by `startedBy`.
    void keepRatingHistory(std::filesystem::path file, RunStartedBy startedBy)
    {
        journal_.emplace(runJournalFileFor(file));
        journal_->setUsualStart(startedBy);
        history_.emplace(std::move(file));
    }

    void showStatus(const Text& status) override;
    void appendLog(const Text& line) override;
    void showProgress(std::size_t, std::size_t) override {}
    void runBegan(const RunInputs& inputs) override;
    void runEnded(const RunEndReport& end) override;
    void ratingRecorded(const RatingEvent& event) override;

    const std::optional<RunEndReport>& end() const { return end_; }
    // Told once the run has ended.
    std::function<void()> onEnded;

private:
    const Clock& clock_;
    std::optional<HistoryKeeper> history_;
    std::optional<RunJournalKeeper> journal_;
    std::optional<RunEndReport> end_;
};
