#pragma once
// The manual page tools: the single steps of rating one deal by hand on the
// pages the visible browser shows. Each works on whatever page is shown at
// the moment of the click, and does nothing on a page without its element.

#include <optional>

#include "platform/controls.h"
#include "rating/hand_rating.h"
#include "marketplace/site_config.h"

// The list of deals the seller has to rate ("type=1"), whatever the buyer
// box says, and without the run's random suffix.
Text sellerRatingListAddress(const SiteConfig& sites);
void onOpenRatingListClicked(Browser& visible, const SiteConfig& sites);

// "好评" into the rating form's text field "ratecontent".
void onFillRatingClicked(const Browser& visible);
// Ticks the first of the form's "level" radio buttons, the positive one.
void onTickPositiveClicked(const Browser& visible);
// Clicks the form's submit button "rateSubmit". The form as it was sent,
// for the history: its deal number (the hidden "sDealID", else the page
// address's) and its "ratecontent"; nothing when there was no button to
// click.
std::optional<SubmittedRatingForm> onSubmitRatingClicked(const Browser& visible);
// The page's HTML as the list readers see it (the legacy-style writer's):
// the step of the hand-made rating that looks at the page. Nothing when the
// browser shows no page or the page gave no HTML within the read's bound.
std::optional<Text> onReadPageHtmlClicked(const Browser& visible);
