#include "rating_pass.h"

#include <set>

#include "platform/encoding.h"
#include "rating/run_browsers.h"
#include "text/text_services.h"

Text browserForRow(int row)
{
    int browser = 4;
    if (row >= 1 && row <= 10)
        browser = 13 - row;
    else if (row == 11)
        browser = 9;
    return browserName(browser);
}

bool isSafeNumber(const Text& number)
{
    return !number.empty() && number.find_first_not_of("0123456789-") == Text::npos;
}

bool linksDisagree(const PendingDeal& deal)
{
    return !deal.chatUin.empty() && deal.chatUin != deal.counterpartUin;
}

bool isSendable(const PendingDeal& deal)
{
    return isSafeNumber(deal.dealId) && isSafeNumber(deal.counterpartUin) && !linksDisagree(deal);
}

PassPlan planPass(const std::vector<PendingDeal>& rows, const SiteConfig& sites, const RatingInputs& inputs)
{
    PassPlan plan;
    plan.rows.reserve(rows.size());
    std::set<Text> planned;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        PlannedRow row;
        row.row = static_cast<int>(i) + 1;
        row.deal = rows[i];
        const PendingDeal& deal = row.deal;
        if (deal.dealId.empty()) {
            row.kind = PlannedRow::Kind::NoDeal;
        } else {
            ++plan.dealRows;
            // The number is claimed before the row is judged, so after an Unsafe row a second one
            // with the same number is a Duplicate and is not sent in its place.
            if (!planned.insert(deal.dealId).second) {
                row.kind = PlannedRow::Kind::Duplicate;
            } else if (!isSendable(deal)) {
                // Tested before the user's list: a listed counterpart on an Unsafe row is not
                // counted in listedDeals.
                row.kind = PlannedRow::Kind::Unsafe;
            } else if (inputs.skippedCounterparts.count(deal.counterpartUin) > 0) {
                row.kind = PlannedRow::Kind::Listed;
                ++plan.listedDeals;
            } else {
                row.kind = PlannedRow::Kind::Send;
                ++plan.sendRows;
                row.url = buildRatingUrl(sites, deal.dealId, deal.counterpartUin, inputs);
                row.buyerUin = ratingRoles(inputs, deal.counterpartUin).buyerUin;
            }
        }
        plan.rows.push_back(std::move(row));
    }
    plan.distinctDeals = planned.size();
    return plan;
}

std::vector<PendingDeal> rowsNotListed(const PassPlan& plan)
{
    // A deal listed twice is planned once: its second row goes with the first.
    std::set<Text> listed;
    // The numbers are gathered first because the second row of a listed deal has the kind
    // Duplicate, and only its number ties it to the first.
    for (const PlannedRow& row : plan.rows)
        if (row.kind == PlannedRow::Kind::Listed)
            listed.insert(row.deal.dealId);
    std::vector<PendingDeal> rows;
    rows.reserve(plan.rows.size());
    for (const PlannedRow& row : plan.rows)
        if (row.deal.dealId.empty() || listed.count(row.deal.dealId) == 0)
            rows.push_back(row.deal);
    return rows;
}

std::optional<std::size_t> onlyListedDealsLeft(const PassPlan& plan)
{
    // Without the test for 0, a page with no deals would pass as 0 of 0. With 3 distinct deals, 3
    // listed give 3, while 2 listed and 1 Unsafe give nothing.
    if (plan.listedDeals == 0 || plan.listedDeals != plan.distinctDeals)
        return std::nullopt;
    return plan.listedDeals;
}
