#pragma once
// Where the marketplace sites are: the settings file's own section, then the
// command line, which wins; unset bases keep the demo marketplace's address.

#include <optional>
#include <string>

#include "platform/profile_store.h"
#include "marketplace/site_config.h"

struct SiteOverrides {
    std::optional<Text> accountBase;
    std::optional<Text> shopBase;
    std::optional<Text> chatBase;
};

struct SiteConfigResult {
    SiteConfig sites;
    std::string error; // empty when every base is usable
};

// Section and keys of the site bases in the settings file.
Text siteSection();
inline constexpr const char* kAccountBaseKey = "accountBase";
inline constexpr const char* kShopBaseKey = "shopBase";
inline constexpr const char* kChatBaseKey = "chatBase";
// The words of the marketplace's answer to a rating that came too fast, in
// the same section: an answer that holds them tells the run's pace at once.
inline constexpr const char* kTooFastAnswerKey = "tooFastAnswer";

// The demo marketplace's words, where the settings file names none.
Text defaultTooFastAnswer();
Text storedTooFastAnswer(const ProfileStore& settings);

SiteConfigResult loadSiteConfig(const ProfileStore& settings, const SiteOverrides& overrides);

// The bases as the settings file holds them, unchecked; a key not set gives
// the demo marketplace's address, as a start without options would use.
SiteConfig storedSiteBases(const ProfileStore& settings);
