#pragma once
// The rating history's record as the file holds it: the header, the
// columns, the outcome words and how a field is quoted. The writer, the
// reader and the history's window all take it from here, so a file one of
// them writes is the file the others read.
//
// A field that holds "," or ";" is quoted: a spreadsheet whose list
// separator is ";" splits there. A field from the marketplace or the user
// that a spreadsheet would take for a formula begins with "'", and so does
// what follows a ";" in it, where such a spreadsheet begins a cell.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rating/run_ledger.h"

inline constexpr std::size_t kHistoryColumns = 7;
inline constexpr std::array<std::string_view, kHistoryColumns> kHistoryColumnNames = {
    "时间", "角色", "交易单号", "宝贝", "对方QQ", "评价内容", "结果"};
inline constexpr std::string_view kHistoryByteOrderMark = "\xEF\xBB\xBF";

// "时间,角色,...,结果", without the mark and the line end.
std::string historyHeaderLine();

// What the 结果 column says of an outcome; a rating stopped at its bound
// says "未送达（超时）".
std::string_view historyOutcomeWord(RatingOutcome outcome, bool timedOut);
bool isHistoryOutcomeWord(std::string_view word);

// What the 结果 column says, in the four groups the history's chart counts.
enum class HistoryOutcome { Sent, Taken, NotTaken, Unknown, None };
HistoryOutcome historyOutcomeOf(std::string_view word);

// A UTF-8 field as the file holds it. Control characters become U+FFFD, so
// a record is one line and a `cat` of the file cannot drive the terminal.
std::string historyField(std::string_view utf8, bool mayLookLikeFormula);

// The fields of a line, unquoted, or nothing when it is no CSV line as the
// history writes one: a quote opens a field and doubles one inside it, and
// a quoted field ends at its closing quote and a separator. A line cut
// inside a quoted field leaves that quote open.
std::optional<std::vector<std::string>> historyFields(std::string_view line);
