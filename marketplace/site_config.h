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

// Why a text cannot serve as a site base.
enum class SiteBaseFault {
    Empty,
    NoScheme,
    NoHost,
    EndsWithSlash,
    NotHostOnly,  // a path, query, fragment or blank after the host
    HoldsUserInfo, // user:password@ would go with every request
    BadPort,
    NotWebScheme,  // anything but http and https
};

std::optional<SiteBaseFault> siteBaseFault(const Text& base);
// The same in the window's words (GBK).
Text siteBaseFaultText(SiteBaseFault fault);

// The account's start page, where the visible browser and a headless run
// begin (and a user logs in).
Text accountStartAddress(const SiteConfig& sites);
