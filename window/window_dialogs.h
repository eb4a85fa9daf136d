#pragma once
// The window's dialogs over its files, each opened without a loop of its own
// (no exec()): the run's ticks and the other handlers go on as before while
// one is open.

#include <filesystem>
#include <functional>
#include <optional>

#include "desktop_session/schedule_units.h"

class QWidget;

// The rating texts' list. A run reads the list at Start, so an edit counts
// from the next run; `onSaved` runs once the list is saved.
void openRatingTextsDialog(QWidget* parent, const std::filesystem::path& settingsFile,
                           const std::function<void()>& onSaved);
// The counterparts never rated: as the texts' list, counted from the next
// Start.
void openSkipListDialog(QWidget* parent, const std::filesystem::path& settingsFile);
// The daily unattended run of this program with these files.
void openScheduleDialog(QWidget* parent, const std::filesystem::path& settingsFile,
                        const std::optional<std::filesystem::path>& historyFile,
                        const std::filesystem::path& browserData, bool buyer, const ScheduleUnitNames& units = {});

class HelpWindow;
// Shows the program's help (made at the first call), in front.
HelpWindow* openHelpWindow(QWidget* parent);
// Shows a window of the program's, brought up in front.
void showInFrontOf(QWidget* window);
// Closing the window during a run: asks whether to stop the run and quit.
bool askToStopAndQuit(QWidget* window);

class BrowserControl;
class MessageBox;
class PageHtmlDialog;
// "评价html": the page's HTML as the list readers see it, in a window of its
// own that replaces `shownBefore`; nothing, after a message that says why,
// when nothing could be read.
PageHtmlDialog* openPageHtmlDialog(QWidget* parent, BrowserControl& browser, MessageBox& messages,
                                   PageHtmlDialog* shownBefore);
