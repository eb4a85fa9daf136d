#include "run_ledger.h"

#include "rating/rating_pass.h"

ListReview RunLedger::review(const std::vector<PendingDeal>& rows)
{
    std::map<Text, const PendingDeal*> listed;
    for (const PendingDeal& row : rows)
        if (!row.dealId.empty())
            listed.emplace(row.dealId, &row);

    ListReview review;
    for (const Text& id : order_) {
        LedgerEntry& entry = entries_.at(id);
        const bool stillListed = listed.count(id) > 0;
        if (entry.outcome == RatingOutcome::Sent || entry.outcome == RatingOutcome::Unknown) {
            entry.outcome = stillListed ? RatingOutcome::Refused : RatingOutcome::Taken;
            if (stillListed)
                everRefused_.insert(id);
            (stillListed ? review.refused : review.taken).push_back(entry);
        } else if (!stillListed && entry.outcome != RatingOutcome::Taken) {
            // Refused or undelivered before, and gone now: taken after all.
            entry.outcome = RatingOutcome::Taken;
            review.taken.push_back(entry);
        }
    }

    bool anythingLeft = false;
    for (const auto& [id, row] : listed) {
        const bool unsafe = !isSafeNumber(id) || !isSafeNumber(row->counterpartUin);
        if (!unsafe && maySend(id)) {
            anythingLeft = true;
            break;
        }
    }
    if (!anythingLeft) {
        for (const PendingDeal& row : rows)
            if (!row.dealId.empty())
                review.leftUnrated.push_back(row);
    }
    return review;
}

bool RunLedger::maySend(const Text& dealId) const
{
    const auto it = entries_.find(dealId);
    return it == entries_.end() || it->second.sendCount < kMaxSends;
}

void RunLedger::recordSent(const PendingDeal& deal, const Text& ratingText, bool buyer)
{
    auto [it, inserted] = entries_.try_emplace(deal.dealId, LedgerEntry{});
    if (inserted)
        order_.push_back(deal.dealId);
    it->second.deal = deal;
    it->second.ratingText = ratingText;
    it->second.buyer = buyer;
    ++it->second.sendCount;
    it->second.outcome = RatingOutcome::Sent;
}

void RunLedger::recordNotDelivered(const Text& dealId)
{
    const auto it = entries_.find(dealId);
    if (it == entries_.end())
        return;
    it->second.outcome = RatingOutcome::NotDelivered;
    ++notDeliveredCount_;
}

std::vector<LedgerEntry> RunLedger::closeRun()
{
    std::vector<LedgerEntry> open;
    for (const Text& id : order_) {
        LedgerEntry& entry = entries_.at(id);
        if (entry.outcome == RatingOutcome::Sent) {
            entry.outcome = RatingOutcome::Unknown;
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
        totals.sent += entry.sendCount;
        if (entry.outcome == RatingOutcome::Taken)
            ++totals.taken;
        else if (everRefused_.count(id) > 0)
            ++totals.refused;
    }
    totals.notDelivered = notDeliveredCount_;
    return totals;
}
