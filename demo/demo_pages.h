#pragma once
// The demo marketplace's pages, in GBK and in the markup of the sites of the
// tool's time. The rating-list page is written so that, once a browser has
// loaded it and written it out again in the legacy style (upper-case tags,
// simple attribute values bare, CR LF before block elements), it holds the
// markers the list readers cut it at.

#include <vector>

#include "demo/demo_types.h"
#include "marketplace/site_config.h"

inline constexpr int kDealsPerListPage = 10;

// The account start page of a signed-in visitor, with links to both lists.
Text welcomePage(const SiteConfig& sites, const Text& userUin);

// What a visitor who is not signed in gets instead of his pages: no list
// rows and no "total" element.
Text loginPage(const SiteConfig& sites);
// A sign-in form as some sites answer an expired session in place: neither
// its title nor its address names a login, its password field does.
Text signInFormPage(const SiteConfig& sites);

// Page `pageIndex` (from 0) of the deals that wait for the user's rating in
// `role`; `pending` holds all of them, in list order.
Text ratingListPage(const SiteConfig& sites, const Text& userUin, RatingRole role, int pageIndex, int dealsPerPage,
                    const std::vector<DemoDeal>& pending);

// One deal's own rating page, with the form of a rating by hand.
Text dealRatingPage(const SiteConfig& sites, const DemoDeal& deal);

Text ratingAcceptedPage(const SiteConfig& sites, const RatingRecord& record);
Text ratingRefusedPage(const SiteConfig& sites, const Text& problem);

// A page with a title and one line of text (GBK, escaped here).
Text messagePage(std::string_view titleUtf8, const Text& message);

Text itemPage(const SiteConfig& sites, const Text& itemId, const DemoDeal* deal);
Text userInfoPage(const Text& uin, const Text& nick);

// The chat site's small status image, a 1x1 GIF.
Text statusImageGif();
