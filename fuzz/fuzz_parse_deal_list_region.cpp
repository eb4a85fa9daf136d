// Any page text: the list-region reader stays inside the page.

#include <cstdint>
#include <cstdlib>

#include "marketplace/pending_deals.h"

// Runs parseDealListRegion over arbitrary bytes with the demo site's configuration and aborts if
// the page count, the number of rows or a row's title, dealId or counterpartUin exceeds the
// input's size.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Text page(reinterpret_cast<const char*>(data), size);
    const DealListRegion region = parseDealListRegion(page, demoSiteConfig());
    if (region.pageCount.size() > size || region.rows.size() > size)
        std::abort();
    for (const auto& row : region.rows)
        if (row.title.size() > size || row.dealId.size() > size || row.counterpartUin.size() > size)
            std::abort();
    return 0;
}
