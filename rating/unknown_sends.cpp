/*
 * Reads the end of the rating history and picks out the deals whose requests were stopped at their
 * bound a short while ago. historyTail supplies the bytes, the reader turns them into lines, and a
 * map keeps the smallest age for each deal, so the result comes out ordered by deal id.
 */
#include "unknown_sends.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "rating/history_reader.h"
#include "rating/history_record.h"

namespace {

// Far more than the records of any hold-off: thousands of lines.
constexpr std::streamoff kTailBytes = 1 << 20;

// The file's last kTailBytes, from the first whole line in them.
Text historyTail(const std::filesystem::path& history)
{
    std::ifstream in(history, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    const std::streamoff size = in.tellg();
    const std::streamoff from = size > kTailBytes ? size - kTailBytes : 0;
    in.seekg(from);
    Text tail(static_cast<std::size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // Cut to what was really read; otherwise a short read would leave NUL bytes at the end.
    tail.resize(static_cast<std::size_t>(in.gcount()));
    // The cut may fall inside a line, so everything up to the first line end goes; without a line
    // end nothing is left.
    if (from > 0) {
        const auto lineEnd = tail.find('\n');
        tail.erase(0, lineEnd == Text::npos ? tail.size() : lineEnd + 1);
    }
    return tail;
}

} // namespace

std::vector<EarlierUnknownSend> recentUnknownSends(const std::filesystem::path& history, DateTime now,
                                                   std::chrono::seconds within)
{
    if (history.empty())
        return {};
    HistoryReader reader;
    std::map<Text, std::chrono::seconds> latest;
    for (const HistoryLine& line : reader.take(historyTail(history))) {
        // The kind is tested first, so the fields of other lines are not touched.
        if (line.kind != HistoryLine::Kind::Record || line.fields[6] != historyOutcomeWord(RatingOutcome::NotDelivered, true))
            continue;
        const std::optional<DateTime> stopped = dateTimeFromText(line.fields[0]);
        if (!stopped)
            continue;
        const auto age = std::chrono::duration_cast<std::chrono::seconds>(now - *stopped);
        // A record from the future (a clock set back) counts as just made.
        const std::chrono::seconds counted = std::max(age, std::chrono::seconds(0));
        // With a limit of 600 seconds, an age of 599 is kept and 600 is not.
        if (counted >= within)
            continue;
        const Text& dealId = line.fields[2];
        if (const auto it = latest.find(dealId); it == latest.end() || counted < it->second)
            latest[dealId] = counted;
    }
    std::vector<EarlierUnknownSend> sends;
    for (const auto& [dealId, age] : latest)
        sends.push_back({dealId, age});
    return sends;
}
