#pragma once
// What a run did with each deal, told apart by the fresh list pages: a deal
// that was sent and no longer appears was taken; one still listed after it
// was delivered was refused. A deal is sent at most twice in a run, and a
// list that holds nothing else the run may still send ends the run.

#include <map>
#include <set>
#include <vector>

#include "rating/pending_deals.h"
#include "text/text.h"

enum class RatingOutcome {
    Sent,         // handed to the marketplace, answer not known yet
    Taken,        // gone from the next fresh list
    Refused,      // still listed on the next fresh list after delivery
    NotDelivered, // the request failed (network, HTTP error status)
    Unknown,      // the run ended before the list told
};

struct LedgerEntry {
    PendingDeal deal;
    Text ratingText; // as last sent
    bool buyer = false; // the user rated as the buyer
    int sendCount = 0;
    RatingOutcome outcome = RatingOutcome::Sent;
};

struct RunTotals {
    int sent = 0;         // submissions made
    int taken = 0;        // deals
    int refused = 0;      // deals refused at least once and never taken
    int notDelivered = 0; // submissions that failed
};

// What a fresh list page says of the earlier submissions.
struct ListReview {
    std::vector<LedgerEntry> taken;   // outcome settled as taken
    std::vector<LedgerEntry> refused; // listed again after delivery
    // Every deal of the list is one this run will not send: sent twice
    // already, or unsafe to send. Empty when anything is left to send.
    std::vector<PendingDeal> leftUnrated;
};

class RunLedger {
public:
    static constexpr int kMaxSends = 2;

    void clear() { *this = RunLedger{}; }

    // Settles the outcome of every submission the list can tell about.
    ListReview review(const std::vector<PendingDeal>& rows);

    bool maySend(const Text& dealId) const;
    void recordSent(const PendingDeal& deal, const Text& ratingText, bool buyer);
    void recordNotDelivered(const Text& dealId);
    // Deals still waiting for the list's word become unknown.
    std::vector<LedgerEntry> closeRun();

    const LedgerEntry* find(const Text& dealId) const;
    RunTotals totals() const;

private:
    std::map<Text, LedgerEntry> entries_;
    std::vector<Text> order_;         // deal numbers in the order first sent
    int notDeliveredCount_ = 0;
    std::set<Text> everRefused_; // refused at least once
};
