/*
 * Doubles or halves the wait: by default 1, 2, 4, 8, 16, 32, 60 going up and 30, 15, 7, 3, 1
 * coming down.
 */
#include "rating_pace.h"

#include <algorithm>

RatingPace::Change RatingPace::judged(std::size_t refused, std::size_t taken)
{
    // One refusal outweighs any number taken.
    if (refused > 0) {
        if (atSlowest())
            return Change::None;
        seconds_ = std::min(seconds_ * 2, slowest_);
        return Change::Slowed;
    }
    if (taken > 0 && seconds_ > kFastestSeconds) {
        seconds_ = std::max(seconds_ / 2, kFastestSeconds);
        return Change::Recovered;
    }
    return Change::None;
}
