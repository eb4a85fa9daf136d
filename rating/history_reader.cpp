/*
 * Splits the history file's bytes into lines and sorts each into Record, Torn or Foreign. take
 * keeps what follows the last line break as the tail and counts the whole lines and their bytes;
 * tailLine judges that tail as it stands. Since take replaces the tail instead of adding to it,
 * the next bytes must begin with the unfinished line again.
 */
#include "history_reader.h"

#include "platform/encoding.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "YYYY-MM-DD HH:MM:SS,": how every record of ours begins.
bool beginsAsRecord(std::string_view line)
{
    constexpr std::string_view shape = "0000-00-00 00:00:00,";
    // A cut-off line is filled up with the rest of the shape and tested once more: "2024-05"
    // becomes "2024-05-00 00:00:00," and passes. Four leading digits are the least asked for, so
    // an empty line does not pass.
    if (line.size() < shape.size())
        return line.size() >= 4 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2]) && isDigit(line[3]) &&
               beginsAsRecord(std::string(line) + std::string(shape.substr(line.size())));
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '0' ? !isDigit(line[i]) : line[i] != shape[i])
            return false;
    return true;
}

} // namespace

HistoryLine parseHistoryLine(std::string_view line, std::size_t lineNumber)
{
    HistoryLine parsed;
    parsed.lineNumber = lineNumber;
    if (line.substr(0, kHistoryByteOrderMark.size()) == kHistoryByteOrderMark)
        line.remove_prefix(kHistoryByteOrderMark.size());
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const bool ours = beginsAsRecord(line);
    // Torn until the checks below prove a whole record.
    parsed.kind = ours ? HistoryLine::Kind::Torn : HistoryLine::Kind::Foreign;
    const auto fields = ours && isValidUtf8(line) ? historyFields(line) : std::nullopt;
    if (!fields || fields->size() != kHistoryColumns || !isHistoryOutcomeWord(fields->back())) {
        parsed.raw = std::string(line);
        return parsed;
    }
    parsed.kind = HistoryLine::Kind::Record;
    for (std::size_t i = 0; i < kHistoryColumns; ++i)
        parsed.fields[i] = std::move((*fields)[i]);
    return parsed;
}

std::vector<HistoryLine> HistoryReader::take(std::string_view bytes)
{
    const std::string header = historyHeaderLine();
    std::vector<HistoryLine> lines;
    // About a line per 120 bytes: one allocation for a long history.
    lines.reserve(bytes.size() / 120 + 1);
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n', start)) {
        std::string_view text = bytes.substr(start, end - start);
        // The 1 is the line break: "ab\ncd" adds 3 bytes here and leaves "cd" as the tail.
        consumed_ += text.size() + 1;
        start = end + 1;
        ++lines_;
        std::string_view bare = text;
        if (bare.substr(0, kHistoryByteOrderMark.size()) == kHistoryByteOrderMark)
            bare.remove_prefix(kHistoryByteOrderMark.size());
        if (!bare.empty() && bare.back() == '\r')
            bare.remove_suffix(1);
        // Skipped lines are already counted, so the line numbers still match the file.
        if (bare == header || bare.empty())
            continue;
        lines.push_back(parseHistoryLine(text, lines_));
    }
    tail_ = std::string(bytes.substr(start));
    return lines;
}

HistoryLine HistoryReader::tailLine() const
{
    HistoryLine line = parseHistoryLine(tail_, lines_ + 1);
    // Without its line end it is no whole record yet, whatever it holds.
    if (line.kind == HistoryLine::Kind::Record) {
        line.kind = HistoryLine::Kind::Torn;
        // Parsing a record leaves raw empty, so the text has to be put in here.
        line.raw = tail_;
    }
    return line;
}
