// A run of hundreds of deals against the demo marketplace, headless, as a
// seller with a busy shop runs it: every deal rated and taken, the run ending
// by itself with all done. Hundreds of rating pages come and go during it,
// past where the engine once stopped preparing the list page's documents.

#include <map>
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "rating/history_reader.h"
#include "test_support.h"

TEST(long_run, four_hundred_deals_are_all_rated_and_taken_and_the_run_ends_all_done)
{
    constexpr int kDeals = 400;
    TemporaryFolder folder;
    // Forty deals a list page: ten list reads, each after dozens more rating pages.
    const ProgramRun run = runProgram(
        "{ BULKRATE_DEMO_DEALS=" + std::to_string(kDeals) + " BULKRATE_DEMO_FAULT='pageSize=40' " + BULKRATE_BINARY +
        " --headless --demo --qq 10001 --text 好评 --interval 8 --timeout 1500" +
        " --settings " + (folder / "sys.ini").string() + " --browser-data " + (folder / "browser").string() +
        " --history " + (folder / "history.csv").string() + " --dump " + (folder / "infomation.txt").string() +
        " 2>" + (folder / "status.txt").string() + "; }");
    const std::string statuses = readFileBytes(folder / "status.txt").value_or("");
    EXPECT_EQ(run.status, 0) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);
    EXPECT_NE(statuses.find("评价已经全部完成"), std::string::npos);
    EXPECT_EQ(run.out.find("没有取得评价列表"), std::string::npos);
    EXPECT_NE(run.out.find("本次评价结束：提交400次，被接受400笔"), std::string::npos);

    // Each deal's latest record: the run records a rating when sent and again
    // when the list tells its outcome.
    HistoryReader reader;
    std::map<std::string, std::string> outcomeOf;
    for (const HistoryLine& line : reader.take(readFileBytes(folder / "history.csv").value_or(""))) {
        ASSERT_EQ(line.kind, HistoryLine::Kind::Record) << line.raw;
        outcomeOf[line.fields[2]] = line.fields[6];
    }
    EXPECT_EQ(outcomeOf.size(), static_cast<std::size_t>(kDeals));
    for (const auto& [dealId, outcome] : outcomeOf)
        EXPECT_EQ(outcome, "已接受") << "deal " << dealId;
}
