#pragma once
// A run's inputs as the settings file keeps them, read without a window as
// Start would have read the boxes they fill: for a headless run (with what
// its command line gives instead) and for the check a schedule makes before
// it is set.

#include <filesystem>
#include <optional>
#include <set>
#include <tl/expected.hpp>
#include <vector>

#include "rating/run_inputs.h"
#include "text/text.h"

// What is given instead of the stored value; the role is never stored.
struct GivenRunInputs {
    std::optional<Text> qq;
    std::optional<Text> ratingText;
    std::optional<Text> interval;
    std::optional<std::vector<Text>> ratingTexts;
    std::optional<std::set<Text>> skippedCounterparts;
    bool buyer = false;
};

// The inputs, or why Start would refuse them.
tl::expected<RunInputs, Text> readStoredRunInputs(const std::filesystem::path& settingsFile, const GivenRunInputs& given);
// The same with nothing given but the role: what a schedule would run.
tl::expected<RunInputs, Text> readStoredRunInputs(const std::filesystem::path& settingsFile, bool buyer);
