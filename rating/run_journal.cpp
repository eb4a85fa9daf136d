/*
 * Keeps one CSV record per run and reads the records back for display. RunJournalKeeper drives the
 * writing: began opens a record in memory, ended completes it from the run's end report and
 * appends it. readRunJournal goes the other way, splitting the file into lines and keeping those
 * that isWholeRunJournalLine accepts. Writer, check and summary share one column order by
 * position, so a column that moves has to move in all of them.
 */
#include "run_journal.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/append_file.h"
#include "platform/encoding.h"
#include "platform/file_io.h"
#include "rating/history_record.h"
#include "rating/run_exit_status.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

constexpr std::array<std::string_view, kRunJournalColumns> kColumnNames = {
    "开始时间", "结束时间", "启动方式", "角色", "提交", "被接受", "未被接受", "结果不明", "跳过", "结束", "退出状态"};
constexpr std::size_t kStartedByColumn = 2;

std::string journalHeader() { return std::string(kHistoryByteOrderMark) + runJournalHeaderLine() + "\r\n"; }

} // namespace

std::filesystem::path runJournalFileFor(const std::filesystem::path& historyFile)
{
    // Only the file name changes, so the journal stays in the history's directory; a history file
    // without an extension gives a journal without one.
    std::filesystem::path journal = historyFile;
    journal.replace_filename(historyFile.stem().string() + "-runs" + historyFile.extension().string());
    return journal;
}

std::string runJournalHeaderLine()
{
    std::string line;
    for (const std::string_view name : kColumnNames)
        line.append(line.empty() ? "" : ",").append(name);
    return line;
}

std::vector<std::string> runJournalColumnNames() { return {kColumnNames.begin(), kColumnNames.end()}; }

// These words are stored in the file, and lastScheduledRun finds its record by comparing with
// them: a changed word would leave records already written unfound.
std::string_view startedByWord(RunStartedBy startedBy)
{
    switch (startedBy) {
    case RunStartedBy::Window: return "窗口";
    case RunStartedBy::CommandLine: return "命令行";
    case RunStartedBy::Schedule: return "定时";
    }
    return "";
}

std::string runJournalLine(const RunJournalRecord& record)
{
    const auto number = [](auto n) { return std::to_string(n); };
    // The values must follow the order of kColumnNames. Only the end words are free text that
    // could hold a comma, so only they go through historyField.
    return gbkToUtf8(dateTimeText(record.began)) + ',' + gbkToUtf8(dateTimeText(record.ended)) + ',' +
           std::string(startedByWord(record.startedBy)) + ',' + (record.buyer ? "买家" : "卖家") + ',' +
           number(record.totals.sent) + ',' + number(record.totals.taken) + ',' + number(record.totals.refused) + ',' +
           number(record.totals.unknown) + ',' + number(record.skipped) + ',' +
           historyField(gbkToUtf8(record.endWords), true) + ',' + number(record.exitStatus) + "\r\n";
}

bool isWholeRunJournalLine(std::string_view line)
{
    // The header counts only with the byte-order mark in front. Without it the line goes on to the
    // record checks and fails there, as its last column is not digits.
    if (line.substr(0, kHistoryByteOrderMark.size()) == kHistoryByteOrderMark &&
        line.substr(kHistoryByteOrderMark.size()) == runJournalHeaderLine())
        return true;
    if (line.find_first_of("\r\n") != std::string_view::npos || !isValidUtf8(line))
        return false;
    // A record cut short mostly shows as too few columns; the digits at the end and the two times
    // reject other text that happens to have eleven. An exit status must therefore never be
    // negative, or its record would be passed over.
    const auto fields = historyFields(line);
    return fields && fields->size() == kRunJournalColumns && isAllDigits(fields->back()) &&
           dateTimeFromText((*fields)[0]) && dateTimeFromText((*fields)[1]);
}

RunJournalRecord runNotBegun(DateTime now, RunStartedBy startedBy, bool buyer, Text reason, int exitStatus)
{
    // The totals and the skipped count keep their defaults, and both times are the same moment, so
    // the record reads as a run of no length.
    RunJournalRecord record;
    record.began = now;
    record.ended = now;
    record.startedBy = startedBy;
    record.buyer = buyer;
    record.endWords = std::move(reason);
    record.exitStatus = exitStatus;
    return record;
}

FileResult<> appendToRunJournal(const std::filesystem::path& journalFile, const RunJournalRecord& record)
{
    // The line check goes along with the record so that the append can tell a whole last line from
    // one cut short.
    return appendRecord(journalFile, runJournalLine(record), journalHeader(), isWholeRunJournalLine);
}

std::vector<RunJournalFields> readRunJournal(const std::filesystem::path& journalFile)
{
    std::vector<RunJournalFields> records;
    const FileResult<Text> bytes = readFileBytes(journalFile);
    // A file that cannot be read gives the same empty list as a journal without records.
    if (!bytes)
        return records;
    std::string_view rest = *bytes;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // Without a further line feed, find gives npos: the line is then all that remains, and
        // rest becomes empty, which ends the loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.substr(0, kHistoryByteOrderMark.size()) == kHistoryByteOrderMark)
            continue; // the header
        if (!isWholeRunJournalLine(line))
            continue;
        records.push_back(*historyFields(line));
    }
    // Records are appended as runs end, so reversing the file's order puts the newest first.
    std::reverse(records.begin(), records.end());
    return records;
}

Text runJournalSummary(const RunJournalFields& f)
{
    // Guards the fixed indexes below. The end time, f[1], is left out of the sentence.
    if (f.size() != kRunJournalColumns)
        return {};
    const std::string line = f[0] + " " + f[2] + " " + f[3] + "：提交" + f[4] + "笔，被接受" + f[5] + "笔，未被接受" + f[6] +
                             "笔，结果不明" + f[7] + "笔，跳过" + f[8] + "笔；" + f[9] + "（退出状态" + f[10] + "）";
    return utf8ToGbk(line);
}

std::optional<RunJournalFields> lastScheduledRun(const std::filesystem::path& journalFile)
{
    // The records come newest first, so the first match is the latest. The column index is in
    // range because readRunJournal returns only records of full width.
    for (RunJournalFields& fields : readRunJournal(journalFile))
        if (fields[kStartedByColumn] == startedByWord(RunStartedBy::Schedule))
            return std::move(fields);
    return std::nullopt;
}

void RunJournalKeeper::began(const RunInputs& inputs, DateTime now)
{
    RunJournalRecord record;
    record.began = now;
    // A start announced by startNextAs counts for this run alone; it is cleared below, so the next
    // run falls back to the usual one.
    record.startedBy = next_.value_or(usual_);
    record.buyer = inputs.rating.iAmBuyer;
    next_.reset();
    current_ = record;
}

Text RunJournalKeeper::ended(const RunEndReport& end, DateTime now)
{
    // Without a began before it there is nothing to write, so a second call for the same run adds
    // no second record.
    if (!current_)
        return {};
    RunJournalRecord record = *current_;
    current_.reset();
    record.ended = now;
    record.totals = end.totals;
    record.skipped = end.skippedByList;
    record.endWords = end.status;
    record.exitStatus = exitStatusOf(end.how);
    const FileResult<> appended = appendToRunJournal(file_, record);
    // NotSynced means the record is in the file, so it is no failure to report. After a real
    // failure the record is gone, as current_ was cleared before the append.
    if (appended || appended.error() == FileFailure::NotSynced)
        return {};
    return concatText(dateTimeText(now), gbk(" 运行记录无法写入："), utf8ToGbk(file_.string()), "\r\n");
}
