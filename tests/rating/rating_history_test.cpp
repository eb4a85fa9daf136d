/*
 * Checks the CSV file that RatingHistory appends to: its format, and that it holds only whole
 * records after full disks, failing calls, killed writers and two writers at once. Expected bytes
 * come from historyHeader and historyRecord, the same functions whose text is checked literally in
 * the first tests. The failure tests share one course: prepare a file, make one append go wrong,
 * then append "之后" and look at the whole file. Tests that need a process limit, a kill or a guard
 * against hanging do the append in a forked child.
 */
#include "rating/rating_history.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "doubles/failing_file_system.h"
#include "platform/file_io.h"
#include "test_support.h"

namespace {

// Time, deal number, counterpart and rating text are fixed, so two calls with the same title,
// outcome and role give the same record. Tests rely on this to predict the bytes that a separate
// call to record has written.
RatingEvent event(std::string_view titleUtf8, RatingOutcome outcome, bool buyer = false)
{
    LedgerEntry entry;
    entry.deal = {G(titleUtf8), "1002-2", "30001"};
    entry.ratingText = G("宝贝很好，谢谢！");
    entry.buyer = buyer;
    entry.outcome = outcome;
    return {DateTime{std::chrono::seconds(1'700'000'000)}, entry};
}

// Splits at CRLF and leaves the line ends out. After the last one, start must equal the size:
// "a\r\nb\r\n" gives two lines and start 6. Any rest is a record without its end and fails the
// test. Empty text gives no lines.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    EXPECT_EQ(start, text.size()) << "the file ends inside a record";
    return out;
}

} // namespace

TEST(rating_history, records_are_csv_in_utf8_with_one_byte_order_mark)
{
    TemporaryFolder folder;
    // Nothing here creates "sub", so the first record has to succeed although its folder is not
    // there yet.
    const RatingHistory history(folder / "sub" / "history.csv");
    ASSERT_TRUE(history.record(event("红色\"长\"裙, 包邮", RatingOutcome::Sent, true)));
    ASSERT_TRUE(history.record(event("=HYPERLINK(\"http://x\")", RatingOutcome::Refused)));
    const auto bytes = readFileBytes(history.file());
    ASSERT_TRUE(bytes);
    ASSERT_EQ(bytes->rfind("\xEF\xBB\xBF", 0), 0u);
    // The search starts behind the first mark. A second record that wrote the header again would
    // put another mark in the middle of the file.
    EXPECT_EQ(bytes->find("\xEF\xBB\xBF", 3), std::string::npos);
    const auto all = lines(bytes->substr(3));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], "时间,角色,交易单号,宝贝,对方QQ,评价内容,结果");
    const std::string when = gbkToUtf8(dateTimeText(DateTime{std::chrono::seconds(1'700'000'000)}));
    // The title holds a comma and quotes, so the field is quoted and each inner quote doubled; the
    // plain fields stay bare.
    EXPECT_EQ(all[1], when + ",买家,1002-2,\"红色\"\"长\"\"裙, 包邮\",30001,宝贝很好，谢谢！,已提交");
    // A title from the marketplace never becomes a formula in a spreadsheet.
    EXPECT_EQ(all[2], when + ",卖家,1002-2,\"'=HYPERLINK(\"\"http://x\"\")\",30001,宝贝很好，谢谢！,未被接受");
}

TEST(rating_history, outcomes_have_their_own_words)
{
    const std::pair<RatingOutcome, const char*> words[] = {{RatingOutcome::Sent, "已提交"},
                                                           {RatingOutcome::Taken, "已接受"},
                                                           {RatingOutcome::Refused, "未被接受"},
                                                           {RatingOutcome::NotDelivered, "未送达"},
                                                           {RatingOutcome::Unknown, "结果未知"}};
    for (const auto& [outcome, word] : words) {
        const std::string record = historyRecord(event("t", outcome));
        // Compares the end of the record, counted in bytes: the word's UTF-8 length and two for
        // the line end.
        EXPECT_EQ(record.substr(record.size() - std::string(word).size() - 2), std::string(word) + "\r\n");
    }
    RatingEvent timedOut = event("t", RatingOutcome::NotDelivered);
    // A timeout does not replace the outcome's word but adds "（超时）" to it.
    timedOut.entry.timedOut = true;
    const std::string record = historyRecord(timedOut);
    EXPECT_EQ(record.substr(record.size() - std::string("未送达（超时）\r\n").size()), "未送达（超时）\r\n");
}

TEST(rating_history, two_writers_at_once_never_interleave_their_records)
{
    TemporaryFolder folder;
    const RatingHistory history(folder / "history.csv");
    constexpr int kRecords = 300;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // Runs in both processes after the fork, so each writes under its own character. The 200
    // letters behind it make a torn or mixed record easy to tell from a whole one.
    const std::string title = std::string(child == 0 ? "子" : "父") + std::string(200, 'x');
    for (int i = 0; i < kRecords; ++i)
        (void)history.record(event(title, RatingOutcome::Sent));
    // _exit skips destructors and the rest of the test program, which belong to the parent alone.
    if (child == 0)
        _exit(0);
    int status = 0;
    // The child has to be finished before the file is read, or its last records could be missing
    // from the count.
    waitpid(child, &status, 0);
    auto whole = [](const std::string& who) {
        const std::string record = historyRecord(event(who + std::string(200, 'x'), RatingOutcome::Sent));
        return record.substr(0, record.size() - 2);
    };
    const auto all = lines(readFileBytes(history.file()).value_or("").substr(3));
    // One header and 300 records from each process make 601 lines. Results of record are dropped
    // in the loop, so a lost record shows up here.
    ASSERT_EQ(all.size(), 1u + 2 * kRecords);
    for (std::size_t i = 1; i < all.size(); ++i)
        EXPECT_TRUE(all[i] == whole("子") || all[i] == whole("父")) << "record " << i << ": " << all[i];
}

TEST(rating_history, a_file_that_cannot_be_written_is_told)
{
    TemporaryFolder folder;
    const RatingHistory history(folder.path()); // a folder in its place
    EXPECT_EQ(failureOf(history.record(event("t", RatingOutcome::Sent))), FileFailure::NotAFile);
}

namespace {

// Begins with the three-byte mark and ends with CRLF, which is why tests take substr(3) or
// subtract 5 from its size to get the bare text.
const std::string kHeader = historyHeader();

std::string recordOf(std::string_view titleUtf8) { return historyRecord(event(titleUtf8, RatingOutcome::Sent)); }

// The bytes go in unchanged, and an existing file is replaced. With empty bytes the file still
// exists afterwards, at size 0, which is how tests set up a new file.
void writeFile(const std::filesystem::path& file, const std::string& bytes)
{
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// Every line of the file is the header or a whole record in valid UTF-8.
void expectOnlyWholeRecords(const std::filesystem::path& file)
{
    const std::string bytes = readFileBytes(file).value_or("");
    ASSERT_EQ(bytes.rfind(kHeader, 0), 0u) << "the file does not begin with the header";
    const auto all = lines(bytes.substr(3));
    for (std::size_t i = 1; i < all.size(); ++i) {
        EXPECT_TRUE(isWholeHistoryLine(all[i])) << "line " << i << ": " << all[i].substr(0, 200);
        // Lines are split at CRLF, so a lone "\r" left by half a line end would otherwise hide
        // inside a line.
        EXPECT_EQ(all[i].find('\r'), std::string::npos) << "line " << i;
    }
}

// Runs `body` in a child process that gives up after five seconds, and gives
// what the child returned (-1 when it hung or died).
// Why a record was not written, as a child process can exit with it; 100
// when it was written.
int exitCodeOf(const FileResult<>& recorded) { return recorded ? 100 : static_cast<int>(recorded.error()); }

// Limits and signal settings made by the body stay in the child and cannot disturb later tests.
// The body's value has to fit into an exit status, 0 to 255.
int inChild(const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child == 0) {
        // The alarm's default action kills the process. WIFEXITED is then false, and the caller
        // gets -1 instead of waiting for ever.
        alarm(5);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(rating_history, a_write_that_fails_half_way_is_cut_back_off)
{
    // A file size limit lets the write through up to the limit and refuses
    // the rest (EFBIG), as a full disk does (ENOSPC).
    const std::string before = kHeader + recordOf("旧的记录");
    // Has the same title as the event recorded in the child below, so record.size() - 1 is exactly
    // one byte too little room.
    const std::string record = recordOf("新的记录，很长" + std::string(300, 'x'));
    struct Case {
        const char* what;
        std::string file;
        std::size_t room; // bytes allowed past the file's size
    };
    const Case cases[] = {
        {"no room at all", before, 0},
        {"room for a part of the record", before, 40},
        {"room for all but one byte", before, record.size() - 1},
        {"a new file with room for a part of the header", "", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const auto file = folder / "history.csv";
        writeFile(file, c.file);
        const int outcome = inChild([&] {
            // By default, passing the size limit kills the process with SIGXFSZ. With the signal
            // ignored, the write fails with EFBIG and the code under test can clean up.
            std::signal(SIGXFSZ, SIG_IGN);
            // The limit is on the size of the whole file, not on the bytes added. With room 40,
            // the old content fits and 40 bytes of the new record can still go in before the
            // refusal.
            const rlim_t limit = c.file.size() + c.room;
            const rlimit small{limit, limit};
            if (setrlimit(RLIMIT_FSIZE, &small) != 0)
                return 9;
            return exitCodeOf(RatingHistory(file).record(event("新的记录，很长" + std::string(300, 'x'),
                                                              RatingOutcome::Sent)));
        });
        EXPECT_EQ(outcome, static_cast<int>(FileFailure::NoSpace));
        // The fallback "?" keeps an unreadable file from passing as the empty one that the last
        // case expects.
        EXPECT_EQ(readFileBytes(file).value_or("?"), c.file);
        // The next record, with room again, comes out whole after it.
        ASSERT_TRUE(RatingHistory(file).record(event("之后", RatingOutcome::Sent)));
        // In the empty case the partial header must be gone too, so this append writes the header
        // anew before its record.
        EXPECT_EQ(readFileBytes(file).value_or(""), (c.file.empty() ? kHeader : c.file) + recordOf("之后"));
    }
}

TEST(rating_history, every_failing_call_of_an_append_leaves_whole_records_and_says_why)
{
    const std::string old = kHeader + recordOf("旧的记录");
    // Thirty bytes reach into the deal number: 19 for the time, a comma, six for the role, a comma
    // and "100" of "1002-2".
    const std::string cut = recordOf("剪断的记录").substr(0, 30); // a crash's leftover, mended first
    // One call that fails, the error it gives, and what must follow from it. An empty told means
    // that record reports success; recordIn is separate because a record can be in the file
    // although a failure is reported.
    struct Case {
        const char* what;
        FileCall call;
        int error;
        std::string file;
        std::optional<FileFailure> told; // nothing: written
        bool recordIn; // the new record is in the file afterwards
        bool halfWrite = false;
    };
    // The last two cases mark the boundary. When the sync fails, the record stays in the file but
    // NotSynced is told, as it may not have reached the disk. A close that fails after a good sync
    // is not told, since the data was already synced.
    const Case cases[] = {
        {"the file cannot be opened", FileCall::Open, EACCES, old, FileFailure::NotWritable, false},
        {"the lock cannot be taken", FileCall::Lock, ENOLCK, old, FileFailure::Other, false},
        {"the last line cannot be read", FileCall::Read, EIO, old, FileFailure::Unreadable, false},
        {"a cut record cannot be removed", FileCall::Truncate, EIO, old + cut, FileFailure::Other, false},
        {"the disk is full", FileCall::Write, ENOSPC, old, FileFailure::NoSpace, false},
        {"the disk fills up after part of the record", FileCall::Write, ENOSPC, old, FileFailure::NoSpace,
         false, true},
        {"a new file fills up in its header", FileCall::Write, EFBIG, "", FileFailure::NoSpace, false, true},
        {"the sync fails", FileCall::SyncData, EIO, old, FileFailure::NotSynced, true},
        {"the close fails after the sync", FileCall::Close, EIO, old, std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const auto file = folder / "history.csv";
        writeFile(file, c.file);
        {
            // Lives only in this block, so that reading the file back and the next append run
            // without it.
            FailingFileSystem failing(c.call, c.error);
            if (c.halfWrite)
                failing.writeHalfBeforeFailing();
            EXPECT_EQ(failureOf(RatingHistory(file).record(event("新的", RatingOutcome::Sent))), c.told);
            // Guards the test itself: if the append never made this call, the case would prove
            // nothing about its failure.
            EXPECT_GT(failing.calls(c.call), 0) << fileCallName(c.call) << " was never called";
        }
        const std::string before = c.file.empty() ? kHeader : c.file;
        // Where the truncation fails, the cut record is still there at this point. The append
        // after it has to remove it, which the final check confirms.
        EXPECT_EQ(readFileBytes(file).value_or("?"), c.recordIn ? before + recordOf("新的") : c.file);
        // The next record, with the disk well again, comes out whole.
        ASSERT_TRUE(RatingHistory(file).record(event("之后", RatingOutcome::Sent)));
        expectOnlyWholeRecords(file);
    }
}

TEST(rating_history, a_last_line_without_its_line_end_is_mended_before_the_next_record)
{
    const std::string whole = recordOf("完整的记录");
    const std::string wholeLine = whole.substr(0, whole.size() - 2);
    const std::string next = recordOf("下一条");
    // The file as a crash could leave it, and its exact bytes after one more record.
    struct Case {
        const char* what;
        std::string file, expected;
    };
    // A last line that is whole only gets the missing part of its line end; anything less is
    // removed. Byte counts choose the cuts: 24 bytes stop after the first byte of "家", size - 4
    // drops the line end and two bytes of the last character, and 10 bytes of header are the mark,
    // "时间" and a comma.
    const Case cases[] = {
        {"a whole record without its line end is ended", kHeader + wholeLine, kHeader + wholeLine + "\r\n" + next},
        {"a whole record with half its line end is ended", kHeader + wholeLine + "\r",
         kHeader + wholeLine + "\r\n" + next},
        {"a record cut inside a character is removed", kHeader + whole + whole.substr(0, 24),
         kHeader + whole + next},
        {"a record cut between two fields is removed", kHeader + whole + whole.substr(0, whole.find(",卖家") + 1),
         kHeader + whole + next},
        {"a record cut in its outcome is removed", kHeader + whole + whole.substr(0, whole.size() - 4),
         kHeader + whole + next},
        {"a header cut short is written again", kHeader.substr(0, 10), kHeader + next},
        {"a record cut inside a quoted title that holds an outcome is removed",
         kHeader + whole + [] {
             // The comma forces quotes around the title, and the cut leaves a line ending in
             // ",已提交" like a finished record. Only the quote that was never closed shows that it
             // is not one.
             const std::string quoted = recordOf("好,已提交 的裙子");
             return quoted.substr(0, quoted.find(" 的裙子"));
         }(),
         kHeader + whole + next},
        {"a long record cut short is removed", kHeader + whole + recordOf(std::string(200'000, 'y')).substr(0, 150'000),
         kHeader + whole + next},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const auto file = folder / "history.csv";
        writeFile(file, c.file);
        ASSERT_TRUE(RatingHistory(file).record(event("下一条", RatingOutcome::Sent)));
        EXPECT_EQ(readFileBytes(file).value_or(""), c.expected);
    }
}

TEST(rating_history, a_writer_killed_at_any_moment_leaves_only_whole_records)
{
    TemporaryFolder folder;
    const auto file = folder / "history.csv";
    // The rounds share one file, so each later child starts from what the previous kill and the
    // record after it left behind.
    for (const int afterMs : {3, 20, 60}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const RatingHistory history(file);
            // Records of 60,000 bytes and more, each one byte longer than the last, keep the child
            // busy writing, so that a kill is likely to land inside an append.
            for (int i = 0; i < 2000; ++i)
                (void)history.record(event("长标题" + std::string(60'000 + i, 'z'), RatingOutcome::Sent));
            _exit(0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        // SIGKILL cannot be caught, so the child gets no chance to tidy up; whatever it left half
        // done is for the next writer to mend.
        kill(child, SIGKILL);
        // Once the child has been waited for, it writes no more and holds no lock that could delay
        // the append below.
        waitpid(child, nullptr, 0);
        ASSERT_TRUE(RatingHistory(file).record(event("之后", RatingOutcome::Sent)));
    }
    expectOnlyWholeRecords(file);
}

TEST(rating_history, a_name_that_is_no_regular_file_is_refused_without_waiting)
{
    TemporaryFolder folder;
    const auto fifo = folder / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    writeFile(folder / "plain.csv", "");
    std::filesystem::create_symlink(folder / "plain.csv", folder / "link.csv");
    // The flag says whether the name can hold records. A missing file counts, as it can still be
    // created, and a link counts when it leads to a regular file; a FIFO, a device and a folder do
    // not.
    const std::pair<std::filesystem::path, bool> names[] = {
        {folder / "missing.csv", true}, {folder / "plain.csv", true}, {folder / "link.csv", true},
        {fifo, false},                  {"/dev/null", false},         {folder.path(), false},
    };
    for (const auto& [name, usable] : names)
        EXPECT_EQ(canHoldRecords(name), usable) << name;
    // A FIFO without a reader would block an open for writing for ever.
    const int outcome = inChild([&] { return exitCodeOf(RatingHistory(fifo).record(event("t", RatingOutcome::Sent))); });
    EXPECT_EQ(outcome, static_cast<int>(FileFailure::NotAFile));
}

TEST(rating_history, control_characters_in_fields_are_replaced)
{
    LedgerEntry entry;
    // Puts control characters into the title, both numbers and, below, the rating text. The CR and
    // LF in the title would otherwise split the record over two lines.
    entry.deal = {G("红\x1b[31m色\a裙\r\n=1"), "1002\x1b-2", "30001\t"};
    entry.ratingText = G("好\x7f评\x08");
    entry.outcome = RatingOutcome::Sent;
    const std::string record = historyRecord({DateTime{std::chrono::seconds(1'700'000'000)}, entry});
    // The record's own CRLF is taken off first, since the loop would count it as control
    // characters.
    const std::string line = record.substr(0, record.size() - 2);
    for (const char c : line)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << "byte " << int(c) << " in " << line;
    // One replacement character, EF BF BD in UTF-8, stands for each control byte, so "\r\n" gives
    // two. The printable rest of the escape sequence, "[31m", stays.
    EXPECT_NE(line.find("红\xEF\xBF\xBD[31m色\xEF\xBF\xBD裙\xEF\xBF\xBD\xEF\xBF\xBD=1"), std::string::npos) << line;
    EXPECT_NE(line.find("好\xEF\xBF\xBD评\xEF\xBF\xBD"), std::string::npos) << line;
    EXPECT_TRUE(isWholeHistoryLine(line));
}

TEST(rating_history, a_line_is_whole_only_as_seven_fields_with_balanced_quotes)
{
    const std::string quotedTitle = recordOf("红色\"长\"裙, 包邮");
    // Lines are given without their line end. The header passes only with its mark. In the case
    // cut after a doubled quote, the pair stands for one quote inside the field, so the field is
    // still open and the outcome word belongs to the title.
    const struct {
        const char* what;
        std::string line;
        bool whole;
    } cases[] = {
        {"the header", kHeader.substr(3, kHeader.size() - 5), false},
        {"the header with its mark", kHeader.substr(0, kHeader.size() - 2), true},
        {"a record", recordOf("裙子").substr(0, recordOf("裙子").size() - 2), true},
        {"a record with quotes and commas in its title", quotedTitle.substr(0, quotedTitle.size() - 2), true},
        {"cut inside a quoted title", "2023-11-15 06:13:20,卖家,1001,\"好,已提交", false},
        {"cut after a doubled quote", "2023-11-15 06:13:20,卖家,1001,\"好\"\",已提交", false},
        {"six fields", "2023-11-15 06:13:20,卖家,1001,好,30001,已提交", false},
        {"eight fields", "2023-11-15 06:13:20,卖家,1001,好,30001,好评,x,已提交", false},
        {"a quote closed before the field ends", "2023-11-15 06:13:20,卖家,1001,\"好\"x,30001,好评,已提交", false},
        {"a quote inside a plain field", "2023-11-15 06:13:20,卖家,1001,好\"x,30001,好评,已提交", false},
        {"no outcome at the end", "2023-11-15 06:13:20,卖家,1001,好,30001,好评,已提", false},
        {"a timed-out outcome", "2023-11-15 06:13:20,卖家,1001,好,30001,好评,未送达（超时）", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWholeHistoryLine(c.line), c.whole) << c.what << ": " << c.line;
}
