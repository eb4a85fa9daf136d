#pragma once
// Reading the rating history back, as it grows: whole lines become records,
// and a line that is no record of ours (cut short by a crash, written by
// another program, edited by hand) is kept as such, never dropped. The
// reader takes no lock: the writer appends whole lines with one write each,
// and an unfinished last line is held back until its line end comes.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rating/history_record.h"

struct HistoryLine {
    enum class Kind {
        Record,  // a whole record of ours
        Torn,    // begins as a record of ours and is cut short or broken
        Foreign, // nothing like a record of ours
    };
    Kind kind = Kind::Foreign;
    std::size_t lineNumber = 0; // 1-based, counting the header
    std::array<std::string, kHistoryColumns> fields; // Record: UTF-8, unquoted
    std::string raw;                                 // Torn, Foreign: the line as it stands
};

// One line without its line end; `lineNumber` 1-based.
HistoryLine parseHistoryLine(std::string_view line, std::size_t lineNumber);

class HistoryReader {
public:
    // The file's bytes from consumed() on, as they stand now: an unfinished
    // last line given before is given again, whole or mended or cut back.
    // Returns the lines they finish; the header (and a byte-order mark) and
    // blank lines give none.
    std::vector<HistoryLine> take(std::string_view bytes);
    // Bytes given so far that ended a line: the next read starts here.
    std::uint64_t consumed() const { return consumed_; }
    // The last line, while its line end has not come (a record being
    // written, or one a crash cut short).
    bool hasTail() const { return !tail_.empty(); }
    HistoryLine tailLine() const;
    // Lines of the file's text taken so far.
    std::size_t linesTaken() const { return lines_; }

private:
    std::string tail_;
    std::uint64_t consumed_ = 0;
    std::size_t lines_ = 0;
};
