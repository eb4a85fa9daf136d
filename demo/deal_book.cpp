/*
 * Holds one user's deals beside the ratings recorded for them, linked by dealId alone. Recording a
 * rating leaves the deal itself as it is: pending() passes over it once isRated() finds a record
 * with its id, while find() still returns it. Replacing the deals empties the records too, so an
 * old rating cannot mark a new deal with the same id.
 */
#include "deal_book.h"

#include <algorithm>

DealBook::DealBook(Text userUin, std::vector<DemoDeal> deals) : userUin_(std::move(userUin)), deals_(std::move(deals))
{
}

void DealBook::replaceDeals(std::vector<DemoDeal> deals)
{
    deals_ = std::move(deals);
    records_.clear();
}

std::vector<DemoDeal> DealBook::pending(RatingRole role) const
{
    std::vector<DemoDeal> result;
    for (const DemoDeal& deal : deals_) {
        if (deal.userRole == role && !isRated(deal.dealId))
            result.push_back(deal);
    }
    return result;
}

const DemoDeal* DealBook::find(std::string_view dealId) const
{
    // The returned pointer aims into deals_, so replaceDeals() makes it invalid.
    const auto it = std::find_if(deals_.begin(), deals_.end(), [&](const DemoDeal& d) { return d.dealId == dealId; });
    return it == deals_.end() ? nullptr : &*it;
}

bool DealBook::isRated(std::string_view dealId) const
{
    return std::any_of(records_.begin(), records_.end(), [&](const RatingRecord& r) { return r.dealId == dealId; });
}

Text DealBook::buyerUin(const DemoDeal& deal) const
{
    return deal.userRole == RatingRole::Buyer ? userUin_ : deal.counterpartUin;
}

Text DealBook::sellerUin(const DemoDeal& deal) const
{
    return deal.userRole == RatingRole::Seller ? userUin_ : deal.counterpartUin;
}

void DealBook::record(RatingRecord record)
{
    records_.push_back(std::move(record));
}
