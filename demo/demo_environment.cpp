/*
 * Reads two environment values into a set-up: a number of sold deals to seed and a query of
 * faults. Each value is checked on its own, and the first problem ends the work. The caller has to
 * look at problem first, because deals may already be filled in when the fault query fails.
 */
#include "demo_environment.h"

#include <charconv>
#include <string_view>

#include "demo/demo_control.h"
#include "demo/form_fields.h"
#include "demo/seed_deals.h"

namespace {

constexpr int kMostSeededDeals = 1000;

} // namespace

DemoSetUp demoSetUpFrom(const char* dealCount, const char* faultQuery)
{
    DemoSetUp setUp;
    if (dealCount != nullptr && *dealCount != '\0') {
        const std::string_view text(dealCount);
        int count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        // from_chars skips no blanks and takes no plus sign; "12x" stops before the end and is
        // turned down, as is a number too big for int.
        if (error != std::errc{} || end != text.data() + text.size() || count < 0 || count > kMostSeededDeals) {
            setUp.problem = "BULKRATE_DEMO_DEALS needs a whole number of deals from 0 to 1000";
            return setUp;
        }
        setUp.deals = demoSoldDeals(count);
    }
    if (faultQuery != nullptr && *faultQuery != '\0') {
        const auto query = parseFormFields(faultQuery);
        const FaultChange change = query ? changeFaults(DemoFaults{}, *query) : FaultChange{{}, "bad query encoding"};
        if (!change.problem.empty()) {
            setUp.problem = "BULKRATE_DEMO_FAULT: " + change.problem;
            return setUp;
        }
        setUp.faults = change.faults;
    }
    return setUp;
}
