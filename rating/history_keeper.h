#pragma once
// Where a run's ratings are kept for good: each rating sent and each outcome
// learned goes to the history file. Trouble with the file is told once per
// kind, in a log line: the log is no place for a line per rating.

#include <filesystem>

#include "rating/rating_event.h"
#include "rating/rating_history.h"
#include "text/text.h"

class HistoryKeeper {
public:
    explicit HistoryKeeper(std::filesystem::path file) : history_(std::move(file)) {}

    const std::filesystem::path& file() const { return history_.file(); }
    // Records the event. The log line to show when this is the first trouble
    // of its kind; "" otherwise.
    Text record(const RatingEvent& event, const Text& now);

private:
    RatingHistory history_;
    bool notWrittenTold_ = false;
    bool notSyncedTold_ = false;
};
