#include "rating_pace.h"

#include <algorithm>

namespace {

// A rating goes out once the ones it would be counted with are this old.
constexpr int kPacingTicks = RatingPace::kWindowTicks + RatingPace::kMarginTicks;
// Sends older than this say nothing of the ratings to come.
constexpr long long kKeptTicks = 3LL * RatingPace::kWindowTicks;

} // namespace

RatingPace::RatingPace(std::optional<int> learned)
{
    if (learned && *learned >= 1 && *learned < kWindowTicks)
        limit_ = *learned;
}

int RatingPace::countBefore(long long at, int ticks) const
{
    return static_cast<int>(std::count_if(sends_.begin(), sends_.end(), [&](const Send& send) {
        return send.verdict != Verdict::Refused && send.at >= at - ticks && send.at < at;
    }));
}

int RatingPace::ticksToNextRating(long long now) const
{
    // Never two ratings in one tick.
    if (!sends_.empty() && sends_.back().at >= now)
        return 1;
    if (!limit_)
        return 0;
    std::vector<long long> counted;
    for (const Send& send : sends_)
        if (send.verdict != Verdict::Refused && send.at >= now - kPacingTicks && send.at < now)
            counted.push_back(send.at);
    const int count = static_cast<int>(counted.size());
    if (count < *limit_)
        return 0;
    // Until enough of them have left the window and its margin.
    long long wait = counted[static_cast<std::size_t>(count - *limit_)] + kPacingTicks + 1 - now;
    if (count == *limit_ && !probePending_)
        wait = std::min(wait, std::max(probeAllowedAt_ - now, 0LL));
    return static_cast<int>(std::clamp(wait, 0LL, static_cast<long long>(kPacingTicks) + 1));
}

void RatingPace::sent(const Text& dealId, long long now)
{
    while (!sends_.empty() && sends_.front().at < now - kKeptTicks) {
        // A probe whose word never came holds back no other.
        if (sends_.front().probe && sends_.front().verdict == Verdict::Pending)
            probePending_ = false;
        sends_.pop_front();
    }
    Send send;
    send.at = now;
    send.dealId = dealId;
    send.probe = limit_ && countBefore(now, kPacingTicks) >= *limit_;
    probePending_ = probePending_ || send.probe;
    sends_.push_back(std::move(send));
}

RatingPace::Send* RatingPace::latestSendOf(const Text& dealId)
{
    for (auto it = sends_.rbegin(); it != sends_.rend(); ++it)
        if (it->dealId == dealId)
            return &*it;
    return nullptr;
}

RatingPace::Change RatingPace::answered(const Text& dealId, bool saidTooFast, long long now)
{
    Send* send = latestSendOf(dealId);
    if (send == nullptr || send->verdict != Verdict::Pending || answersBelied_)
        return Change::None;
    const std::optional<int> before = limit_;
    if (saidTooFast) {
        answersTell_ = true;
        send->byAnswer = true;
        refused(*send, true, now);
    } else if (answersTell_ && send->probe) {
        send->byAnswer = true;
        taken(*send, now);
    }
    return changeFrom(before);
}

RatingPace::ListWord RatingPace::judged(const std::vector<Text>& taken, const std::vector<Text>& refused, long long now)
{
    const std::optional<int> before = limit_;
    ListWord word;
    for (const Text& dealId : taken) {
        Send* send = latestSendOf(dealId);
        if (send == nullptr || send->verdict == Verdict::Taken) {
            if (send != nullptr)
                send->byAnswer = false;
            continue;
        }
        if (send->verdict == Verdict::Refused) {
            // Refused on an earlier list and taken after all: it tells nothing
            // new. Said too fast and taken: the answers cannot be believed.
            if (!send->byAnswer)
                continue;
            answersBelied_ = true;
        }
        send->byAnswer = false;
        this->taken(*send, now);
    }
    std::vector<Send*> refusedSends;
    for (const Text& dealId : refused)
        if (Send* send = latestSendOf(dealId))
            refusedSends.push_back(send);
    std::sort(refusedSends.begin(), refusedSends.end(), [](const Send* a, const Send* b) { return a->at < b->at; });
    for (Send* send : refusedSends) {
        if (send->verdict == Verdict::Refused) {
            send->byAnswer = false;
            if (send->theLimits)
                word.refusedByTheLimit.insert(send->dealId);
            continue;
        }
        // A probe whose answer did not say it came too fast.
        const bool answerSaidTaken = send->byAnswer;
        send->byAnswer = false;
        if (this->refused(*send, false, now)) {
            word.refusedByTheLimit.insert(send->dealId);
            answersBelied_ = answersBelied_ || answerSaidTaken;
        }
    }
    word.change = changeFrom(before);
    return word;
}

bool RatingPace::refused(Send& send, bool byAnswer, long long now)
{
    send.verdict = Verdict::Refused;
    if (send.probe)
        probePending_ = false;
    const int before = countBefore(send.at, kWindowTicks);
    send.theLimits = byAnswer || refusedByTheLimit(send, before);
    if (!send.theLimits) {
        refusedForThemselves_.insert(send.dealId);
        // The limit this deal's refusal set was none.
        if (lowering_ && lowering_->dealId == send.dealId) {
            limit_ = lowering_->limitBefore;
            lowering_.reset();
        }
        return false;
    }
    refusedByTheLimitBefore_.insert(send.dealId);
    const int found = std::max(before, 1);
    if (!limit_ || found < *limit_) {
        lowering_ = Lowering{send.dealId, limit_};
        limit_ = found;
        probeAllowedAt_ = std::max(probeAllowedAt_, now + static_cast<long long>(probeWaitWindows_) * kWindowTicks);
    } else if (send.probe) {
        probeWaitWindows_ = std::min(probeWaitWindows_ * 2, kLongestProbeWaitWindows);
        probeAllowedAt_ = now + static_cast<long long>(probeWaitWindows_) * kWindowTicks;
    }
    return true;
}

bool RatingPace::refusedByTheLimit(const Send& send, int before) const
{
    // Answers that tell of the limit would have told of this one.
    if (answersTell_ && !answersBelied_)
        return false;
    // With nothing taken before it, no limit refused it; nor one that let a
    // rating through later with as many before it.
    if (before == 0 || takenLaterWithAsMany(send, before))
        return false;
    // A deal refused for itself before is refused for itself again; so is
    // one the limit was blamed for before, refused again within the limit.
    if (refusedForThemselves_.contains(send.dealId))
        return false;
    return !(refusedByTheLimitBefore_.contains(send.dealId) && !send.probe);
}

void RatingPace::taken(Send& send, long long now)
{
    send.verdict = Verdict::Taken;
    if (send.probe) {
        probePending_ = false;
        probeWaitWindows_ = 1;
        probeAllowedAt_ = now;
    }
    const int before = countBefore(send.at, kWindowTicks);
    if (limit_ && before >= *limit_) {
        // Up by a quarter: a limit learned long ago grows back in a few probes.
        limit_ = std::max(before + 1, *limit_ + *limit_ / 4);
        lowering_.reset();
    }
    // One a second stays under it.
    if (limit_ && *limit_ >= kWindowTicks)
        limit_.reset();
}

bool RatingPace::takenLaterWithAsMany(const Send& send, int before) const
{
    return std::any_of(sends_.begin(), sends_.end(), [&](const Send& later) {
        return later.verdict == Verdict::Taken && later.at > send.at && later.at < send.at + kWindowTicks &&
               countBefore(later.at, kWindowTicks) >= before;
    });
}

RatingPace::Change RatingPace::changeFrom(std::optional<int> before) const
{
    if (limit_ == before)
        return Change::None;
    if (!limit_)
        return Change::Unlimited;
    if (!before || *limit_ < *before)
        return Change::Slowed;
    return Change::Raised;
}
