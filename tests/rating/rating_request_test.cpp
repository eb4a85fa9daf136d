/*
 * Pins down the exact addresses that the rating requests use. buildRatingUrl is compared as a
 * whole string, so the order of the keys, the role, the placing of the two numbers and the
 * encoding of the text are all fixed. buildRatingListUrl carries a number derived from the time
 * passed in, so the tests check its layout and range and how it changes from second to second, not
 * its value.
 */
#include "marketplace/rating_request.h"

#include <gtest/gtest.h>

#include "test_support.h"
#include "text/text_services.h"

namespace {

const SiteConfig sites{"http://acc.test", "http://shop.test", "http://chat.test"};

} // namespace

TEST(build_rating_url, composes_every_key_in_order)
{
    struct Case {
        const char* what;
        std::string dealId, counterpart, text, own;
        bool buyer;
        std::string expected;
    };
    const std::string head = "http://acc.test/cgi-bin/evalrate/rated?sDealId=";
    // As seller the own number goes into nSellerUin and the counterpart into nBuyerUin; as buyer
    // they trade places and nOperaterRole turns from 1 to 0. Only the rating text is encoded: "a
    // b&c" becomes a+b%26c, while the blank in front of 10001 stays.
    const Case cases[] = {
        {"seller", "123", "C", "Good", "Q", false,
         head + "123&sDsr1=&sDsr2=&sDsr3=&sChildDealId0=123&sEvalReason0=&bChecked0=1&level0=3&ratecontent0=Good"
                "&evalNums=1&nOperaterRole=1&nBuyerUin=C&nSellerUin=Q&nIsNewDeal=0"},
        {"buyer swaps the numbers", "123", "C", "Good", "Q", true,
         head + "123&sDsr1=&sDsr2=&sDsr3=&sChildDealId0=123&sEvalReason0=&bChecked0=1&level0=3&ratecontent0=Good"
                "&evalNums=1&nOperaterRole=0&nBuyerUin=Q&nSellerUin=C&nIsNewDeal=0"},
        {"a dash anywhere makes a new deal", "-12", "C", "", "Q", false,
         head + "-12&sDsr1=&sDsr2=&sDsr3=&sChildDealId0=-12&sEvalReason0=&bChecked0=1&level0=3&ratecontent0="
                "&evalNums=1&nOperaterRole=1&nBuyerUin=C&nSellerUin=Q&nIsNewDeal=1"},
        {"own number is sent as typed", "9", "C", "a b&c", " 10001", true,
         head + "9&sDsr1=&sDsr2=&sDsr3=&sChildDealId0=9&sEvalReason0=&bChecked0=1&level0=3&ratecontent0=a+b%26c"
                "&evalNums=1&nOperaterRole=0&nBuyerUin= 10001&nSellerUin=C&nIsNewDeal=0"},
        {"empty numbers stay empty", "9", "", "x", "", false,
         head + "9&sDsr1=&sDsr2=&sDsr3=&sChildDealId0=9&sEvalReason0=&bChecked0=1&level0=3&ratecontent0=x"
                "&evalNums=1&nOperaterRole=1&nBuyerUin=&nSellerUin=&nIsNewDeal=0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(buildRatingUrl(sites, c.dealId, c.counterpart, {c.text, c.own, c.buyer}), c.expected) << c.what;
}

TEST(build_rating_url, chinese_text_reaches_the_address_only_encoded)
{
    // The text is encoded from its GBK bytes, two per character: 很 is BA DC and 好 is BA C3. The
    // blank becomes a plus sign.
    const Text url = buildRatingUrl(sites, "1", "C", {G("很好 谢谢"), "Q", false});
    EXPECT_NE(url.find("&ratecontent0=%BA%DC%BA%C3+%D0%BB%D0%BB&evalNums=1"), Text::npos) << url;
}

TEST(build_rating_list_url, role_and_a_six_digit_number)
{
    // The two times lie half a second apart within one whole second, so the addresses may differ
    // only in the role.
    const Text seller = buildRatingListUrl(sites, false, 1'700'000'000.25);
    const Text buyer = buildRatingListUrl(sites, true, 1'700'000'000.75);
    const std::string prefix = "http://acc.test/cgi-bin/rating?page=0&total=0&type=";
    // After the prefix come one role digit, the ten characters of "&kelsuiji=" and six digits.
    ASSERT_EQ(seller.size(), prefix.size() + 1 + 10 + 6);
    EXPECT_EQ(seller.substr(0, prefix.size() + 1), prefix + "1");
    EXPECT_EQ(buyer.substr(0, prefix.size() + 1), prefix + "0");
    EXPECT_EQ(seller.substr(prefix.size() + 1, 10), "&kelsuiji=");
    const double number = textToNumber(seller.substr(seller.size() - 6));
    EXPECT_GE(number, 100000);
    EXPECT_LE(number, 999999);
    // Same whole second, same number; the next second, a new one.
    EXPECT_EQ(seller.substr(seller.size() - 6), buyer.substr(buyer.size() - 6));
    EXPECT_NE(buildRatingListUrl(sites, false, 1'700'000'001.0), seller);
}
