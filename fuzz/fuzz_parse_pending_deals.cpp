// Any page text: the reader returns one row per segment and never reads
// outside the page.

#include <cstdint>
#include <cstdlib>

#include "marketplace/pending_deals.h"
#include "text/text_services.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text page(reinterpret_cast<const char*>(data), size);
    const SiteConfig sites = demoSiteConfig();
    const auto rows = parsePendingDeals(page, sites);
    if (rows.size() != splitText(page, "<TD class=tdSide>").size())
        std::abort();
    for (const auto& row : rows) {
        if (row.dealId.size() > size || row.title.size() > size || row.counterpartUin.size() > size)
            std::abort();
        for (const char c : row.dealId)
            if (c == ' ' || c == '\r' || c == '\n' || c == '\t')
                std::abort();
    }
    return 0;
}
