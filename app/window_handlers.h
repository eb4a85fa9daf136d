#pragma once
// The handlers that belong to the window itself.

#include "platform/controls.h"
#include "rating/site_config.h"

// The visible browser goes to the account start page; the settings come in.
// (The themed look is the window's own business, set before this runs.)
Text accountStartAddress(const SiteConfig& sites);

// Tells the user what ticking or unticking "我是买家" means.
void onBuyerBoxClicked(const CheckBox& buyerBox, MessageBox& messages);

void onAboutRequested(MessageBox& messages);
