#pragma once
// The window's browsers by their control names, 网页浏览框1 to 网页浏览框12,
// and what each one is for: the first shows the marketplace to the person,
// the second loads the rating lists and keeps its page for the next list,
// the other ten send the ratings and let their page go once it has
// answered. The window's layout, the headless run's hidden set and the run
// that names a browser for each row all read this one table.

#include <optional>

#include "text/text.h"

enum class BrowserRole { Shown, List, Rating };

inline constexpr int kShownBrowser = 1;
inline constexpr int kListBrowser = 2;
inline constexpr int kFirstRatingBrowser = 3;
inline constexpr int kLastRatingBrowser = 12;

// The control name of browser `number`, 1 to 12.
Text browserName(int number);
// The number of the browser named `name`; nothing for a name of none.
std::optional<int> browserNumber(const Text& name);
// What browser `number` (1 to 12) is for.
BrowserRole browserRole(int number);
// A hidden browser whose page outlives its answer: only the list's.
inline bool keepsItsPage(int number) { return browserRole(number) != BrowserRole::Rating; }
