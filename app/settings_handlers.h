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
};

inline constexpr double kMinimumInterval = 8;
// One day: far beyond any useful interval, and small enough that the
// countdown and the timer's milliseconds never overflow.
inline constexpr double kMaximumInterval = 86400;

// Writes nothing. Also clears what an interrupted write left beside the
// file, and reports a file that is not GBK.
void loadSettings(SettingsControls& controls);
// A write that fails is reported (once) and the run goes on with the boxes.
void storeSetting(SettingsControls& controls, const Text& key, const Text& text);

void onIntervalChanged(SettingsControls& controls);
void onQqBoxLostFocus(SettingsControls& controls);
void onSaveRatingTextClicked(SettingsControls& controls);

// The values the boxes are filled with at start-up, read without a window
// (the interval as stored, "" when there is none).
struct StoredSettings {
    Text ratingText;
    Text interval;
    Text qq;
};
StoredSettings readStoredSettings(const std::filesystem::path& file);
// Stores the QQ number as leaving its box stores it; an empty one is not
// stored.
void storeQqNumber(const std::filesystem::path& file, const Text& qq);
