#pragma once
// The program's command line. Option values arrive as UTF-8 and are turned
// into GBK here, at the boundary.

#include <optional>
#include <string>
#include <vector>

#include "marketplace/site_settings.h"
#include "text/text.h"

struct CommandLine {
    std::optional<std::string> inspectFile; // --inspect FILE (a path, as given)
    bool buyer = false;                     // --buyer
    Text qq;                                // --qq NUMBER
    Text ratingText;                        // --text TEXT
    SiteOverrides sites;                    // --account-base, --shop-base, --chat-base
    bool help = false;                      // --help
    bool version = false;                   // --version
    bool verbose = false;                   // --verbose: the engine's own notes too

    bool demo = false;                      // --demo: run against the built-in demo marketplace
    bool headless = false;                  // --headless: no window shown; runs the rating run and exits
    std::optional<Text> interval;           // --interval SECONDS (typed into the interval box)
    std::optional<double> timeoutSeconds;   // --timeout SECONDS (headless: stop after that long)
    std::optional<std::string> settingsFile; // --settings FILE instead of the usual sys.ini
    std::optional<std::string> dumpFile;     // --dump FILE instead of infomation.txt in the user's data folder
    std::optional<std::string> browserData;  // --browser-data DIR for the browser's cookies and cache
    std::optional<std::string> historyFile;  // --history FILE instead of history.csv in the user's data folder
    std::optional<std::string> textsFile;    // --texts FILE: rating texts taken in turn (UTF-8, one a line)
    std::optional<std::string> skipFile;     // --skip FILE: counterparts never rated (QQ numbers, one a line)
    std::optional<std::string> schedule;     // --schedule HH:MM: a daily headless run at that time
    bool unschedule = false;                 // --unschedule: no more daily runs
    bool scheduled = false;                  // --scheduled: this headless run was started by the schedule
    std::optional<std::string> account;      // --account NAME: that account's files
    std::optional<std::string> addAccount;   // --add-account NAME [--qq NUMBER]
    bool listAccounts = false;               // --accounts
    bool qqGiven = false;                   // --qq was on the command line
    bool textGiven = false;                 // --text was on the command line
};

struct CommandLineResult {
    CommandLine options;
    std::string error; // empty when the command line is usable
};

CommandLineResult parseCommandLine(const std::vector<std::string>& arguments);

std::string usageText();
// "bulkrate 1.2.0" and a line break.
std::string versionText();
// The one line a usage error prints: what is wrong, and where to look.
std::string usageErrorLine(const std::string& error);
