#pragma once
// A demo marketplace set up from the environment, for scripts that run the
// program against it from outside (the benchmarks): BULKRATE_DEMO_DEALS=N
// seeds N sold deals instead of the usual ones, BULKRATE_DEMO_FAULT=QUERY
// asks for faults in the words of the /demo/fault control request (for
// example "perMinute=10&pageSize=50"). Unset, nothing changes.

#include <optional>
#include <string>
#include <vector>

#include "demo/demo_types.h"

struct DemoSetUp {
    std::optional<std::vector<DemoDeal>> deals;
    DemoFaults faults;
    std::string problem; // empty when the environment is usable
};

// The set-up the two values ask for; either may be null (unset).
DemoSetUp demoSetUpFrom(const char* dealCount, const char* faultQuery);
