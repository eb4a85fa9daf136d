// bulkrate: leaves positive ratings in bulk on the marketplace.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/inspect_command.h"
#include "app/settings_handlers.h"
#include "app/site_settings.h"
#include "platform/file_io.h"
#include "platform/profile_store.h"
#include "text/text_array.h"

namespace {

// Shared by a bad command line, a site configuration error and an unreadable page; a RuntimeError
// gets its own status.
constexpr int kExitUsage = 2;
constexpr int kExitRuntimeError = 70;

int runInspect(const CommandLine& options)
{
    // Sites are settled before the page is read, so a configuration error is reported even when
    // the page is unreadable too.
    const SiteConfigResult sites = loadSiteConfig(ProfileStore(defaultSettingsFilePath()), options.sites);
    if (!sites.error.empty()) {
        std::cerr << "bulkrate: " << sites.error << "\n";
        return kExitUsage;
    }
    const auto page = readFileBytes(*options.inspectFile);
    if (!page) {
        std::cerr << "bulkrate: cannot read the list page \"" << *options.inspectFile << "\"\n";
        return kExitUsage;
    }
    const RatingInputs inputs{options.ratingText, options.qq, options.buyer};
    // The report is complete before printing starts, so an exception during the pass leaves
    // standard output empty.
    std::cout << inspectRatingPage(*page, sites.sites, inputs) << std::flush;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLineResult parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // Errors are tested before help: "--help --foo" prints the error and usage on standard error
    // with status 2, while "--help" alone prints usage on standard output with status 0.
    if (!parsed.error.empty()) {
        std::cerr << "bulkrate: " << parsed.error << "\n\n" << usageText();
        return kExitUsage;
    }
    if (parsed.options.help) {
        std::cout << usageText();
        return 0;
    }
    try {
        return runInspect(parsed.options);
    } catch (const RuntimeError& error) {
        std::cerr << "bulkrate: " << error.what() << "\n";
        return kExitRuntimeError;
    }
}
