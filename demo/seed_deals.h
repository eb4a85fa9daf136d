#pragma once
// The deals the demo marketplace starts with: a seller with a page and a bit
// of deals to rate and a few purchases of his own.

#include <vector>

#include "demo/demo_types.h"

// The demo user's account (QQ) number.
inline constexpr char kDemoUserUin[] = "10001";

// Twelve deals in which the demo user sold (more than one list page), then
// five in which he bought; three of the first and two of the others have the
// newer deal numbers with "-".
std::vector<DemoDeal> demoSeedDeals();

// `count` deals in which the demo user sold, numbered from 2012010100000001
// on, with counterparts of their own: a long list for runs that measure.
std::vector<DemoDeal> demoSoldDeals(int count);
