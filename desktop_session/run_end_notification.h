#pragma once
// A run that ended while the user was in another window tells the desktop:
// the end, what to do about it and the summary line, as a notification.

#include <filesystem>
#include <optional>

#include "platform_qt/desktop_notifications.h"
#include "rating/end_notice.h"
#include "rating/run_end.h"
#include "text/text.h"

// The program's id: its menu entry and icon go by this name.
inline constexpr const char* kDesktopId = "org.bulkrate.Bulkrate";

// The notifier the program uses: its name, icon and menu entry.
DesktopNotifier programNotifier();

// Tells the desktop `notice` and gives the bus a moment to take it before
// the program ends; false when there is nowhere to tell it.
bool tellTheDesktopBeforeEnding(const EndNotice& notice);

// A scheduled run that could not begin: told on the desktop with `advice`,
// and kept in the run journal beside `historyFile` (when one is kept) with
// `exitStatus`, for the morning's reading.
void tellScheduledRunNotBegun(const std::optional<std::filesystem::path>& historyFile, bool buyer, const Text& reason,
                              const Text& advice, int exitStatus);

// Sends the notification of `how` (see endNotice); false when there is
// nothing to tell or nowhere to tell it.
bool notifyRunEnded(DesktopNotifier& notifier, RunEnd how, const Text& status, const Text& summary,
                    const RunTotals& totals = {});
