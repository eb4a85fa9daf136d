#include "history_reader.h"

#include <optional>

#include "platform/encoding.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kHeader = "时间,角色,交易单号,宝贝,对方QQ,评价内容,结果";

// The outcome words a record ends with; one written as "未送达（超时）" too.
constexpr std::string_view kOutcomes[] = {"已提交", "已接受", "未被接受", "未送达", "未送达（超时）", "结果未知"};

// The fields of a CSV line, or nothing when its quotes do not close. A
// field without quotes is taken whole, not a character at a time: most
// are, and a long history has millions.
std::optional<std::vector<std::string>> csvFields(std::string_view line)
{
    std::vector<std::string> fields;
    fields.reserve(kHistoryColumns);
    std::size_t at = 0;
    for (;;) {
        std::string& field = fields.emplace_back();
        if (at < line.size() && line[at] == '"') {
            for (++at;; ++at) {
                const std::size_t quote = line.find('"', at);
                if (quote == std::string_view::npos)
                    return std::nullopt;
                field.append(line.substr(at, quote - at));
                at = quote + 1;
                if (at >= line.size() || line[at] != '"')
                    break;
                field += '"';
            }
            // Text after the closing quote belongs to the field, as a
            // spreadsheet reads it.
        }
        const std::size_t comma = std::min(line.find(',', at), line.size());
        field.append(line.substr(at, comma - at));
        if (comma == line.size())
            return fields;
        at = comma + 1;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "YYYY-MM-DD HH:MM:SS,": how every record of ours begins.
bool beginsAsRecord(std::string_view line)
{
    constexpr std::string_view shape = "0000-00-00 00:00:00,";
    if (line.size() < shape.size())
        return line.size() >= 4 && isDigit(line[0]) && isDigit(line[1]) && isDigit(line[2]) && isDigit(line[3]) &&
               beginsAsRecord(std::string(line) + std::string(shape.substr(line.size())));
    for (std::size_t i = 0; i < shape.size(); ++i)
        if (shape[i] == '0' ? !isDigit(line[i]) : line[i] != shape[i])
            return false;
    return true;
}

bool isOutcome(std::string_view word)
{
    for (const std::string_view outcome : kOutcomes)
        if (word == outcome)
            return true;
    return false;
}

} // namespace

HistoryOutcome historyOutcomeOf(std::string_view outcome)
{
    if (outcome == "已提交")
        return HistoryOutcome::Sent;
    if (outcome == "已接受")
        return HistoryOutcome::Taken;
    if (outcome == "未被接受" || outcome.rfind("未送达", 0) == 0)
        return HistoryOutcome::NotTaken;
    if (outcome == "结果未知")
        return HistoryOutcome::Unknown;
    return HistoryOutcome::None;
}

HistoryLine parseHistoryLine(std::string_view line, std::size_t lineNumber)
{
    HistoryLine parsed;
    parsed.lineNumber = lineNumber;
    if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        line.remove_prefix(kByteOrderMark.size());
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    const bool ours = beginsAsRecord(line);
    parsed.kind = ours ? HistoryLine::Kind::Torn : HistoryLine::Kind::Foreign;
    const auto fields = ours && isValidUtf8(line) ? csvFields(line) : std::nullopt;
    if (!fields || fields->size() != kHistoryColumns || !isOutcome(fields->back())) {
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
    std::vector<HistoryLine> lines;
    // About a line per 120 bytes: one allocation for a long history.
    lines.reserve(bytes.size() / 120 + 1);
    std::size_t start = 0;
    for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n', start)) {
        std::string_view text = bytes.substr(start, end - start);
        consumed_ += text.size() + 1;
        start = end + 1;
        ++lines_;
        std::string_view bare = text;
        if (bare.substr(0, kByteOrderMark.size()) == kByteOrderMark)
            bare.remove_prefix(kByteOrderMark.size());
        if (!bare.empty() && bare.back() == '\r')
            bare.remove_suffix(1);
        if (bare == kHeader || bare.empty())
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
        line.raw = tail_;
    }
    return line;
}
