#pragma once
// Ratings of earlier runs whose requests were stopped at their bound, read
// back from the rating history: such a request may still reach the
// marketplace, so a new run holds the deal off as the run that sent it did.

#include <chrono>
#include <filesystem>
#include <vector>

#include "platform/clock.h"
#include "text/text.h"

struct EarlierUnknownSend {
    Text dealId;
    std::chrono::seconds age; // how long before `now` the request was stopped
};

// The sends of the history's latest records whose requests were stopped at
// their bound less than `within` before `now`, the latest per deal. Only the
// file's tail is read: records are appended in time order, and a hold-off
// is minutes long. A file that cannot be read gives none.
std::vector<EarlierUnknownSend> recentUnknownSends(const std::filesystem::path& history, DateTime now,
                                                   std::chrono::seconds within);
