/*
 * Checks the rating link, which submits a whole rating in one GET request. buildRatingUrl() makes
 * a correct link; the tests send it as it is, or first damage one part with withValue() or
 * replaceText(), and look at the answer, the records and the pending deals. An accepted rating
 * adds one record and removes its deal from the list, while a refused one changes neither.
 */
#include <functional>
#include <gtest/gtest.h>

#include "demo_fixture.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

using demo_rating_request = DemoFixture;

// A seller deal with a newer deal number, and one with an older number.
const Text kNewDeal = "88001234-20110316-0000004321";
// The buyer belongs to the deal above: the marketplace compares the two, so they have to be
// changed together.
const Text kNewDealBuyer = "52013";
const Text kOldDeal = "2011031500012345";
const Text kOldDealBuyer = "23456";

// The user sells in both deals above, hence `false`. The text is a parameter so that one case can
// leave it empty.
RatingInputs asSeller(const Text& text = G("好评"))
{
    return {text, kDemoUserUin, false};
}

// `url` with the value of `key` replaced by `encodedValue`.
Text withValue(const Text& url, const std::string& key, const Text& encodedValue)
{
    // The separator is part of the search, so a key is not found inside a longer one. The first
    // key of a link follows "?" and not "&", which the second search covers.
    const std::size_t at = url.find("&" + key + "=") != Text::npos ? url.find("&" + key + "=") : url.find("?" + key + "=");
    EXPECT_NE(at, Text::npos) << key;
    // Skips the separator, the key and the "=": for level0 that is 6 + 2 = 8 characters.
    const std::size_t start = at + key.size() + 2;
    // The last value has no "&" after it; find() then gives npos, and min() brings that down to
    // the end of the link.
    const std::size_t end = std::min(url.find('&', start), url.size());
    return url.substr(0, start) + encodedValue + url.substr(end);
}

} // namespace

TEST_F(demo_rating_request, records_a_correct_rating_with_its_decoded_text_and_takes_the_deal_off_the_list)
{
    struct Case {
        Text dealId;
        Text counterpart;
        bool iAmBuyer;
        std::string textUtf8;
        Text buyer, seller;
    };
    // The first text holds "&", "+", "=", "%" and a space, all of which have a meaning in a query
    // and must come back unchanged. The two rows cover both roles and both styles of deal number.
    const Case cases[] = {
        {kOldDeal, kOldDealBuyer, false, "好评！谢谢 A&B+C=100% 合作愉快", kOldDealBuyer, kDemoUserUin},
        {"77005678-20110309-0000001200", "12321", true, "宝贝很好，发货快", kDemoUserUin, "12321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dealId);
        const RatingRole role = c.iAmBuyer ? RatingRole::Buyer : RatingRole::Seller;
        // Counted anew for each row, since the marketplace keeps the records and the shortened
        // lists of the row before.
        const std::size_t before = market.pendingDeals(role).size();
        const std::size_t recordsBefore = market.records().size();
        const Text url = buildRatingUrl(sites, c.dealId, c.counterpart, {G(c.textUtf8), kDemoUserUin, c.iAmBuyer});
        const HttpReply reply = visitor.get(url);
        ASSERT_EQ(reply.status, 200) << reply.utf8();
        EXPECT_EQ(reply.contentType, "text/html; charset=gbk");
        EXPECT_NE(reply.utf8().find("评价成功"), std::string::npos);

        ASSERT_EQ(market.records().size(), recordsBefore + 1);
        const RatingRecord& r = market.records().back();
        EXPECT_EQ(r.dealId, c.dealId);
        EXPECT_EQ(r.role, role);
        EXPECT_EQ(r.buyerUin, c.buyer);
        EXPECT_EQ(r.sellerUin, c.seller);
        // The link is always built with level 3, so no row states a level.
        EXPECT_EQ(r.level, 3);
        EXPECT_EQ(r.textGbk, G(c.textUtf8));
        EXPECT_EQ(r.textUtf8, c.textUtf8);
        EXPECT_EQ(r.channel, RatingChannel::RatingLink);
        EXPECT_TRUE(r.at.isValid());

        const auto pending = market.pendingDeals(role);
        EXPECT_EQ(pending.size(), before - 1);
        for (const DemoDeal& deal : pending)
            EXPECT_NE(deal.dealId, c.dealId);
        const Text page = visitor.get(listUrl(c.iAmBuyer)).text();
        // Looks for the link to the deal's own page, which spells the key sDealID.
        EXPECT_EQ(page.find(concatText("sDealID=", c.dealId)), Text::npos);
    }
}

TEST_F(demo_rating_request, refuses_every_request_that_does_not_match_its_deal_and_records_nothing)
{
    // Both links are correct as built, so each changed copy below is wrong in one respect. Two are
    // needed because the nIsNewDeal flag must fit the style of the deal number: 1 for the new one,
    // 0 for the old.
    const Text good = buildRatingUrl(sites, kNewDeal, kNewDealBuyer, asSeller());
    const Text goodOld = buildRatingUrl(sites, kOldDeal, kOldDealBuyer, asSeller());
    struct Case {
        const char* what;
        Text url;
        const char* reason; // in the error page
    };
    // Each reason must appear in the page, so a link refused for something else fails the test.
    // The keys must be complete, in order and in the right case. The UTF-8 row works because 好 is
    // the three bytes E5 A5 BD: the first two form a GBK character and BD is left without its
    // second byte.
    const Case cases[] = {
        {"an unknown deal", buildRatingUrl(sites, "2011010100000001", kNewDealBuyer, asSeller()), "没有这笔交易"},
        {"no deal number", buildRatingUrl(sites, "", kNewDealBuyer, asSeller()), "缺少交易单号"},
        {"another child deal", withValue(good, "sChildDealId0", kOldDeal), "sChildDealId0"},
        {"the other role", buildRatingUrl(sites, kNewDeal, kNewDealBuyer, {G("好评"), kDemoUserUin, true}), "评价身份不符"},
        {"a role that does not exist", withValue(good, "nOperaterRole", "2"), "评价身份无效"},
        {"another buyer", withValue(good, "nBuyerUin", "52014"), "买家号码不符"},
        {"another own number", buildRatingUrl(sites, kNewDeal, kNewDealBuyer, {G("好评"), "10002", false}), "卖家号码不符"},
        {"an own number typed with a space", buildRatingUrl(sites, kNewDeal, kNewDealBuyer, {G("好评"), " 10001", false}),
         "卖家号码不符"},
        {"a neutral level", withValue(good, "level0", "2"), "level0"},
        {"not checked", withValue(good, "bChecked0", "0"), "bChecked0"},
        {"two ratings counted", withValue(good, "evalNums", "2"), "evalNums"},
        {"a detailed score", withValue(good, "sDsr1", "5"), "sDsr1"},
        {"a reason", withValue(good, "sEvalReason0", "x"), "sEvalReason0"},
        {"an old-deal flag on a new deal", withValue(good, "nIsNewDeal", "0"), "nIsNewDeal"},
        {"a new-deal flag on an old deal", withValue(goodOld, "nIsNewDeal", "1"), "nIsNewDeal"},
        {"an empty rating text", buildRatingUrl(sites, kNewDeal, kNewDealBuyer, asSeller("")), "评价内容不能为空"},
        {"a rating text that is not GBK", withValue(good, "ratecontent0", "%FF%FE%FF"), "GBK"},
        // UTF-8 sent by mistake is caught only where its bytes are not GBK.
        {"the rating text sent as UTF-8", withValue(good, "ratecontent0", urlEncode("好", '+')), "GBK"},
        {"the numbers in another order",
         replaceText(good, "&nBuyerUin=52013&nSellerUin=10001", "&nSellerUin=10001&nBuyerUin=52013"), "请求参数不符"},
        {"a key missing", replaceText(good, "&sDsr3=", ""), "请求参数不符"},
        {"a key too many", good + "&nIsNewDeal=1", "请求参数不符"},
        {"a key in another case", replaceText(good, "?sDealId=", "?sDealID="), "请求参数不符"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpReply reply = visitor.get(c.url);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.contentType, "text/html; charset=gbk");
        EXPECT_NE(reply.utf8().find(c.reason), std::string::npos) << reply.utf8();
        // Checked in the loop, so that the trace names the row that was recorded by mistake.
        EXPECT_TRUE(market.records().empty());
    }
    // No refused link may take a deal off the list either.
    EXPECT_EQ(pendingCount(), demoSeedDeals().size());
}

TEST_F(demo_rating_request, refuses_a_visitor_who_is_not_signed_in)
{
    DemoClient stranger;
    // The link is correct and its deal is waiting; only the session cookie is lacking, so the
    // answer is 403 and not 400.
    const HttpReply reply = stranger.get(buildRatingUrl(sites, kOldDeal, kOldDealBuyer, asSeller()));
    EXPECT_EQ(reply.status, 403);
    EXPECT_NE(reply.utf8().find("请先登录"), std::string::npos);
    EXPECT_TRUE(market.records().empty());
}

TEST_F(demo_rating_request, refuses_a_second_rating_of_the_same_deal)
{
    const Text url = buildRatingUrl(sites, kNewDeal, kNewDealBuyer, asSeller());
    ASSERT_EQ(visitor.get(url).status, 200);
    // The very same link, so nothing but the earlier rating can be the cause. The reason differs
    // from that of an unknown deal, which means the marketplace still knows a deal after it was
    // rated.
    const HttpReply again = visitor.get(url);
    EXPECT_EQ(again.status, 400);
    EXPECT_NE(again.utf8().find("已经评价过"), std::string::npos);
    EXPECT_EQ(market.records().size(), 1u);
}
