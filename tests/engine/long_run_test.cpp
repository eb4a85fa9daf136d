// A run of hundreds of deals against the demo marketplace, headless, as a
// seller with a busy shop runs it: every deal rated and taken, the run ending
// by itself with all done. Hundreds of rating pages come and go during it,
// past where the engine once stopped preparing the list page's documents.

#include <set>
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
        "BULKRATE_DEMO_DEALS=" + std::to_string(kDeals) + " BULKRATE_DEMO_FAULT='pageSize=40' " + BULKRATE_BINARY +
        " --headless --demo --qq 10001 --text 好评 --interval 8 --timeout 1500" +
        " --settings " + (folder / "sys.ini").string() + " --browser-data " + (folder / "browser").string() +
        " --history " + (folder / "history.csv").string() + " --dump " + (folder / "infomation.txt").string());
    EXPECT_EQ(run.status, 0) << run.out.substr(run.out.size() > 4000 ? run.out.size() - 4000 : 0);
    EXPECT_NE(run.out.find("评价已经全部完成"), std::string::npos);
    EXPECT_EQ(run.out.find("没有取得评价列表"), std::string::npos);

    HistoryReader reader;
    const std::vector<HistoryLine> lines = reader.take(readFileBytes(folder / "history.csv").value_or(""));
    std::set<std::string> taken;
    for (const HistoryLine& line : lines) {
        ASSERT_EQ(line.kind, HistoryLine::Kind::Record) << line.raw;
        EXPECT_EQ(line.fields[6], "已接受") << "deal " << line.fields[2];
        taken.insert(line.fields[2]);
    }
    EXPECT_EQ(lines.size(), static_cast<std::size_t>(kDeals));
    EXPECT_EQ(taken.size(), static_cast<std::size_t>(kDeals)); // each deal once
}
