#pragma once
// The settings the window's boxes show, as the settings file holds them:
// their section and keys, read and written without a window (a headless run
// takes them as the window would have shown them).

#include <filesystem>

#include "text/text.h"

Text storedSettingsSection();
Text ratingTextKey();
Text intervalKey();
Text qqKey();

// The values the boxes are filled with at start-up (the interval as
// stored, "" when there is none).
struct StoredSettings {
    Text ratingText;
    Text interval;
    Text qq;
};
StoredSettings readStoredSettings(const std::filesystem::path& file);
// Stores the QQ number as leaving its box stores it; an empty one is not
// stored.
void storeQqNumber(const std::filesystem::path& file, const Text& qq);
