#pragma once
// What a run did with each deal, told apart by the fresh list pages, and
// only on evidence: a request still loading is judged when its load ends,
// never by a list; a delivered deal still listed on a list requested after
// its answer was refused; one gone from a list that holds every pending deal
// (a list of one page) was taken, and gone from one page of several, it
// waits. A deal has two tries in a run (a refusal the marketplace's limit
// accounts for uses none), and a list that holds nothing else the run may
// still send ends the run. A send stopped at its bound may still arrive:
// the deal waits out a hold-off before its one more send.

#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "platform/clock.h"
#include "marketplace/pending_deals.h"
#include "text/text.h"

enum class RatingOutcome {
    Sent,         // handed to the marketplace, the list's word not known yet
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
    // Sends whose refusal did not use up a try: the marketplace's limit
    // accounted for it.
    int sparedSends = 0;
    RatingOutcome outcome = RatingOutcome::Sent;
    bool loading = false;  // the latest request has not answered yet
    bool timedOut = false; // NotDelivered: the request did not answer in time
    // Sends stopped at their bound: they may still reach the marketplace,
    // so their outcome is unknown. The first such stop, when the deal had
    // been sent this many times, and the latest one.
    int unknownSends = 0;
    int sendsAtFirstUnknown = 0;
    Instant lastUnknownAt{};
    bool goneElsewhere = false; // NotDelivered, and then gone from a whole list
    Instant answeredAt{};  // when the latest request answered
};

struct RunTotals {
    int sent = 0;         // submissions made
    int taken = 0;        // deals
    int refused = 0;      // deals refused at least once and never taken
    int notDelivered = 0; // submissions that failed
    int unknown = 0;      // deals whose outcome the run ended without learning
};

// What a fresh list page says of the earlier submissions.
struct ListReview {
    std::vector<LedgerEntry> taken;   // outcome settled as taken
    std::vector<LedgerEntry> refused; // listed again after delivery
    // Gone from a whole list although this run's rating of it never
    // arrived: rated elsewhere (by hand, or by another instance on the same
    // account). Not taken by this run; each told once.
    std::vector<LedgerEntry> goneElsewhere;
};

class RunLedger {
public:
    static constexpr int kMaxSends = 2;
    // A deal whose send was stopped at its bound is not sent again for this
    // long, then once more at most.
    static constexpr std::chrono::seconds kUnknownSendHoldOff{600};
    std::chrono::seconds unknownSendHoldOff = kUnknownSendHoldOff;

    // Forgets the last run; the hold-off stays.
    void clear()
    {
        const std::chrono::seconds holdOff = unknownSendHoldOff;
        *this = RunLedger{};
        unknownSendHoldOff = holdOff;
    }
    // A send of an earlier run, stopped at its bound at `stoppedAt`: the
    // deal is held off as this run's own would be, and has one send left.
    void holdEarlierUnknownSend(const Text& dealId, Instant stoppedAt);

    // Settles the outcome of every submission the list can tell about.
    // `wholeList`: the list holds every pending deal of the role; it was
    // requested at `listRequestedAt`.
    ListReview review(const std::vector<PendingDeal>& rows, bool wholeList, Instant listRequestedAt);
    // The refusal the latest list told of uses up none of the deal's tries.
    void spareRefusal(const Text& dealId);
    // When every deal of the list is one this run will not send (sent twice
    // already, or unsafe to send): those deals, each once. Empty when
    // anything is left to send.
    std::vector<PendingDeal> dealsLeftUnrated(const std::vector<PendingDeal>& rows, Instant now) const;

    bool maySend(const Text& dealId, Instant now) const;
    // Why not: a send of unknown outcome holds the deal off this much
    // longer; nothing when the deal is not held so.
    std::optional<std::chrono::seconds> holdOffLeft(const Text& dealId, Instant now) const;
    // The deal's send about to go is the one more after a send of unknown
    // outcome.
    bool resendsUnknown(const Text& dealId) const;
    void recordSent(const PendingDeal& deal, const Text& ratingText, bool buyer);
    void recordAnswered(const Text& dealId, Instant at);
    enum class Undelivered {
        Failed,         // the request failed: nothing reached the marketplace
        StoppedAtBound, // stopped unanswered: it may still reach it
    };
    void recordNotDelivered(const Text& dealId, Undelivered how, Instant at);
    // Deals still waiting for the list's word become unknown.
    std::vector<LedgerEntry> closeRun();

    const LedgerEntry* find(const Text& dealId) const;
    // Deals sent at least once.
    std::size_t dealsSent() const { return entries_.size(); }
    RunTotals totals() const;

private:
    std::map<Text, LedgerEntry> entries_;
    std::vector<Text> order_;         // deal numbers in the order first sent
    int notDeliveredCount_ = 0;
    std::set<Text> everRefused_; // refused at least once
    std::map<Text, Instant> earlierUnknownSends_; // stopped at their bound in an earlier run
};
