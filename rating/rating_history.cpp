#include "rating_history.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/append_file.h"
#include "platform/encoding.h"

namespace {

const char* outcomeWord(RatingOutcome outcome)
{
    switch (outcome) {
    case RatingOutcome::Sent: return "已提交";
    case RatingOutcome::Taken: return "已接受";
    case RatingOutcome::Refused: return "未被接受";
    case RatingOutcome::NotDelivered: return "未送达";
    case RatingOutcome::Unknown: return "结果未知";
    }
    return "";
}

// The role column of a record; a rating sent by hand says so there.
std::string roleWord(const RatingEvent& event)
{
    return std::string(event.entry.buyer ? "买家" : "卖家") + (event.byHand ? "（手动）" : "");
}

constexpr const char* kTimedOutWord = "未送达（超时）";

constexpr RatingOutcome kOutcomes[] = {RatingOutcome::Sent, RatingOutcome::Taken, RatingOutcome::Refused,
                                       RatingOutcome::NotDelivered, RatingOutcome::Unknown};

// A field as CSV writes it. Control characters become U+FFFD, so a record
// is one line and a `cat` of the file cannot drive the terminal. Texts from
// the marketplace or the user that a spreadsheet would take for a formula are
// written as plain text.
std::string field(const std::string& utf8, bool mayLookLikeFormula)
{
    std::string value = replaceControlCharacters(utf8);
    if (mayLookLikeFormula && !value.empty() && std::string_view("=+-@\t\r").find(value.front()) != std::string_view::npos)
        value.insert(0, 1, '\'');
    if (value.find_first_of(",\"\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::string historyHeader()
{
    return "\xEF\xBB\xBF时间,角色,交易单号,宝贝,对方QQ,评价内容,结果\r\n";
}

std::string historyRecord(const RatingEvent& event)
{
    const LedgerEntry& e = event.entry;
    return field(gbkToUtf8(dateTimeText(event.at)), false) + ',' + roleWord(event) + ',' +
           field(gbkToUtf8(e.deal.dealId), true) + ',' + field(gbkToUtf8(e.deal.title), true) + ',' +
           field(gbkToUtf8(e.deal.counterpartUin), true) + ',' + field(gbkToUtf8(e.ratingText), true) + ',' +
           (e.outcome == RatingOutcome::NotDelivered && e.timedOut ? kTimedOutWord : outcomeWord(e.outcome)) +
           "\r\n";
}

namespace {

constexpr std::size_t kHistoryFields = 7;

// The fields of a CSV line as the history writes it, or nothing when it is
// not one: a quote opens a field or doubles one inside it, and a quoted
// field ends at its closing quote. A line cut inside a quoted field leaves
// that quote open, and a reader would take every later record into it.
std::optional<std::vector<std::string_view>> csvFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t at = 0;
    for (;;) {
        const std::size_t begin = at;
        if (at < line.size() && line[at] == '"') {
            for (++at;; ++at) {
                if (at >= line.size())
                    return std::nullopt; // the quote never closes
                if (line[at] == '"') {
                    if (at + 1 < line.size() && line[at + 1] == '"')
                        ++at;
                    else
                        break;
                }
            }
            ++at;
            if (at < line.size() && line[at] != ',')
                return std::nullopt;
        } else {
            at = std::min(line.find(',', at), line.size());
            if (line.substr(begin, at - begin).find('"') != std::string_view::npos)
                return std::nullopt;
        }
        fields.push_back(line.substr(begin, at - begin));
        if (at >= line.size())
            return fields;
        ++at; // the comma
    }
}

bool isOutcome(std::string_view field)
{
    if (field == kTimedOutWord)
        return true;
    for (const RatingOutcome outcome : kOutcomes)
        if (field == outcomeWord(outcome))
            return true;
    return false;
}

} // namespace

bool isWholeHistoryLine(std::string_view line)
{
    const std::string header = historyHeader();
    if (line == std::string_view(header).substr(0, header.size() - 2))
        return true;
    if (line.find_first_of("\r\n") != std::string_view::npos || !isValidUtf8(line))
        return false;
    const auto fields = csvFields(line);
    return fields && fields->size() == kHistoryFields && isOutcome(fields->back());
}

FileResult<> RatingHistory::record(const RatingEvent& event) const
{
    return appendRecord(file_, historyRecord(event), historyHeader(), isWholeHistoryLine);
}
