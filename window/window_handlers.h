#pragma once
// The handlers that belong to the window itself.

#include <filesystem>

#include "platform/controls.h"

// Tells the user what ticking or unticking "我是买家" means.
void onBuyerBoxClicked(const CheckBox& buyerBox, MessageBox& messages);

// Where the program keeps what it keeps, for the about box.
struct ProgramFiles {
    std::filesystem::path settings;
    std::filesystem::path history; // empty: no history is kept
    std::filesystem::path pageDump;
    std::filesystem::path browserData;
};

// The version, what the program does, and where its files are.
void onAboutRequested(MessageBox& messages, const ProgramFiles& files);
