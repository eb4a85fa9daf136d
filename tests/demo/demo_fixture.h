#pragma once
// A demo marketplace of its own for each test, on a free port, with the seed
// deals and a visitor already signed in.

#include <gtest/gtest.h>

#include "demo/demo_marketplace.h"
#include "demo/seed_deals.h"
#include "demo_client.h"
#include "marketplace/rating_request.h"
#include "test_support.h"

class DemoFixture : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(market.start().has_value());
        market.allowTestControl(true);
        sites = market.sites();
        ASSERT_EQ(visitor.get(sites.accountBase + "/").status, 200);
        ASSERT_FALSE(visitor.sessionCookie().isEmpty());
    }

    // Any date-time value: the list address only draws its random number from it.
    Text listUrl(bool iAmBuyer) const { return buildRatingListUrl(sites, iAmBuyer, 40617.5); }

    std::size_t pendingCount() const
    {
        return market.pendingDeals(RatingRole::Buyer).size() + market.pendingDeals(RatingRole::Seller).size();
    }

    DemoMarketplace market;
    SiteConfig sites;
    DemoClient visitor;
};

// The seed deal with this number.
inline DemoDeal seedDeal(const Text& dealId)
{
    for (const DemoDeal& deal : demoSeedDeals()) {
        if (deal.dealId == dealId)
            return deal;
    }
    ADD_FAILURE() << "no seed deal " << dealId;
    return {};
}
