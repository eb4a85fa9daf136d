/*
 * Writes run records to a journal file in temporary folders and reads them back, both through the
 * plain append and read functions and through a keeper that pairs the beginning of a run with its
 * end. The file holds UTF-8 lines ended by CR LF, while end words and summaries are GBK in memory,
 * so the tests convert between the two. Records come back newest first. Several tests damage the
 * file or its place beforehand and check what a later append or read makes of it.
 */
#include "rating/run_journal.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/encoding.h"
#include "platform/file_io.h"
#include "test_support.h"

namespace {

DateTime at(long long seconds) { return DateTime{std::chrono::seconds(seconds)}; }

// Builds a record whose columns follow from few arguments: one rating is refused and the rest of
// those sent are taken, so sent 6 gives taken 5. Only a run from the command line has the buyer's
// role, which lets the tests see both roles.
RunJournalRecord finished(RunStartedBy startedBy, std::string_view endWordsUtf8, int sent, long long when)
{
    RunJournalRecord record;
    record.began = at(when);
    record.ended = at(when + 90);
    record.startedBy = startedBy;
    record.buyer = startedBy == RunStartedBy::CommandLine;
    record.totals.sent = sent;
    record.totals.taken = sent - 1;
    record.totals.refused = 1;
    record.totals.unknown = 2;
    record.skipped = 3;
    record.endWords = G(endWordsUtf8);
    record.exitStatus = 5;
    return record;
}

// Expected times go through the same conversion as the written ones, so no test spells out a date.
std::string timeOf(long long seconds) { return gbkToUtf8(dateTimeText(at(seconds))); }

} // namespace

// The name gets -runs between stem and extension and the folder stays the same, also for a
// relative path and a stem outside ASCII.
TEST(run_journal, lives_beside_the_history_in_a_file_of_its_own)
{
    EXPECT_EQ(runJournalFileFor("/home/u/.local/share/bulkrate/history.csv"),
              std::filesystem::path("/home/u/.local/share/bulkrate/history-runs.csv"));
    EXPECT_EQ(runJournalFileFor("shop/记录.csv"), std::filesystem::path("shop/记录-runs.csv"));
}

TEST(run_journal, records_read_back_newest_first_with_every_column_as_written)
{
    TemporaryFolder folder;
    // The folder sub does not exist yet; the first append has to create it.
    const auto file = folder / "sub" / "history-runs.csv";
    ASSERT_TRUE(appendToRunJournal(file, finished(RunStartedBy::Schedule, "以下交易未能评价：1001, \"裙\"", 6, 1'700'000'000)));
    ASSERT_TRUE(appendToRunJournal(file, finished(RunStartedBy::Window, "=评价已经全部完成", 4, 1'700'000'500)));
    ASSERT_TRUE(appendToRunJournal(file, finished(RunStartedBy::CommandLine, "评价已停止", 2, 1'700'001'000)));

    const std::string bytes = readFileBytes(file).value_or("");
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the file begins with the UTF-8 mark and the header.
    ASSERT_EQ(bytes.rfind("\xEF\xBB\xBF" + runJournalHeaderLine() + "\r\n", 0), 0u);
    EXPECT_EQ(runJournalHeaderLine(), "开始时间,结束时间,启动方式,角色,提交,被接受,未被接受,结果不明,跳过,结束,退出状态");

    const std::vector<RunJournalFields> records = readRunJournal(file);
    ASSERT_EQ(records.size(), 3u);
    // The record appended last comes first. Sent 2 gives taken 1 and refused 1; unknown 2, skipped
    // 3 and status 5 are fixed in the helper.
    EXPECT_EQ(records[0], (RunJournalFields{timeOf(1'700'001'000), timeOf(1'700'001'090), "命令行", "买家", "2", "1", "1",
                                            "2", "3", "评价已停止", "5"}));
    // End words are quoted where they hold a separator and never become a
    // formula in a spreadsheet.
    EXPECT_EQ(records[1][2], "窗口");
    // The apostrophe put before a leading equals sign is part of the stored text and is still
    // there after reading, whereas the quoting of the field is undone.
    EXPECT_EQ(records[1][9], "'=评价已经全部完成");
    EXPECT_EQ(records[2][2], "定时");
    EXPECT_EQ(records[2][9], "以下交易未能评价：1001, \"裙\"");

    // Two newer records follow the scheduled one, so the search has to go by how a run was started
    // and not just take the newest.
    const std::optional<RunJournalFields> scheduled = lastScheduledRun(file);
    ASSERT_TRUE(scheduled);
    EXPECT_EQ((*scheduled)[0], timeOf(1'700'000'000));
    EXPECT_EQ(gbkToUtf8(runJournalSummary(*scheduled)),
              timeOf(1'700'000'000) + " 定时 卖家：提交6笔，被接受5笔，未被接受1笔，结果不明2笔，跳过3笔；以下交易未能评价：1001, \"裙\"（退出状态5）");
    EXPECT_FALSE(lastScheduledRun(folder / "missing.csv"));
}

TEST(run_journal, a_line_cut_short_or_foreign_is_passed_over_and_the_next_record_starts_on_its_own_line)
{
    TemporaryFolder folder;
    const auto file = folder / "history-runs.csv";
    ASSERT_TRUE(appendToRunJournal(file, finished(RunStartedBy::Window, "完成", 1, 1'700'000'000)));
    const std::string whole = readFileBytes(file).value_or("");
    const std::string cut = runJournalLine(finished(RunStartedBy::Window, "被截断的记录", 9, 1'700'000'100)).substr(0, 40);
    // The handwritten line has its line end but is no record; the cut one has no line end, so text
    // appended directly after it would run into it.
    ASSERT_TRUE(replaceFileBytes(file, whole + "有人手写的一行\r\n" + cut));
    ASSERT_TRUE(appendToRunJournal(file, finished(RunStartedBy::Schedule, "之后", 2, 1'700'000'200)));
    const std::vector<RunJournalFields> records = readRunJournal(file);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][9], "之后");
    EXPECT_EQ(records[1][9], "完成");
    EXPECT_EQ(readFileBytes(file).value_or("").find("被截断"), std::string::npos);
}

TEST(run_journal, a_writer_killed_in_the_middle_of_a_record_leaves_only_whole_records)
{
    TemporaryFolder folder;
    const auto file = folder / "history-runs.csv";
    // The child is killed after different delays to catch it at different points. Its records are
    // over 60,000 bytes long, which makes it likelier that a kill lands inside one.
    for (const int afterMs : {3, 20, 60}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0; i < 2000; ++i)
                (void)appendToRunJournal(file, finished(RunStartedBy::Schedule, std::string(60'000 + i, 'z'), i, 1'700'000'000));
            // Leaves without running destructors or exit handlers; otherwise the child would go on
            // with the test and remove the folder its parent still uses.
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        kill(child, SIGKILL);
        // The parent waits until the child is gone, so its own append has no other writer beside
        // it.
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(appendToRunJournal(file, finished(RunStartedBy::Window, "之后", 1, 1'700'000'000)));
    }
    const std::string bytes = readFileBytes(file).value_or("");
    std::size_t lineCount = 0;
    // Each step jumps over the two bytes of the line end. Text after the last line end is not
    // visited by this loop, which is why the ending of the file is checked separately.
    for (std::size_t start = 0, end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2, ++lineCount)
        EXPECT_TRUE(isWholeRunJournalLine(std::string_view(bytes).substr(start, end - start))) << "line " << lineCount;
    EXPECT_TRUE(bytes.ends_with("\r\n"));
    EXPECT_EQ(readRunJournal(file).front()[9], "之后");
}

TEST(run_journal, a_keeper_records_each_run_as_it_was_started_and_the_next_as_usual)
{
    TemporaryFolder folder;
    RunJournalKeeper keeper(folder / "history-runs.csv");
    RunInputs inputs;
    inputs.rating.iAmBuyer = true;
    RunEndReport end = endedAs(RunEnd::SessionExpired);
    end.status = G("登录已经失效");
    end.totals.sent = 3;

    // Holds for one run only: the first is recorded as scheduled, the second falls back to the
    // window.
    keeper.startNextAs(RunStartedBy::Schedule);
    keeper.began(inputs, at(1'700'000'000));
    // An empty text means the record was written; a failure would come back as a line for the log.
    EXPECT_EQ(keeper.ended(end, at(1'700'000'060)), Text());
    keeper.began(inputs, at(1'700'000'100));
    EXPECT_EQ(keeper.ended(completedSkipping(4), at(1'700'000'160)), Text());
    // An end without a beginning (told twice) writes nothing more.
    EXPECT_EQ(keeper.ended(end, at(1'700'000'200)), Text());

    const std::vector<RunJournalFields> records = readRunJournal(keeper.file());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1][2], "定时");
    EXPECT_EQ(records[1][3], "买家");
    EXPECT_EQ(records[1][9], "登录已经失效");
    // The exit status follows from how the run ended: 1 for the expired session, 0 for the
    // completed run below.
    EXPECT_EQ(records[1][10], "1");
    EXPECT_EQ(records[0][2], "窗口");
    EXPECT_EQ(records[0][8], "4");
    EXPECT_EQ(records[0][10], "0");
}

TEST(run_journal, a_journal_that_cannot_be_written_is_told_in_a_log_line)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "history-runs.csv"); // a folder in the file's place
    RunJournalKeeper keeper(folder / "history-runs.csv");
    // Beginning a run reports nothing even though the file cannot be written; the failure is told
    // when the run ends.
    keeper.began(RunInputs{}, at(1'700'000'000));
    EXPECT_NE(gbkToUtf8(keeper.ended(endedAs(RunEnd::Completed), at(1'700'000'010))).find("运行记录无法写入"),
              std::string::npos);
}
