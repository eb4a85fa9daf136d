#pragma once
// The seeded random-number generator: the same seed always gives the same
// draw, on every platform.

#include <cstdint>

// A whole number in min..max inclusive, drawn right after seeding with `seed`.
long long seededRandom(std::int64_t seed, long long min, long long max);
