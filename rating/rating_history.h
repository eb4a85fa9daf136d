#pragma once
// The lasting history of the ratings sent: one CSV record when a rating is
// sent and one more when its outcome is known (taken, refused, not
// delivered, or unknown when the run ended first). UTF-8 with a byte-order
// mark, so a spreadsheet shows the Chinese as it is. A rating sent by hand
// says so in its role ("卖家（手动）"): the columns stay as they were, so
// every reader of the file reads it as before.

#include <filesystem>
#include <string>

#include "platform/append_file.h"
#include "rating/rating_event.h"

// The record of one event, CR LF at the end.
std::string historyRecord(const RatingEvent& event);
// The byte-order mark and the column names, for a new file.
std::string historyHeader();

// Whether a line (without its line end) is the header or a whole record:
// valid UTF-8 that ends with an outcome.
bool isWholeHistoryLine(std::string_view line);

class RatingHistory {
public:
    explicit RatingHistory(std::filesystem::path file) : file_(std::move(file)) {}
    const std::filesystem::path& file() const { return file_; }
    // NotSynced: the record is in the file, though the disk may lose it.
    FileResult<> record(const RatingEvent& event) const;

private:
    std::filesystem::path file_;
};
