/*
 * Tracks what became of each deal's rating during a run and decides whether a deal may be sent
 * again. recordSent opens or reopens an entry, then recordAnswered or recordNotDelivered ends its
 * load. An answer alone proves nothing: review compares the answered entries with a later list,
 * where a deal still listed was refused and one gone was taken. maySend draws on the counters
 * these steps leave behind, and closeRun marks what no list has judged as unknown.
 */
#include "run_ledger.h"

#include <algorithm>

#include "rating/rating_pass.h"

namespace {

// The rows of a list that hold a deal, by deal number; the first of a deal
// listed twice.
std::map<Text, const PendingDeal*> listedDeals(const std::vector<PendingDeal>& rows)
{
    // The map points into rows instead of copying, so it must not outlive them.
    std::map<Text, const PendingDeal*> listed;
    for (const PendingDeal& row : rows)
        if (!row.dealId.empty())
            listed.emplace(row.dealId, &row);
    return listed;
}

} // namespace

// A deal's absence counts only when wholeList is true, since otherwise it may stand on a part of
// the list that was not read. Being listed is proof either way. An entry that cannot be judged yet
// stays as it is for the next review.
ListReview RunLedger::review(const std::vector<PendingDeal>& rows, bool wholeList, Instant listRequestedAt)
{
    const std::map<Text, const PendingDeal*> listed = listedDeals(rows);

    ListReview review;
    for (const Text& id : order_) {
        LedgerEntry& entry = entries_.at(id);
        if (entry.loading)
            continue; // judged when its load ends
        const bool stillListed = listed.count(id) > 0;
        if (entry.outcome == RatingOutcome::Sent) {
            // A list requested at second 10 may still show a deal whose answer came at second 12,
            // and judging by it would call a good rating refused.
            if (entry.answeredAt > listRequestedAt)
                continue; // the list was asked for before the answer came
            if (stillListed) {
                entry.outcome = RatingOutcome::Refused;
                // Outlives the outcome, which the next send sets back to Sent; totals needs it to
                // count the deal as refused meanwhile.
                everRefused_.insert(id);
                review.refused.push_back(entry);
            } else if (wholeList) {
                entry.outcome = RatingOutcome::Taken;
                review.taken.push_back(entry);
            }
        } else if (!stillListed && wholeList && entry.outcome == RatingOutcome::Refused) {
            // Refused before, and gone now: its rating was taken after all.
            entry.outcome = RatingOutcome::Taken;
            review.taken.push_back(entry);
        } else if (!stillListed && wholeList && entry.outcome == RatingOutcome::NotDelivered && !entry.goneElsewhere) {
            // This run's rating never arrived: someone else's did.
            entry.goneElsewhere = true;
            review.goneElsewhere.push_back(entry);
        }
    }

    return review;
}

void RunLedger::spareRefusal(const Text& dealId)
{
    // A spared send does not count towards kMaxSends. The bound keeps sparedSends from passing
    // sendCount, which would make the difference in maySend negative.
    const auto it = entries_.find(dealId);
    if (it != entries_.end() && it->second.outcome == RatingOutcome::Refused && it->second.sparedSends < it->second.sendCount)
        ++it->second.sparedSends;
}

std::vector<PendingDeal> RunLedger::dealsLeftUnrated(const std::vector<PendingDeal>& rows, Instant now) const
{
    const std::map<Text, const PendingDeal*> listed = listedDeals(rows);
    std::vector<PendingDeal> left;
    for (const auto& [id, row] : listed) {
        // One deal that may still be sent means the run is not stuck, so the answer is empty, just
        // as for a list without deals.
        if (isSendable(*row) && maySend(id, now))
            return {};
        left.push_back(*row);
    }
    return left;
}

std::optional<std::chrono::seconds> RunLedger::holdOffLeft(const Text& dealId, Instant now) const
{
    std::optional<Instant> stopped;
    if (const auto earlier = earlierUnknownSends_.find(dealId); earlier != earlierUnknownSends_.end())
        stopped = earlier->second;
    // The later of the two stops counts, whether it came from an earlier run or from this one.
    if (const auto it = entries_.find(dealId); it != entries_.end() && it->second.unknownSends > 0)
        stopped = std::max(stopped.value_or(Instant{}), it->second.lastUnknownAt);
    if (!stopped || now - *stopped >= unknownSendHoldOff)
        return std::nullopt;
    // The cast drops fractions, so with less than a second left this returns 0 seconds and the
    // hold-off still stands. Callers must test whether there is a value, not whether it is zero.
    return std::chrono::duration_cast<std::chrono::seconds>(*stopped + unknownSendHoldOff - now);
}

bool RunLedger::resendsUnknown(const Text& dealId) const
{
    const auto it = entries_.find(dealId);
    // An earlier run's unknown send matters here only until this run has sent the deal itself.
    return (it != entries_.end() && it->second.unknownSends > 0) ||
           (it == entries_.end() && earlierUnknownSends_.count(dealId) > 0);
}

// The hold-off comes first, then a deal new to this run is free to go. One that is loading,
// awaiting judgement or taken is not; otherwise the send limits decide.
bool RunLedger::maySend(const Text& dealId, Instant now) const
{
    if (holdOffLeft(dealId, now))
        return false;
    const auto it = entries_.find(dealId);
    if (it == entries_.end())
        return true;
    const LedgerEntry& entry = it->second;
    if (entry.loading || entry.outcome == RatingOutcome::Sent || entry.outcome == RatingOutcome::Taken)
        return false;
    // One more send after one of unknown outcome, whichever run made it.
    const bool earlierUnknown = earlierUnknownSends_.count(dealId) > 0;
    // This run's first send was already the one more after the earlier unknown. Further sends need
    // a known outcome, so a single unknown send in this run ends them.
    if (earlierUnknown && entry.sendCount >= 1)
        return entry.unknownSends == 0 && entry.sendCount - entry.sparedSends < kMaxSends;
    // If send 1 has an unknown outcome, sendsAtFirstUnknown is 1 and sendCount 1, so one more is
    // allowed; after it sendCount is 2 and the deal is closed, however that send ended.
    if (entry.unknownSends > 0 && entry.sendCount > entry.sendsAtFirstUnknown)
        return false;
    return entry.sendCount - entry.sparedSends < kMaxSends;
}

void RunLedger::holdEarlierUnknownSend(const Text& dealId, Instant stoppedAt)
{
    // A new entry starts at Instant{}, and max keeps the latest stop whatever order the calls come
    // in.
    Instant& latest = earlierUnknownSends_[dealId];
    latest = std::max(latest, stoppedAt);
}

void RunLedger::recordSent(const PendingDeal& deal, const Text& ratingText, bool buyer)
{
    auto [it, inserted] = entries_.try_emplace(deal.dealId, LedgerEntry{});
    // order_ takes each deal once, at its first send; review and closeRun look up its ids with
    // at(), so both containers must grow together.
    if (inserted)
        order_.push_back(deal.dealId);
    LedgerEntry& entry = it->second;
    entry.deal = deal;
    entry.ratingText = ratingText;
    entry.buyer = buyer;
    ++entry.sendCount;
    entry.outcome = RatingOutcome::Sent;
    // While this is set, review skips the entry, so an answeredAt left from an earlier send is
    // never compared.
    entry.loading = true;
    entry.timedOut = false;
}

void RunLedger::recordAnswered(const Text& dealId, Instant at)
{
    const auto it = entries_.find(dealId);
    if (it == entries_.end())
        return;
    // The outcome stays Sent: only a list requested no earlier than this answer can settle it.
    it->second.loading = false;
    it->second.answeredAt = at;
}

void RunLedger::recordNotDelivered(const Text& dealId, Undelivered how, Instant at)
{
    const bool timedOut = how == Undelivered::StoppedAtBound;
    const auto it = entries_.find(dealId);
    if (it == entries_.end())
        return;
    it->second.loading = false;
    it->second.timedOut = timedOut;
    if (timedOut) {
        // The post-increment is 0 only at the first unknown send, so sendsAtFirstUnknown is fixed
        // once and later ones move only lastUnknownAt.
        if (it->second.unknownSends++ == 0)
            it->second.sendsAtFirstUnknown = it->second.sendCount;
        it->second.lastUnknownAt = at;
    }
    it->second.outcome = RatingOutcome::NotDelivered;
    ++notDeliveredCount_;
}

std::vector<LedgerEntry> RunLedger::closeRun()
{
    std::vector<LedgerEntry> open;
    for (const Text& id : order_) {
        LedgerEntry& entry = entries_.at(id);
        if (entry.outcome == RatingOutcome::Sent) {
            // Set before the copy, so the returned entries already say Unknown; a second call
            // finds none.
            entry.outcome = RatingOutcome::Unknown;
            entry.loading = false;
            open.push_back(entry);
        }
    }
    return open;
}

const LedgerEntry* RunLedger::find(const Text& dealId) const
{
    const auto it = entries_.find(dealId);
    return it == entries_.end() ? nullptr : &it->second;
}

RunTotals RunLedger::totals() const
{
    RunTotals totals;
    for (const auto& [id, entry] : entries_) {
        // Sends are counted here, but deals below, each under one heading at most: a deal refused,
        // sent again and then taken adds 2 to sent, 1 to taken and nothing to refused.
        totals.sent += entry.sendCount;
        if (entry.outcome == RatingOutcome::Taken)
            ++totals.taken;
        else if (entry.outcome == RatingOutcome::Unknown)
            ++totals.unknown;
        else if (everRefused_.count(id) > 0)
            ++totals.refused;
    }
    totals.notDelivered = notDeliveredCount_;
    return totals;
}
