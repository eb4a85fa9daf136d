/*
 * Builds the lines of the history file and appends one for each event. record() hands appendRecord
 * the finished line together with the header and isWholeHistoryLine, the test for a line that is
 * complete.
 */
#include "rating_history.h"

#include "platform/append_file.h"
#include "platform/encoding.h"
#include "rating/history_record.h"

namespace {

// The role column of a record; a rating sent by hand says so there.
std::string roleWord(const RatingEvent& event)
{
    return std::string(event.entry.buyer ? "买家" : "卖家") + (event.byHand ? "（手动）" : "");
}

} // namespace

std::string historyHeader()
{
    return std::string(kHistoryByteOrderMark) + historyHeaderLine() + "\r\n";
}

std::string historyRecord(const RatingEvent& event)
{
    const LedgerEntry& e = event.entry;
    // The fields follow the order of kHistoryColumnNames, and the two must change together. Text
    // is converted to UTF-8 before it is quoted; the time, made here, needs no formula guard.
    return historyField(gbkToUtf8(dateTimeText(event.at)), false) + ',' + roleWord(event) + ',' +
           historyField(gbkToUtf8(e.deal.dealId), true) + ',' + historyField(gbkToUtf8(e.deal.title), true) + ',' +
           historyField(gbkToUtf8(e.deal.counterpartUin), true) + ',' + historyField(gbkToUtf8(e.ratingText), true) +
           ',' + std::string(historyOutcomeWord(e.outcome, e.timedOut)) + "\r\n";
}

bool isWholeHistoryLine(std::string_view line)
{
    if (line.substr(0, kHistoryByteOrderMark.size()) == kHistoryByteOrderMark &&
        line.substr(kHistoryByteOrderMark.size()) == historyHeaderLine())
        return true;
    if (line.find_first_of("\r\n") != std::string_view::npos || !isValidUtf8(line))
        return false;
    const auto fields = historyFields(line);
    // The outcome stands last, so a line cut before it has too few fields, an open quote or an
    // empty last field.
    return fields && fields->size() == kHistoryColumns && isHistoryOutcomeWord(fields->back());
}

FileResult<> RatingHistory::record(const RatingEvent& event) const
{
    return appendRecord(file_, historyRecord(event), historyHeader(), isWholeHistoryLine);
}
