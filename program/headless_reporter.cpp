/*
 * Turns a run's callbacks into terminal lines and into entries of the history and the run journal.
 * Both keepers exist only after keepRatingHistory, so each callback checks for them first. Trouble
 * in keeping either is logged as an ordinary line and does not stop the run.
 */
#include "headless_reporter.h"

#include <cstdio>

#include "platform/encoding.h"
#include "rating/activity_log.h"
#include "text/text_services.h"

void printTerminalLine(FILE* stream, const Text& text)
{
    Text line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // The pair goes first so that it gives one space: "a\r\nb" becomes "a b".
    line = replaceText(replaceText(line, "\r\n", " "), "\n", " ");
    // Titles come from the marketplace: control characters in them (escape
    // sequences, C1 codes) would drive the user's terminal.
    const std::string utf8 = replaceControlCharacters(gbkToUtf8(line));
    std::fprintf(stream, "%s\n", utf8.c_str());
    std::fflush(stream);
}

void HeadlessReporter::showStatus(const Text& status) { printTerminalLine(stderr, status); }

void HeadlessReporter::appendLog(const Text& line) { printTerminalLine(stdout, line); }

void HeadlessReporter::runBegan(const RunInputs& inputs)
{
    if (journal_)
        journal_->began(inputs, clock_.now());
}

void HeadlessReporter::runEnded(const RunEndReport& end)
{
    if (journal_)
        if (const Text trouble = journal_->ended(end, clock_.now()); !trouble.empty())
            appendLog(trouble);
    // Stored before onEnded is called, because whoever that wakes reads the report through end().
    end_ = end;
    if (onEnded)
        onEnded();
}

void HeadlessReporter::ratingRecorded(const RatingEvent& event)
{
    if (!history_)
        return;
    if (const Text trouble = history_->record(event, nowText(clock_)); !trouble.empty())
        appendLog(trouble);
}
