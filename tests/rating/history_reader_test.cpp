// The history read back: whole records, and lines that are none shown as
// such, as the file grows.

#include "rating/history_reader.h"

#include <gtest/gtest.h>

namespace {

using Kind = HistoryLine::Kind;

// The file's start: the three bytes of the UTF-8 byte order mark, then the column names and a
// CRLF.
const std::string header = "\xEF\xBB\xBF时间,角色,交易单号,宝贝,对方QQ,评价内容,结果\r\n";

} // namespace

TEST(history_line, records_and_lines_that_are_none)
{
    // A line that starts like a record's time but is not whole counts as torn, even when cut
    // inside the time or inside a character. Lines that start otherwise are foreign. A field too
    // many or an unknown outcome also makes a line torn, not a record.
    const struct {
        const char* name;
        std::string line;
        Kind kind;
        std::string title;   // Record: the 宝贝 field
        std::string outcome; // Record: the 结果 field
    } cases[] = {
        {"a plain record", "2024-05-01 10:00:00,卖家,1001,鞋,21,很好,已提交", Kind::Record, "鞋", "已提交"},
        {"quoted commas and quotes", "2024-05-01 10:00:00,卖家,1001,\"鞋,42码 \"\"新\"\"\",21,\"好,谢谢\",已接受",
         Kind::Record, "鞋,42码 \"新\"", "已接受"},
        {"timed out", "2024-05-01 10:00:00,买家,1001,鞋,21,很好,未送达（超时）", Kind::Record, "鞋", "未送达（超时）"},
        {"a CR left at the end", "2024-05-01 10:00:00,卖家,1001,鞋,21,很好,结果未知\r", Kind::Record, "鞋", "结果未知"},
        {"cut short", "2024-05-01 10:00:00,卖家,1001,鞋,2", Kind::Torn, "", ""},
        {"cut inside the time", "2024-05-0", Kind::Torn, "", ""},
        {"cut inside a quote", "2024-05-01 10:00:00,卖家,1001,\"鞋,42", Kind::Torn, "", ""},
        {"cut inside a character", "2024-05-01 10:00:00,卖家,1001,\xE9\x9E", Kind::Torn, "", ""},
        {"a field too many", "2024-05-01 10:00:00,卖家,1001,鞋,21,很好,x,已提交", Kind::Torn, "", ""},
        {"an outcome of no one's", "2024-05-01 10:00:00,卖家,1001,鞋,21,很好,好极了", Kind::Torn, "", ""},
        {"another program's line", "name,age\n", Kind::Foreign, "", ""},
        {"a note by hand", "下面是五月的记录", Kind::Foreign, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 7 is the caller's line number, which has to come back unchanged for every kind of
        // line.
        const HistoryLine line = parseHistoryLine(c.line, 7);
        EXPECT_EQ(line.kind, c.kind);
        EXPECT_EQ(line.lineNumber, 7u);
        if (c.kind == Kind::Record) {
            // Fields count from 0 in the order of the header, so 3 is the title and 6 the outcome,
            // the last of the seven.
            EXPECT_EQ(line.fields[3], c.title);
            EXPECT_EQ(line.fields[6], c.outcome);
        } else {
            // A line that is no record keeps its raw text, so that it can still be shown.
            EXPECT_FALSE(line.raw.empty());
        }
    }
}

TEST(history_line, outcomes_fall_into_the_chart_s_four_groups)
{
    EXPECT_EQ(historyOutcomeOf("已提交"), HistoryOutcome::Sent);
    EXPECT_EQ(historyOutcomeOf("已接受"), HistoryOutcome::Taken);
    EXPECT_EQ(historyOutcomeOf("未被接受"), HistoryOutcome::NotTaken);
    EXPECT_EQ(historyOutcomeOf("未送达"), HistoryOutcome::NotTaken);
    EXPECT_EQ(historyOutcomeOf("未送达（超时）"), HistoryOutcome::NotTaken);
    EXPECT_EQ(historyOutcomeOf("结果未知"), HistoryOutcome::Unknown);
    // An empty outcome belongs to none of the four groups and has a value of its own.
    EXPECT_EQ(historyOutcomeOf(""), HistoryOutcome::None);
}

TEST(history_reader, the_header_and_mark_give_no_row_and_an_unfinished_line_waits_for_its_end)
{
    HistoryReader reader;
    const std::string first = "2024-05-01 10:00:00,卖家,1001,鞋,21,很好,已提交\r\n";
    const std::string second = "2024-05-01 10:00:09,卖家,1001,鞋,21,很好,已接受\r\n";
    // The 20 bytes are the time, 19 characters, and its comma: a record caught while it is being
    // written.
    std::string file = header + first + second.substr(0, 20);
    std::vector<HistoryLine> lines = reader.take(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].lineNumber, 2u);
    // consumed() stops after the last whole line. It includes the mark and the header but not the
    // 20 bytes of the tail.
    EXPECT_EQ(reader.consumed(), header.size() + first.size());
    ASSERT_TRUE(reader.hasTail());
    EXPECT_EQ(reader.tailLine().kind, Kind::Torn);
    EXPECT_EQ(reader.tailLine().lineNumber, 3u);

    // The next read starts where the whole lines ended, and the line is
    // given whole this time.
    file = header + first + second;
    // The caller must pass the bytes from consumed() on, so the unfinished line is handed over
    // again from its beginning.
    lines = reader.take(std::string_view(file).substr(reader.consumed()));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, Kind::Record);
    EXPECT_EQ(lines[0].lineNumber, 3u);
    EXPECT_EQ(lines[0].fields[6], "已接受");
    EXPECT_FALSE(reader.hasTail());
    EXPECT_EQ(reader.consumed(), file.size());
}

TEST(history_reader, lines_that_are_no_records_are_kept_in_their_place)
{
    HistoryReader reader;
    // substr(3) drops the byte order mark, which leaves a bare header in the middle of the file.
    // The torn line has its line end, so it is given as a row and not held back as a tail.
    const std::string file = header + "2024-05-01 10:00:00,卖家,1001,鞋,21,很好,已提交\r\n" +
                             "2024-05-01 10:00:0\r\n" + "\r\n" + "a,b,c\n" + header.substr(3) +
                             "2024-05-02 08:00:00,卖家,1002,\"帽,红\",22,很好,已接受\r\n";
    const std::vector<HistoryLine> lines = reader.take(file);
    ASSERT_EQ(lines.size(), 4u); // the blank line and the header again give none
    EXPECT_EQ(lines[0].kind, Kind::Record);
    EXPECT_EQ(lines[1].kind, Kind::Torn);
    EXPECT_EQ(lines[1].lineNumber, 3u);
    EXPECT_EQ(lines[2].kind, Kind::Foreign);
    // A line ended by LF alone is split off too, and raw leaves the line end out.
    EXPECT_EQ(lines[2].raw, "a,b,c");
    EXPECT_EQ(lines[3].kind, Kind::Record);
    EXPECT_EQ(lines[3].fields[3], "帽,红");
    // Lines without a row still count: the blank line is 4, the foreign one 5 and the second
    // header 6, which puts this record on 7.
    EXPECT_EQ(lines[3].lineNumber, 7u);
}
