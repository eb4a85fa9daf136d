/*
 * Draws one number from the first output of a freshly seeded engine.
 */
#include "random.h"

#include <random>

long long seededRandom(std::int64_t seed, long long min, long long max)
{
    if (max <= min)
        return min;
    std::mt19937_64 engine(static_cast<std::uint64_t>(seed));
    const auto span = static_cast<std::uint64_t>(max - min) + 1;
    // A plain remainder, because uniform_int_distribution may differ between libraries; 1..6 has
    // span 6, giving 1 plus 0..5.
    return min + static_cast<long long>(engine() % span);
}
