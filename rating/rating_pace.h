#pragma once
// How fast the run sends ratings. A marketplace that limits how many
// ratings an account may leave in a while refuses the ones beyond it and
// records nothing; a fresh list tells it (the deal is still listed), and
// some marketplaces' answers say so at once. The pace takes it that the
// marketplace counts the ratings it took in the last minute:
// - a refusal says the limit is at most the ratings taken in the minute
//   before it, unless none was taken before it, the marketplace took one
//   later with as many before it, or the deal was refused for itself before:
//   then the deal is refused for itself (and uses up a try). Once an answer
//   has said a rating came too fast, only such answers tell of the limit;
// - a rating taken with as many or more before it than the limit learned
//   says the limit is higher.
// Without a known limit ratings go out one a tick (a second), as fast as
// the run ever sends. With one, a rating goes out once fewer than the limit went out
// in the last minute and a margin, so a burst the marketplace still counts
// is waited out; now and then one more goes out, a probe, to find a limit
// that rose: a probe taken raises the limit and the next probe may follow at
// once (the limit grows by a quarter, so one learned long ago soon grows
// back), a probe refused makes the next one wait twice as long, up to a few
// minutes. Counts are in the run's ticks (a second each, shorter only where
// a test shares a faster clock with a marketplace).

#include <deque>
#include <optional>
#include <set>
#include <vector>

#include "text/text.h"

class RatingPace {
public:
    // The stretch over which the marketplace is taken to count ratings.
    static constexpr int kWindowTicks = 60;
    // Waited beyond it: the marketplace counts a rating from its arrival.
    static constexpr int kMarginTicks = 2;
    // A probe refused makes the next wait this many windows at most.
    static constexpr int kLongestProbeWaitWindows = 4;

    enum class Change {
        None,
        Slowed,    // a limit was found, or found lower
        Raised,    // the limit was found higher
        Unlimited, // the limit was found so high that one a second stays under it
    };

    // `learned`: the limit an earlier run found, in ratings a window; the
    // first probe may go out as soon as it is reached.
    explicit RatingPace(std::optional<int> learned = std::nullopt);

    // Ratings a window the marketplace is taken to take; none while the run
    // knows of no limit.
    std::optional<int> limit() const { return limit_; }

    // Ticks from `now` until the next rating may go out; 0: now.
    int ticksToNextRating(long long now) const;
    void sent(const Text& dealId, long long now);
    // The answer to the deal's latest rating: whether it said the rating
    // came too fast. Once one has said so (and no list belied it), an answer
    // that does not say so tells of a probe at once.
    Change answered(const Text& dealId, bool saidTooFast, long long now);

    // A fresh list's word on the ratings sent before it.
    struct ListWord {
        Change change = Change::None;
        // The refusals the limit accounts for: they use up none of a deal's
        // tries.
        std::set<Text> refusedByTheLimit;
    };
    ListWord judged(const std::vector<Text>& taken, const std::vector<Text>& refused, long long now);

private:
    enum class Verdict { Pending, Taken, Refused };
    struct Send {
        long long at = 0;
        Text dealId;
        Verdict verdict = Verdict::Pending;
        bool probe = false;      // it went out beyond the limit known
        bool byAnswer = false;   // its answer told the verdict, no list yet
        bool theLimits = false;  // Refused: the limit accounts for it
    };
    Send* latestSendOf(const Text& dealId);
    // Sends not refused in [at - ticks, at).
    int countBefore(long long at, int ticks) const;
    // Whether the limit accounts for the refusal.
    bool refused(Send& send, bool byAnswer, long long now);
    void taken(Send& send, long long now);
    bool refusedByTheLimit(const Send& send, int before) const;
    // A rating taken within a window after `send` with at least `before`
    // taken before it: a limit of `before` would have refused it.
    bool takenLaterWithAsMany(const Send& send, int before) const;
    Change changeFrom(std::optional<int> before) const;

    std::deque<Send> sends_; // in the order sent, the last few windows
    std::optional<int> limit_;
    long long probeAllowedAt_ = 0;
    int probeWaitWindows_ = 1;
    bool probePending_ = false;
    // A list showed a rating taken whose answer had said it came too fast:
    // the answers are not believed for the rest of the run.
    bool answersBelied_ = false;
    // An answer said a rating came too fast: the answers tell.
    bool answersTell_ = false;
    // Deals refused for themselves: their refusals say nothing of the limit.
    std::set<Text> refusedForThemselves_;
    // Deals whose refusals the limit was taken to account for.
    std::set<Text> refusedByTheLimitBefore_;
    // The latest lowering of the limit and the deal whose refusal made it:
    // undone when that deal turns out to be refused for itself.
    struct Lowering {
        Text dealId;
        std::optional<int> limitBefore;
    };
    std::optional<Lowering> lowering_;
};
