#pragma once
// The stored settings: the rating text, the interval and the user's QQ
// number live in the boxes of the window; these handlers fill the boxes from
// the settings file at start-up and write them back.

#include <filesystem>
#include <functional>

#include "platform/controls.h"
#include "text/text.h"

struct SettingsControls {
    EditBox& ratingTextBox;
    EditBox& intervalBox; // seconds between two list pages
    EditBox& qqBox;       // the user's own QQ number
    MessageBox& messages;
    // Where "sys.ini" is, asked afresh for every read and write.
    std::function<std::filesystem::path()> settingsFilePath;
    // A settings file that cannot be written has been reported: the user
    // hears of it once, not at every keystroke, until a write succeeds again.
    bool writeProblemTold = false;
    // The boxes are being filled from the file: their change handlers check
    // the values but store nothing, since the file already holds them (and a
    // read-only file is then not reported at every start).
    bool loading = false;
    // The interval box's last text that passed the check: what the file
    // holds and what a run takes. A text still being typed is not it.
    Text acceptedInterval = "10";
    // The same for the QQ number and the rating text: what the file holds
    // and what comes back when a box is left with a value that fails.
    Text acceptedQq{};
    Text acceptedRatingText{};
};

// Writes nothing. Also clears what an interrupted write left beside the
// file, and reports a file that is not GBK.
void loadSettings(SettingsControls& controls);
// A write that fails is reported (once) and the run goes on with the boxes.
void storeSetting(SettingsControls& controls, const Text& key, const Text& text);

// The interval box was left or Enter was pressed in it (and so at Start):
// a value that passes is stored and accepted; any other is told with the
// message that fits and the box shows the accepted value again. True when
// the box now holds an accepted value.
bool onIntervalBoxLeft(SettingsControls& controls);
// The QQ box and the rating text box left: a value that passes is stored;
// any other is told with the message Start would give and the box shows
// its last good value again. An empty box is left as it is, unstored.
void onQqBoxLostFocus(SettingsControls& controls);
void onRatingTextBoxLeft(SettingsControls& controls);
void onSaveRatingTextClicked(SettingsControls& controls);
// What is typed in the QQ and rating text boxes, stored without a message
// when it passes its check (an empty or failing box leaves the stored
// value): at Start, before a schedule is set, when the window closes.
void storeTypedInputs(SettingsControls& controls);
