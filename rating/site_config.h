#pragma once
// The three marketplace sites. Each base is a scheme and a host (with an
// optional port) and no trailing "/": they are joined into page markers and
// request addresses as they stand.

#include <optional>
#include <string>

#include "text/text.h"

struct SiteConfig {
    Text accountBase;
    Text shopBase;
    Text chatBase;
};

// The demo marketplace's addresses.
// Not a port starting with "17": the chat link's right marker ":17" would
// then be found inside the base itself.
inline constexpr int kDemoMarketplacePort = 18080;
SiteConfig demoSiteConfig(int port = kDemoMarketplacePort);

// Why `base` cannot serve as a site base, or nothing when it can.
std::optional<std::string> siteBaseProblem(const Text& base);
