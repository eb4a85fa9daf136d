#include "headless_reporter.h"

#include <cstdio>

#include "platform/encoding.h"
#include "platform_qt/shown_message.h"
#include "rating/activity_log.h"
#include "text/text_services.h"

namespace {

Text oneLine(const Text& text)
{
    Text line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return replaceText(replaceText(line, "\r\n", " "), "\n", " ");
}

void printUtf8Line(FILE* stream, const std::string& utf8)
{
    // Titles come from the marketplace: control characters in them (escape
    // sequences, C1 codes) would drive the user's terminal.
    std::fprintf(stream, "%s\n", replaceControlCharacters(utf8).c_str());
    std::fflush(stream);
}

} // namespace

void printTerminalLine(FILE* stream, const Text& text) { printUtf8Line(stream, gbkToUtf8(oneLine(text))); }

void printRefusalLine(FILE* stream, const Text& refusal)
{
    printUtf8Line(stream, shownMessage(oneLine(refusal)).toStdString());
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
