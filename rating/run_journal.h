#pragma once
// The run journal: one record for every run when it ends, of the window,
// the command line or the schedule, and for a scheduled run that could not
// begin. It lives beside the rating history, in a file of its own, written
// as the history is (UTF-8 with a byte-order mark, whole records appended
// with one write, a record cut short by a crash cut back before the next).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_result.h"
#include "rating/run_end.h"
#include "rating/run_inputs.h"
#include "text/text.h"

enum class RunStartedBy { Window, CommandLine, Schedule };

struct RunJournalRecord {
    DateTime began;
    DateTime ended;
    RunStartedBy startedBy = RunStartedBy::Window;
    bool buyer = false;
    RunTotals totals;
    std::size_t skipped = 0; // deals of counterparts never rated
    Text endWords;           // the status line the run ended with (GBK)
    int exitStatus = 0;
};

inline constexpr std::size_t kRunJournalColumns = 11;

// The journal kept beside `historyFile`: history.csv keeps history-runs.csv.
std::filesystem::path runJournalFileFor(const std::filesystem::path& historyFile);

// "开始时间,结束时间,...,退出状态", without the mark and the line end.
std::string runJournalHeaderLine();
// The record, CR LF at the end.
std::string runJournalLine(const RunJournalRecord& record);
// Whether a line (without its line end) is the header or a whole record.
bool isWholeRunJournalLine(std::string_view line);
// "窗口", "命令行" or "定时".
std::string_view startedByWord(RunStartedBy startedBy);

// The record of a run that could not begin: `reason` as its end words.
RunJournalRecord runNotBegun(DateTime now, RunStartedBy startedBy, bool buyer, Text reason, int exitStatus);

// NotSynced: the record is in the file, though the disk may lose it.
FileResult<> appendToRunJournal(const std::filesystem::path& journalFile, const RunJournalRecord& record);

// The whole records of the journal, newest first, each as its columns
// (UTF-8, unquoted); lines that are no record of ours are passed over.
using RunJournalFields = std::vector<std::string>;
std::vector<RunJournalFields> readRunJournal(const std::filesystem::path& journalFile);
std::vector<std::string> runJournalColumnNames();

// One line a person reads of a record: "2026-12-15 03:00:00 定时 卖家：提交5笔，
// 被接受5笔……；评价已经全部完成".
Text runJournalSummary(const RunJournalFields& fields);
// The newest record of a run the schedule started, if any.
std::optional<RunJournalFields> lastScheduledRun(const std::filesystem::path& journalFile);

// A run's journal as a view keeps it: the start noted when the run begins,
// the record appended when it ends.
class RunJournalKeeper {
public:
    explicit RunJournalKeeper(std::filesystem::path journalFile) : file_(std::move(journalFile)) {}
    const std::filesystem::path& file() const { return file_; }
    // How the next run that begins was started; it goes back to `usual`
    // once that run has begun.
    void startNextAs(RunStartedBy startedBy) { next_ = startedBy; }
    void setUsualStart(RunStartedBy startedBy) { usual_ = startedBy; }
    void began(const RunInputs& inputs, DateTime now);
    // The log line to show when the record could not be written; "" when
    // it was.
    Text ended(const RunEndReport& end, DateTime now);

private:
    std::filesystem::path file_;
    RunStartedBy usual_ = RunStartedBy::Window;
    std::optional<RunStartedBy> next_;
    std::optional<RunJournalRecord> current_;
};
