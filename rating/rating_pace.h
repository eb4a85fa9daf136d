#pragma once
// How fast the run sends ratings. A marketplace that limits how many
// ratings an account may leave in a while answers the ones beyond it like
// any other and records nothing; the only word of it is a fresh list that
// still shows deals rated before. Each such list doubles the wait between
// two ratings, up to a minute; a list on which everything judged was taken
// halves it again, down to a second.

#include <cstddef>

class RatingPace {
public:
    static constexpr int kFastestSeconds = 1;
    static constexpr int kSlowestSeconds = 60;

    explicit RatingPace(int slowestSeconds = kSlowestSeconds) : slowest_(slowestSeconds) {}

    enum class Change { None, Slowed, Recovered };

    // Seconds from one rating to the next.
    int secondsPerRating() const { return seconds_; }
    bool atSlowest() const { return seconds_ >= slowest_; }

    // A fresh list's word on the ratings it could judge: `refused` of them
    // still listed after delivery, `taken` gone.
    Change judged(std::size_t refused, std::size_t taken);

    // A refusal uses up one of a deal's tries only when its rating went out
    // at the slowest pace: while the run is still slowing, the refusal may
    // be the marketplace's limit and not the deal.
    bool refusalUsesATry() const { return atSlowest(); }

    void reset() { seconds_ = kFastestSeconds; }

private:
    int slowest_;
    int seconds_ = kFastestSeconds;
};
