/*
 * Turns values into the text of a history record and back. On the way out historyField guards and
 * quotes one field; on the way in historyFields splits a line at its commas and takes the quoting
 * off, while a "'" put in as a guard stays in the value. The check and the grouping of outcome
 * words compare with what historyOutcomeWord returns, so a changed word changes for them too, and
 * records already written with the old one are no longer known.
 */
#include "history_record.h"

#include <algorithm>

#include "platform/encoding.h"

namespace {

// Has to begin with the plain word for NotDelivered, as historyOutcomeOf groups the two by that
// beginning.
constexpr std::string_view kTimedOutWord = "未送达（超时）";

// An outcome missing here would still be written, but isHistoryOutcomeWord would reject its word
// and the record would not pass for a whole one.
constexpr RatingOutcome kOutcomes[] = {RatingOutcome::Sent, RatingOutcome::Taken, RatingOutcome::Refused,
                                       RatingOutcome::NotDelivered, RatingOutcome::Unknown};

// The characters that make a spreadsheet take a cell for a formula.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

} // namespace

std::string historyHeaderLine()
{
    std::string line;
    for (const std::string_view name : kHistoryColumnNames)
        line.append(line.empty() ? "" : ",").append(name);
    return line;
}

std::string_view historyOutcomeWord(RatingOutcome outcome, bool timedOut)
{
    switch (outcome) {
    case RatingOutcome::Sent: return "已提交";
    case RatingOutcome::Taken: return "已接受";
    case RatingOutcome::Refused: return "未被接受";
    case RatingOutcome::NotDelivered: return timedOut ? kTimedOutWord : "未送达";
    case RatingOutcome::Unknown: return "结果未知";
    }
    return "";
}

bool isHistoryOutcomeWord(std::string_view word)
{
    return word == kTimedOutWord || std::any_of(std::begin(kOutcomes), std::end(kOutcomes), [word](RatingOutcome o) {
               return word == historyOutcomeWord(o, false);
           });
}

HistoryOutcome historyOutcomeOf(std::string_view word)
{
    if (word == historyOutcomeWord(RatingOutcome::Sent, false))
        return HistoryOutcome::Sent;
    if (word == historyOutcomeWord(RatingOutcome::Taken, false))
        return HistoryOutcome::Taken;
    // rfind from position 0 tests the beginning only, so the word with the timeout added counts as
    // NotTaken as well.
    if (word == historyOutcomeWord(RatingOutcome::Refused, false) ||
        word.rfind(historyOutcomeWord(RatingOutcome::NotDelivered, false), 0) == 0)
        return HistoryOutcome::NotTaken;
    if (word == historyOutcomeWord(RatingOutcome::Unknown, false))
        return HistoryOutcome::Unknown;
    return HistoryOutcome::None;
}

std::string historyField(std::string_view utf8, bool mayLookLikeFormula)
{
    std::string value = replaceControlCharacters(std::string(utf8));
    // "=1+1" becomes "'=1+1", and "a;=b" becomes "a;'=b", which is then quoted for its ";".
    if (mayLookLikeFormula) {
        if (!value.empty() && kFormulaStarts.find(value.front()) != std::string_view::npos)
            value.insert(0, 1, '\'');
        // A spreadsheet splitting at ";" alone begins a cell after it, and
        // the quotes around the field do not hold there: one opening that
        // cell could close at once and leave a formula behind.
        for (std::size_t at = value.find(';'); at != std::string::npos; at = value.find(';', at + 1))
            if (at + 1 < value.size() && (kFormulaStarts.find(value[at + 1]) != std::string_view::npos ||
                                          value[at + 1] == '"'))
                value.insert(at + 1, 1, '\'');
    }
    // Runs after the guards, so that they land inside the quotes. A value such as say "hi" comes
    // out as "say ""hi""".
    if (value.find_first_of(",;\"\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::optional<std::vector<std::string>> historyFields(std::string_view line)
{
    std::vector<std::string> fields;
    fields.reserve(kHistoryColumns);
    std::size_t at = 0;
    for (;;) {
        // Each pass adds one field, even an empty one: "a," gives "a" and "", and an empty line
        // gives one empty field. The caller has to check the count.
        std::string& field = fields.emplace_back();
        if (at < line.size() && line[at] == '"') {
            // Each turn copies up to the next quote. A second quote right behind it stands for one
            // quote in the value, and the loop goes on past it; anything else ends the field.
            for (++at;; ++at) {
                const std::size_t quote = line.find('"', at);
                if (quote == std::string_view::npos)
                    return std::nullopt; // the quote never closes
                field.append(line.substr(at, quote - at));
                at = quote + 1;
                if (at >= line.size() || line[at] != '"')
                    break;
                field += '"';
            }
            if (at < line.size() && line[at] != ',')
                return std::nullopt; // text after the closing quote
        } else {
            // Most fields are plain: each is taken whole, not a character at
            // a time, as a long history has millions.
            const std::size_t comma = std::min(line.find(',', at), line.size());
            const std::string_view plain = line.substr(at, comma - at);
            // historyField quotes the whole of a value that holds a quote, so one inside a plain
            // field means the line is not in this form.
            if (plain.find('"') != std::string_view::npos)
                return std::nullopt;
            field.append(plain);
            at = comma;
        }
        if (at >= line.size())
            return fields;
        ++at; // the comma
    }
}
