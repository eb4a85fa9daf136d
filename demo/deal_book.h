#pragma once
// The demo user's deals and the ratings he gave. A deal waits for his rating
// until a rating of it is recorded; the deals stay known afterwards, so a
// second rating can be told apart from a rating of an unknown deal.

#include <string_view>
#include <vector>

#include "demo/demo_types.h"

class DealBook {
public:
    DealBook(Text userUin, std::vector<DemoDeal> deals);

    const Text& userUin() const { return userUin_; }

    // New deals, all pending; the records go with the old ones.
    void replaceDeals(std::vector<DemoDeal> deals);

    // In the order the deals were given.
    std::vector<DemoDeal> pending(RatingRole role) const;
    const std::vector<DemoDeal>& deals() const { return deals_; }
    const std::vector<RatingRecord>& records() const { return records_; }

    // Any deal of the book, rated or not; nullptr when unknown.
    const DemoDeal* find(std::string_view dealId) const;
    bool isRated(std::string_view dealId) const;

    Text buyerUin(const DemoDeal& deal) const;
    Text sellerUin(const DemoDeal& deal) const;

    // Takes the deal off the pending list.
    void record(RatingRecord record);

private:
    Text userUin_;
    std::vector<DemoDeal> deals_;
    std::vector<RatingRecord> records_;
};
