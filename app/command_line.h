#pragma once
// The program's command line. Option values arrive as UTF-8 and are turned
// into GBK here, at the boundary.

#include <optional>
#include <string>
#include <vector>

#include "app/site_settings.h"
#include "text/text.h"

struct CommandLine {
    std::optional<std::string> inspectFile; // --inspect FILE (a path, as given)
    bool buyer = false;                     // --buyer
    Text qq;                                // --qq NUMBER
    Text ratingText;                        // --text TEXT
    SiteOverrides sites;                    // --account-base, --shop-base, --chat-base
    bool help = false;                      // --help
};

struct CommandLineResult {
    CommandLine options;
    std::string error; // empty when the command line is usable
};

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();
