#include "headless_reporter.h"

#include <cstdio>

#include "platform/encoding.h"
#include "rating/activity_log.h"
#include "text/text_services.h"

int exitStatusOf(RunEnd end)
{
    switch (end) {
    case RunEnd::Completed: return kExitCompleted;
    case RunEnd::NotARatingList:
    case RunEnd::SessionExpired: return kExitNotARatingList;
    case RunEnd::ListUnavailable: return kExitListUnavailable;
    case RunEnd::DealsLeft: return kExitDealsLeft;
    case RunEnd::TimedOut: return kExitTimedOut;
    case RunEnd::ListUnreadable: return kExitListUnreadable;
    case RunEnd::Stopped:
    case RunEnd::Interrupted: return kExitInterrupted;
    }
    return kExitInterrupted;
}

void printTerminalLine(FILE* stream, const Text& text)
{
    Text line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    line = replaceText(replaceText(line, "\r\n", " "), "\n", " ");
    // Titles come from the marketplace: control characters in them (escape
    // sequences, C1 codes) would drive the user's terminal.
    const std::string utf8 = replaceControlCharacters(gbkToUtf8(line));
    std::fprintf(stream, "%s\n", utf8.c_str());
    std::fflush(stream);
}

void HeadlessReporter::showStatus(const Text& status) { printTerminalLine(stderr, status); }

void HeadlessReporter::appendLog(const Text& line) { printTerminalLine(stdout, line); }

void HeadlessReporter::runEnded(const RunEndReport& end)
{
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
