/*
 * Follows a rating made by hand: the page of one deal shows a form, and posting that form records
 * the rating and takes the deal off the waiting list. The tests fetch the page with ratePage(),
 * post bodies built by formBody() to submitUrl(), and check both the answer and market.records().
 * Refused posts must leave no record behind.
 */
#include <gtest/gtest.h>

#include "demo_fixture.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

using demo_rating_form = DemoFixture;

const Text kDeal = "2011031600012350"; // sold to 8086
const Text kBoughtDeal = "77005678-20110311-0000001288"; // bought from 39999

// The key is spelled sDealID here and in the form, unlike the sDealId of the rating link.
Text ratePage(const SiteConfig& sites, const Text& dealId)
{
    return concatText(sites.accountBase, "/cgi-bin/rate?sDealID=", dealId);
}

Text submitUrl(const SiteConfig& sites)
{
    return sites.accountBase + "/cgi-bin/evalrate/submit";
}

// The body a browser posts for the form, in GBK form encoding.
QByteArray formBody(const Text& dealId, const char* level, const std::string& textUtf8)
{
    // The '+' is what urlEncode() writes for a space, as browsers do in a form body.
    Text body = concatText("sDealID=", urlEncode(dealId, '+'));
    // A browser sends nothing for radio buttons when none is ticked, so a null level leaves the
    // field out and does not send it empty.
    if (level != nullptr)
        body += concatText("&level=", level);
    // The button's own name and caption are part of the body, since a browser sends them for the
    // button that was pressed.
    body += concatText("&ratecontent=", urlEncode(G(textUtf8), '+'), "&rateSubmit=", urlEncode(G("提交评价"), '+'));
    return QByteArray::fromStdString(body);
}

} // namespace

TEST_F(demo_rating_form, the_deal_rating_page_carries_the_form_the_manual_tools_fill)
{
    const HttpReply reply = visitor.get(ratePage(sites, kDeal));
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "text/html; charset=gbk");
    const std::string page = reply.utf8();
    const std::size_t form = page.find("<form name=\"rateForm\" method=\"post\" action=\"/cgi-bin/evalrate/submit\">");
    ASSERT_NE(form, std::string::npos);
    // Searching from `form` onwards makes sure that the field comes after the form's opening tag.
    EXPECT_NE(page.find("<input type=\"hidden\" name=\"sDealID\" value=\"" + kDeal + "\">", form), std::string::npos);
    // The tool ticks the first "level" button: it must be the positive one.
    const std::size_t positive = page.find("<input type=\"radio\" name=\"level\" value=\"3\"", form);
    const std::size_t neutral = page.find("<input type=\"radio\" name=\"level\" value=\"2\"", form);
    const std::size_t negative = page.find("<input type=\"radio\" name=\"level\" value=\"1\"", form);
    // The second search stops at the first level button of any value, so equal positions mean that
    // the positive one leads the whole page.
    EXPECT_EQ(positive, page.find("<input type=\"radio\" name=\"level\""));
    EXPECT_LT(positive, neutral);
    EXPECT_LT(neutral, negative);
    EXPECT_NE(page.find("<textarea name=\"ratecontent\""), std::string::npos);
    EXPECT_NE(page.find("<input type=\"submit\" name=\"rateSubmit\""), std::string::npos);
    EXPECT_NE(page.find("儿童益智木质拼图"), std::string::npos); // the deal's title
}

TEST_F(demo_rating_form, records_the_submitted_form_with_its_level_and_text)
{
    struct Case {
        Text dealId;
        const char* level;
        int expectedLevel;
        RatingRole role;
        Text buyer, seller;
    };
    // One deal for each role, because the demo user's number has to land on the seller's side in
    // the first and on the buyer's in the second. Level 2 shows that the form, unlike the rating
    // link, takes more than the positive level.
    const Case cases[] = {
        {kDeal, "3", 3, RatingRole::Seller, "8086", kDemoUserUin},
        {kBoughtDeal, "2", 2, RatingRole::Buyer, kDemoUserUin, "39999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dealId);
        const HttpReply reply = visitor.post(submitUrl(sites), formBody(c.dealId, c.level, "好评 谢谢"));
        // Must stop the test on failure, as back() below needs a record to exist.
        ASSERT_EQ(reply.status, 200) << reply.utf8();
        const RatingRecord& r = market.records().back();
        EXPECT_EQ(r.dealId, c.dealId);
        EXPECT_EQ(r.level, c.expectedLevel);
        EXPECT_EQ(r.role, c.role);
        EXPECT_EQ(r.buyerUin, c.buyer);
        EXPECT_EQ(r.sellerUin, c.seller);
        EXPECT_EQ(r.textUtf8, "好评 谢谢");
        EXPECT_EQ(r.channel, RatingChannel::RatingForm);
    }
    EXPECT_EQ(market.records().size(), 2u);
    // Both deals have left the waiting lists: 17 seed deals become 15.
    EXPECT_EQ(pendingCount(), demoSeedDeals().size() - 2);
}

TEST_F(demo_rating_form, refuses_a_form_that_is_incomplete_or_wrong_and_records_nothing)
{
    struct Case {
        const char* what;
        QByteArray body;
        const char* reason;
    };
    // Most rows spoil one thing in an otherwise good body, so the reason on the page can be
    // matched to it. The appended "&level=1" repeats a field that is already there, and the
    // appended "%G" breaks the last value, where a percent needs two hexadecimal digits.
    const Case cases[] = {
        {"no level ticked", formBody(kDeal, nullptr, "好评"), "请选择评价等级"},
        {"a level that does not exist", formBody(kDeal, "4", "好评"), "评价等级无效"},
        {"an empty text", formBody(kDeal, "3", ""), "评价内容不能为空"},
        {"an unknown deal", formBody("2011010100000001", "3", "好评"), "没有这笔交易"},
        {"no deal", "level=3&ratecontent=%BA%C3", "缺少交易单号"},
        {"a field the form does not have", formBody(kDeal, "3", "好评") + "&extra=1", "表单字段不符"},
        {"a field twice", formBody(kDeal, "3", "好评") + "&level=1", "表单字段不符"},
        {"a broken encoding", formBody(kDeal, "3", "好评") + "%G", "编码有误"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpReply reply = visitor.post(submitUrl(sites), c.body);
        EXPECT_EQ(reply.status, 400);
        EXPECT_NE(reply.utf8().find(c.reason), std::string::npos) << reply.utf8();
    }
    // Checked once after the loop: a record made by any row would still be there.
    EXPECT_TRUE(market.records().empty());
}

TEST_F(demo_rating_form, takes_a_form_only_when_posted_by_a_signed_in_visitor)
{
    DemoClient stranger;
    EXPECT_EQ(stranger.post(submitUrl(sites), formBody(kDeal, "3", "好评")).status, 403);
    EXPECT_EQ(stranger.get(ratePage(sites, kDeal)).status, 403);
    // The same correct fields from a signed-in visitor, but sent as a query, so only the method is
    // wrong.
    EXPECT_EQ(visitor.get(submitUrl(sites) + "?" + formBody(kDeal, "3", "好评").toStdString()).status, 405);
    EXPECT_TRUE(market.records().empty());
}

TEST_F(demo_rating_form, a_deal_that_no_longer_waits_has_no_form)
{
    ASSERT_EQ(visitor.post(submitUrl(sites), formBody(kDeal, "3", "好评")).status, 200);
    // A deal already rated and one that never existed are treated alike: neither page offers the
    // text box.
    for (const Text& dealId : {kDeal, Text("2011010100000001")}) {
        SCOPED_TRACE(dealId);
        const HttpReply reply = visitor.get(ratePage(sites, dealId));
        EXPECT_EQ(reply.utf8().find("name=\"ratecontent\""), std::string::npos);
    }
    // Posting without the page must fail too, as a browser may still have the old form open.
    EXPECT_EQ(visitor.post(submitUrl(sites), formBody(kDeal, "3", "好评")).status, 400);
    EXPECT_EQ(market.records().size(), 1u);
}
