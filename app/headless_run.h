#pragma once
// A rating run without a visible window: the options go into the boxes as a
// user would type them, Start is pressed once the start page has loaded,
// and the log and status texts go to the terminal.

#include <chrono>
#include <optional>

#include "text/text.h"

class MainWindow;

struct HeadlessOptions {
    std::optional<Text> qq;
    std::optional<Text> ratingText;
    bool buyer = false;
    std::optional<Text> interval;
    std::optional<double> timeoutSeconds;
    // The time-out counts from here: the program's start.
    std::chrono::steady_clock::time_point startedAt = std::chrono::steady_clock::now();
};

// Exit status: 0 the run completed, 1 the list page was no rating list,
// 2 the run could not start, 3 the time-out passed first (the run is then
// stopped as Stop stops it; a start page still loading then is given up),
// 4 the list page failed to load three cycles in a row, 5 only deals the run
// could not rate were left, 6 SIGINT or SIGTERM stopped it.
int runHeadless(MainWindow& window, const HeadlessOptions& options);
