#pragma once
// A rating run without a window: the inputs come from the command line and
// the settings file, the run works through hidden browsers of its own, and
// what it says goes to the terminal (app/headless_reporter.h).

#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <tl/expected.hpp>
#include <vector>

#include "marketplace/site_config.h"
#include "rating/run_inputs.h"
#include "text/text.h"

struct HeadlessOptions {
    SiteConfig sites;
    std::filesystem::path settingsFile;
    std::optional<std::filesystem::path> historyFile; // none: no history is kept
    std::filesystem::path pageDumpFile;
    // Given on the command line; what is not given comes from the settings
    // file, as the window's boxes would show it.
    std::optional<Text> qq;
    std::optional<Text> ratingText;
    bool buyer = false;
    std::optional<Text> interval;
    // --texts: taken in turn; otherwise the list the settings file keeps.
    std::optional<std::vector<Text>> ratingTexts;
    // --skip: counterparts never rated; otherwise the list the settings file keeps.
    std::optional<std::set<Text>> skippedCounterparts;
    // --scheduled: nobody watches the run, so a login that ran out is told
    // on the desktop too.
    bool scheduled = false;
    std::optional<double> timeoutSeconds;
    // The time-out counts from here: the program's start.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// The run's inputs as the window would have read them at Start: what the
// options give, the rest from the settings file; why not when Start would
// refuse them.
tl::expected<RunInputs, Text> readHeadlessInputs(const HeadlessOptions& options);

// Loads the marketplace's start page first (the login the browser profile
// holds comes with it), then runs once and returns the exit status of its end
// (app/headless_reporter.h): 2 when it could not start, 3 when the time-out
// passed first (a start page still loading then is given up).
int runHeadless(const HeadlessOptions& options);
