// The history's record through its one definition: what the writer quotes
// the reader reads back, and a spreadsheet reads no formula from it
// whichever list separator it splits at.

#include "rating/history_record.h"

#include <gtest/gtest.h>

#include "rating/history_reader.h"
#include "rating/rating_history.h"
#include "test_support.h"

namespace {

// The cells of a line as a spreadsheet splits it at `separators`: a quote
// opens a cell only where the cell begins; after its closing quote the
// rest up to the separator is taken as it stands.
std::vector<std::string> spreadsheetCells(std::string_view line, std::string_view separators)
{
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (;;) {
        std::string cell;
        if (at < line.size() && line[at] == '"') {
            for (++at; at < line.size(); ++at) {
                if (line[at] == '"' && at + 1 < line.size() && line[at + 1] == '"')
                    cell += line[++at];
                else if (line[at] == '"')
                    break;
                else
                    cell += line[at];
            }
            ++at;
        }
        const std::size_t end = std::min(line.find_first_of(separators, std::min(at, line.size())), line.size());
        if (at < end)
            cell.append(line.substr(at, end - at));
        cells.push_back(cell);
        if (end >= line.size())
            return cells;
        at = end + 1;
    }
}

RatingEvent eventWithTitle(std::string_view titleUtf8)
{
    LedgerEntry entry;
    entry.deal = {G(titleUtf8), "1002-2", "30001"};
    entry.ratingText = G("宝贝很好，谢谢！");
    entry.outcome = RatingOutcome::Taken;
    return {DateTime{std::chrono::seconds(1'700'000'000)}, entry};
}

const std::string_view kTitles[] = {
    "红色长裙",
    "红色\"长\"裙, 包邮",
    "a;=1+1",
    "=1+1;@SUM(1,2)",
    "@SUM(1,2)",
    "尺码;+1;-2;\"=3\"",
    "x;'=1",
    ";",
    "-50%;",
};

} // namespace

TEST(history_record, the_header_is_the_column_names_and_a_field_comes_back_as_it_was_written)
{
    EXPECT_EQ(historyHeaderLine(), "时间,角色,交易单号,宝贝,对方QQ,评价内容,结果");
    const struct {
        const char* name;
        std::string written;
        std::string read; // what the reader gives back: a guard stays
    } cases[] = {
        {"plain", "鞋", "鞋"},
        {"empty", "", ""},
        {"a comma", "鞋,42码", "鞋,42码"},
        {"quotes", "\"新\"款", "\"新\"款"},
        {"a formula", "=1+1", "'=1+1"},
        {"a semicolon", "鞋;42码", "鞋;42码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = "2024-05-01 10:00:00," + historyField(c.written, true) + ",已提交";
        const auto fields = historyFields(line);
        ASSERT_TRUE(fields) << line;
        ASSERT_EQ(fields->size(), 3u) << line;
        EXPECT_EQ((*fields)[1], c.read) << line;
    }
}

TEST(history_record, a_record_reads_back_whole_and_no_spreadsheet_reads_a_formula_from_it)
{
    for (const std::string_view title : kTitles) {
        SCOPED_TRACE(title);
        const std::string record = historyRecord(eventWithTitle(title));
        const std::string line = record.substr(0, record.size() - 2);
        ASSERT_TRUE(isWholeHistoryLine(line)) << line;
        const HistoryLine read = parseHistoryLine(line, 2);
        ASSERT_EQ(read.kind, HistoryLine::Kind::Record) << line;
        EXPECT_EQ(read.fields[6], "已接受");

        // Split at ",", at ";", and at both (a spreadsheet that was told
        // both): with "," the seven fields come back, and with both the
        // title is one cell, whole.
        const std::vector<std::string> byComma = spreadsheetCells(line, ",");
        ASSERT_EQ(byComma.size(), kHistoryColumns) << line;
        EXPECT_EQ(byComma[3], read.fields[3]) << line;
        const std::vector<std::string> byBoth = spreadsheetCells(line, ",;");
        ASSERT_EQ(byBoth.size(), kHistoryColumns) << line;
        EXPECT_EQ(byBoth[3], read.fields[3]) << line;
        for (const std::string_view separators : {",", ";", ",;"})
            for (const std::string& cell : spreadsheetCells(line, separators))
                EXPECT_TRUE(cell.empty() || std::string_view("=+-@").find(cell.front()) == std::string_view::npos)
                    << "a formula cell \"" << cell << "\" split at \"" << separators << "\" from " << line;
    }
}
