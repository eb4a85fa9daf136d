/*
 * Checks that faults set on the demo marketplace change its answers as intended, and that the
 * /demo/ addresses switch those faults, report state and reset it. Most tests run on DemoFixture,
 * so each gets a fresh marketplace with test control allowed and a visitor holding a session
 * cookie. A test puts faults or deals on `market` by direct call, sends requests through
 * `visitor`, then compares the answer with what `market` holds afterwards. The closing test needs
 * no server: it turns two plain strings into deals and faults.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QEventLoop>
#include <QNetworkReply>
#include <QTimer>
#include <gtest/gtest.h>
#include <set>

#include "demo/demo_environment.h"
#include "demo/demo_pages.h"
#include "demo/loopback_http_server.h"
#include "demo_fixture.h"
#include "marketplace/pending_deals.h"
#include "text/text_helpers.h"
#include "written_out.h"

namespace {

using demo_faults = DemoFixture;
using demo_control = DemoFixture;

// The number and its seller must match a seed deal in which the demo user is the buyer, or the
// ratings below would be refused for the wrong reason.
const Text kBoughtDeal = "2011030800023401"; // bought from 66688

// The final `true` rates as the buyer, which is the demo user's side of this deal. G gives the
// text in GBK, the encoding the marketplace expects in a rating link.
Text boughtDealRating(const SiteConfig& sites, const std::string& textUtf8)
{
    return buildRatingUrl(sites, kBoughtDeal, "66688", {G(textUtf8), kDemoUserUin, true});
}

// Asks for the total field and at least one deal cell, so a list without deals does not count.
// Pass the page as received: writtenOut() drops the attribute quotes that both marks contain.
bool isRatingList(const Text& page)
{
    return page.find("id=\"total\"") != Text::npos && page.find("<td class=\"tdSide\">") != Text::npos;
}

// Sets just these three faults; the others keep their defaults, so the result can be compared as a
// whole with market.faults().
DemoFaults listFaults(int delayMs, bool listError, bool sessionExpired)
{
    DemoFaults faults;
    faults.listDelayMs = delayMs;
    faults.listError = listError;
    faults.sessionExpired = sessionExpired;
    return faults;
}

// A body that is not a JSON object gives an empty object, and a missing key then reads as 0, false
// or an empty string. A check against such a value therefore proves little without a check of the
// status.
QJsonObject jsonObject(const HttpReply& reply)
{
    return QJsonDocument::fromJson(reply.body).object();
}

} // namespace

TEST_F(demo_faults, an_error_fault_answers_the_list_with_a_server_error_page_until_cleared)
{
    market.setFaults(listFaults(0, true, false));
    const HttpReply failed = visitor.get(listUrl(false));
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.contentType, "text/html; charset=gbk");
    EXPECT_NE(failed.utf8().find("系统繁忙"), std::string::npos);
    EXPECT_FALSE(isRatingList(failed.text()));

    // Clearing is enough for the same visitor to get the list again, so the error fault did not
    // cost the session.
    market.setFaults({});
    const HttpReply list = visitor.get(listUrl(false));
    EXPECT_EQ(list.status, 200);
    EXPECT_TRUE(isRatingList(list.text()));
}

TEST_F(demo_faults, an_expired_session_gets_the_login_page_and_no_rating_is_taken)
{
    market.setFaults(listFaults(0, false, true));
    const HttpReply list = visitor.get(listUrl(false));
    EXPECT_EQ(list.status, 200);
    EXPECT_NE(list.utf8().find("请先登录"), std::string::npos);
    EXPECT_FALSE(isRatingList(list.text()));
    // The reader returns the page head as a row of its own, so a size of 1 means that no deal was
    // found on the login page.
    EXPECT_EQ(parsePendingDeals(writtenOut(list.text()), sites).size(), 1u);

    // This rating is correct in itself and is accepted in other tests; here the expired session
    // alone turns it into a 403.
    EXPECT_EQ(visitor.get(boughtDealRating(sites, "好评")).status, 403);
    EXPECT_TRUE(market.records().empty());

    // Signing in again does not help while the fault holds.
    DemoClient newcomer;
    // A new client has no cookie, so this start page would normally hand one out, as SetUp relies
    // on.
    const HttpReply start = newcomer.get(sites.accountBase + "/");
    EXPECT_TRUE(start.setCookie.isEmpty());
    EXPECT_NE(start.utf8().find("请先登录"), std::string::npos);

    market.setFaults({});
    // The visitor still sends its old cookie. That it works again shows the fault hides sessions
    // and does not delete them.
    EXPECT_TRUE(isRatingList(visitor.get(listUrl(false)).text()));
}

TEST_F(demo_faults, a_slow_list_page_comes_later_without_holding_up_other_requests)
{
    market.setFaults(listFaults(2000, false, false));
    // begin() returns without waiting, so the rating below is sent while this answer is pending.
    // The delay of 2000 ms has to stay well above the time one rating takes, or the isFinished()
    // check would fail.
    QNetworkReply* slow = visitor.begin(listUrl(false));
    // A rating sent while the list page is still on its way is answered at once.
    EXPECT_EQ(visitor.get(boughtDealRating(sites, "好评")).status, 200);
    EXPECT_FALSE(slow->isFinished());
    // The delayed answer must still be collected here, and be the full list in spite of the rating
    // made meanwhile.
    const HttpReply list = visitor.finish(slow);
    ASSERT_TRUE(list.answered);
    EXPECT_EQ(list.status, 200);
    EXPECT_TRUE(isRatingList(list.text()));
}

// Does without the fixture, because the marketplace has to be destroyed in the middle of the test
// while the client lives on.
TEST(demo_marketplace, a_marketplace_gone_while_a_slow_answer_waits_leaves_the_visitor_without_answer)
{
    // Declared outside the block so that the client, and the reply it is waiting for, outlast the
    // marketplace.
    DemoClient visitor;
    QNetworkReply* slow = nullptr;
    {
        DemoMarketplace market;
        ASSERT_TRUE(market.start().has_value());
        ASSERT_EQ(visitor.get(market.sites().accountBase + "/").status, 200);
        market.setFaults(listFaults(5000, false, false));
        slow = visitor.begin(buildRatingListUrl(market.sites(), false, 1.0));
        // Let the request reach the server before it goes away.
        QEventLoop loop;
        // Running the event loop lets Qt send the request and the server take it in. 200 ms is far
        // below the delay of 5000 ms, so the answer is still being held back when the block ends.
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // finish() has to come back with `answered` false once the server has gone, and not with an
    // empty answer that looks like a real one.
    EXPECT_FALSE(visitor.finish(slow).answered);
}

TEST_F(demo_control, sets_and_clears_faults_over_http)
{
    // Starting from all three faults shows which of them a query leaves alone.
    const DemoFaults all = listFaults(3000, true, true);
    struct Case {
        DemoFaults before;
        const char* query;
        int status;
        DemoFaults after;
    };
    // A query changes only what it names: from `all`, list=normal drops the delay and the error
    // but keeps the expired session. clear=1 takes effect first wherever it stands, so
    // list=error&clear=1 ends with the error on. A slow list needs its ms, ms needs its list, and
    // -5 and 60001 are out of range. A refused query leaves the faults as they were.
    const Case cases[] = {
        {{}, "list=slow&ms=3000", 200, listFaults(3000, false, false)},
        {{}, "list=error", 200, listFaults(0, true, false)},
        {{}, "session=expired", 200, listFaults(0, false, true)},
        {all, "clear=1", 200, {}},
        {all, "list=normal", 200, listFaults(0, false, true)},
        {all, "session=valid", 200, listFaults(3000, true, false)},
        {all, "list=error&clear=1", 200, listFaults(0, true, false)},
        {{}, "list=slow", 400, {}},
        {{}, "list=slow&ms=60001", 400, {}},
        {{}, "list=slow&ms=-5", 400, {}},
        {{}, "ms=5", 400, {}},
        {{}, "list=broken", 400, {}},
        {all, "session=expired&colour=red", 400, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        // Set by direct call, so that no row depends on the one before it.
        market.setFaults(c.before);
        const HttpReply reply = visitor.get(concatText(sites.accountBase, "/demo/fault?", c.query));
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
        EXPECT_TRUE(market.faults() == c.after);
        // Only an accepted query answers with the resulting faults; for a refused one the state
        // check above has to do.
        if (c.status == 200) {
            const QJsonObject json = jsonObject(reply);
            EXPECT_EQ(json["listDelayMs"].toInt(), c.after.listDelayMs);
            EXPECT_EQ(json["listError"].toBool(), c.after.listError);
            EXPECT_EQ(json["sessionExpired"].toBool(), c.after.sessionExpired);
        }
    }
}

TEST_F(demo_control, reports_the_records_as_json)
{
    // The ampersand and the spaces would split or change the query if the link did not encode
    // them, and the Chinese text shows whether GBK is turned back into UTF-8.
    const std::string text = "好评！物美价廉 & 发货快";
    ASSERT_EQ(visitor.get(boughtDealRating(sites, text)).status, 200);
    const HttpReply reply = visitor.get(sites.accountBase + "/demo/records");
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.contentType, "application/json; charset=utf-8");
    const QJsonObject json = jsonObject(reply);
    EXPECT_EQ(json["user"].toString(), "10001");
    const QJsonArray records = json["records"].toArray();
    ASSERT_EQ(records.size(), 1);
    const QJsonObject r = records[0].toObject();
    EXPECT_EQ(r["dealId"].toString().toStdString(), kBoughtDeal);
    EXPECT_EQ(r["role"].toString(), "buyer");
    EXPECT_EQ(r["buyerUin"].toString(), "10001");
    EXPECT_EQ(r["sellerUin"].toString(), "66688");
    // The inputs of a rating link carry no level: the link is built with 3, the positive one.
    EXPECT_EQ(r["level"].toInt(), 3);
    EXPECT_EQ(r["text"].toString().toStdString(), text);
    // JSON strings hold Unicode, so the bytes as received are reported in hexadecimal and compared
    // here with the GBK text.
    EXPECT_EQ(QByteArray::fromHex(r["textGbkHex"].toString().toLatin1()).toStdString(), G(text));
    EXPECT_EQ(r["channel"].toString(), "ratingLink");
    // A missing or badly written time gives an invalid QDateTime, so this one check covers both.
    EXPECT_TRUE(QDateTime::fromString(r["at"].toString(), Qt::ISODateWithMs).isValid());
}

TEST_F(demo_control, reports_the_pending_deals_of_both_roles_as_json)
{
    // Rating one bought deal first makes the buyer list differ from the seed: 5 deals become 4.
    ASSERT_EQ(visitor.get(boughtDealRating(sites, "好评")).status, 200);
    const QJsonObject json = jsonObject(visitor.get(sites.accountBase + "/demo/pending"));
    const QJsonArray buyer = json["buyer"].toArray();
    const QJsonArray seller = json["seller"].toArray();
    ASSERT_EQ(static_cast<std::size_t>(buyer.size()), market.pendingDeals(RatingRole::Buyer).size());
    ASSERT_EQ(static_cast<std::size_t>(seller.size()), market.pendingDeals(RatingRole::Seller).size());
    // The counts alone would not show which deal went, so each remaining one is compared with the
    // rated deal.
    for (const QJsonValue& deal : buyer)
        EXPECT_NE(deal.toObject()["dealId"].toString().toStdString(), kBoughtDeal);
    // The report has to keep the marketplace's own order, since its first entry is compared with
    // the first pending deal.
    const DemoDeal first = market.pendingDeals(RatingRole::Seller).front();
    const QJsonObject shown = seller[0].toObject();
    EXPECT_EQ(shown["dealId"].toString().toStdString(), first.dealId);
    // Titles are held in GBK but reported in UTF-8, hence the conversion before comparing.
    EXPECT_EQ(shown["title"].toString().toStdString(), gbkToUtf8(first.title));
    EXPECT_EQ(shown["counterpartUin"].toString().toStdString(), first.counterpartUin);
}

TEST_F(demo_control, reset_brings_back_the_seed_deals_and_forgets_records_and_faults)
{
    // Leaves the marketplace with foreign deals, one record and one fault, so that the reset has
    // something to undo in each. The rating must come before the fault and succeed, or there would
    // be no record to forget.
    market.setDeals({{"9001", G("测试宝贝"), RatingRole::Seller, "30303", G("测试买家"), "1"}});
    ASSERT_EQ(visitor.get(buildRatingUrl(sites, "9001", "30303", {G("好评"), kDemoUserUin, false})).status, 200);
    market.setFaults(listFaults(0, true, false));

    EXPECT_EQ(visitor.get(sites.accountBase + "/demo/reset").status, 200);
    EXPECT_TRUE(market.records().empty());
    EXPECT_TRUE(market.faults() == DemoFaults{});
    // Both roles are added up: 12 sold and 5 bought deals give the 17 of the seed.
    EXPECT_EQ(pendingCount(), demoSeedDeals().size());
    EXPECT_TRUE(isRatingList(visitor.get(listUrl(false)).text())); // still signed in
}

TEST_F(demo_control, a_test_rates_against_deals_of_its_own)
{
    market.setDeals({{"9001-1", G("测试宝贝"), RatingRole::Buyer, "30303", G("测试卖家"), "1"}});
    const Text page = writtenOut(visitor.get(listUrl(true)).text());
    const auto rows = parsePendingDeals(page, sites);
    // The page head and the single deal.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].dealId, "9001-1");
    EXPECT_EQ(rows[1].title, G("测试宝贝"));
    EXPECT_EQ(visitor.get(buildRatingUrl(sites, "9001-1", "30303", {G("好评"), kDemoUserUin, true})).status, 200);
    // A seed deal with its right buyer, rated in the right role. It is refused only because
    // setDeals() replaced the seed deals and did not add to them.
    const std::string seedDeal = "2011031500012345";
    EXPECT_EQ(visitor.get(buildRatingUrl(sites, seedDeal, "23456", {G("好评"), kDemoUserUin, false})).status, 400);
    EXPECT_EQ(market.records().size(), 1u);
}

TEST_F(demo_control, a_demo_run_cannot_be_changed_by_its_visitors)
{
    market.allowTestControl(false);
    // The switch binds the HTTP addresses alone: the program itself can still set faults after it
    // is turned off.
    market.setFaults(listFaults(0, true, false));
    EXPECT_EQ(visitor.get(sites.accountBase + "/demo/fault?clear=1").status, 403);
    EXPECT_EQ(visitor.get(sites.accountBase + "/demo/reset").status, 403);
    // The fault survives both refused requests, so neither took effect before it was answered with
    // 403.
    EXPECT_TRUE(market.faults().listError);
    EXPECT_EQ(visitor.get(sites.accountBase + "/demo/records").status, 200); // reading stays open
}

TEST_F(demo_control, the_misbehaviours_are_asked_for_by_name)
{
    // Each row pairs a query with a test of the one field it should set. The lambdas capture
    // nothing, which is what lets them convert to plain function pointers.
    const struct {
        const char* query;
        bool (*holds)(const DemoFaults&);
    } cases[] = {
        {"list=stall&ms=10000", [](const DemoFaults& f) { return f.listStallMs == 10000; }},
        {"list=hang", [](const DemoFaults& f) { return f.listHang; }},
        {"rating=error", [](const DemoFaults& f) { return f.ratingError; }},
        {"rating=refuse", [](const DemoFaults& f) { return f.refuseAll; }},
        {"refuse=1002-2", [](const DemoFaults& f) { return f.refuseDeal == "1002-2"; }},
        {"perMinute=3", [](const DemoFaults& f) { return f.ratingsPerMinute == 3; }},
        {"title=markup", [](const DemoFaults& f) { return f.markupTitle; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        market.setFaults({});
        EXPECT_EQ(visitor.get(concatText(sites.accountBase, "/demo/fault?", c.query)).status, 200);
        EXPECT_TRUE(c.holds(market.faults()));
        // The three normal values together must undo every row above, including refuse=1002-2 and
        // perMinute=3, whose own keys are not named here.
        EXPECT_EQ(visitor.get(sites.accountBase + "/demo/fault?list=normal&rating=normal&title=plain").status, 200);
        EXPECT_TRUE(market.faults() == DemoFaults{});
    }
    EXPECT_EQ(visitor.get(sites.accountBase + "/demo/fault?perMinute=x").status, 400);
}

TEST_F(demo_faults, refused_and_failed_ratings_are_not_recorded_and_are_told)
{
    DemoFaults faults;
    faults.refuseDeal = kBoughtDeal;
    market.setFaults(faults);
    const HttpReply refused = visitor.get(boughtDealRating(sites, "好评"));
    EXPECT_EQ(refused.status, 200); // as many sites do: only the page says so
    EXPECT_NE(refused.utf8().find("评价失败"), std::string::npos);

    // Drops the refused deal before the error is set, so that the second attempt meets one fault
    // only. It can use the same deal because the refused rating left it waiting.
    faults = {};
    faults.ratingError = true;
    market.setFaults(faults);
    EXPECT_EQ(visitor.get(boughtDealRating(sites, "好评")).status, 500);
    EXPECT_TRUE(market.records().empty());

    // Attempts that were turned down are listed apart from the records, the oldest first.
    const QJsonArray told = jsonObject(visitor.get(sites.accountBase + "/demo/refused"))["refused"].toArray();
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0].toObject()["reason"].toString(), "refused");
    EXPECT_EQ(told[1].toObject()["reason"].toString(), "error");
    EXPECT_EQ(told[1].toObject()["dealId"].toString().toStdString(), kBoughtDeal);
}

TEST_F(demo_faults, ratings_beyond_the_limit_of_a_minute_are_refused)
{
    market.setDeals({{"9001", G("甲"), RatingRole::Seller, "30301", G("买家"), "1"},
                     {"9002", G("乙"), RatingRole::Seller, "30302", G("买家"), "2"},
                     {"9003", G("丙"), RatingRole::Seller, "30303", G("买家"), "3"}});
    DemoFaults faults;
    faults.ratingsPerMinute = 2;
    market.setFaults(faults);
    // Deal and buyer end in the same digit, so deal[3] completes the buyer's number: "9002" goes
    // with "30302". The order matters, because the third request is the one over the limit of 2.
    for (const char* deal : {"9001", "9002", "9003"})
        visitor.get(buildRatingUrl(sites, deal, std::string("3030") + deal[3], {G("好评"), kDemoUserUin, false}));
    EXPECT_EQ(market.records().size(), 2u);
    ASSERT_EQ(market.refused().size(), 1u);
    EXPECT_EQ(market.refused()[0].dealId, "9003");
    EXPECT_EQ(market.refused()[0].reason, "rate-limit");
}

TEST_F(demo_faults, a_title_with_markup_plants_a_rating_link_in_its_row)
{
    DemoFaults faults;
    faults.markupTitle = true;
    market.setFaults(faults);
    const Text page = writtenOut(visitor.get(listUrl(true)).text());
    const auto rows = parsePendingDeals(page, sites);
    // The page head, the row with the marked-up title and at least one ordinary row are needed for
    // the indexes below.
    ASSERT_GE(rows.size(), 3u);
    // The reader takes the first rating link it meets in the row, which is the one inside the
    // title, and its number comes with the extra parameters attached.
    EXPECT_EQ(rows[1].dealId, "700001&level0=1&x=");
    EXPECT_EQ(rows[2].dealId, market.pendingDeals(RatingRole::Buyer)[1].dealId); // the other rows stay whole
}

TEST_F(demo_faults, a_stalled_list_page_arrives_whole_after_the_stall)
{
    DemoFaults faults;
    faults.listStallMs = 1500;
    market.setFaults(faults);
    QNetworkReply* slow = visitor.begin(listUrl(false));
    QEventLoop loop;
    // 700 ms is less than half of the stall of 1500 ms, so the reply must still be open
    // afterwards. The loop has to run, as Qt would otherwise not handle any network traffic in
    // that time.
    QTimer::singleShot(700, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_FALSE(slow->isFinished());
    const HttpReply list = visitor.finish(slow);
    ASSERT_TRUE(list.answered);
    EXPECT_TRUE(isRatingList(list.text()));
    // With 12 deals waiting and ten to a page this is 10 + 1 = 11 rows, the extra one being the
    // page head. A page cut off at the stall would have fewer.
    EXPECT_EQ(parsePendingDeals(writtenOut(list.text()), sites).size(),
              std::min<std::size_t>(kDealsPerListPage, market.pendingDeals(RatingRole::Seller).size()) + 1);
}

TEST_F(demo_control, the_sessions_table_keeps_only_the_newest)
{
    // Each new client has no cookie and so opens a session. With the fixture's visitor that makes
    // kMaxSessions + 11, and the visitor's, being the oldest, is among the 11 dropped.
    for (std::size_t i = 0; i < DemoMarketplace::kMaxSessions + 10; ++i) {
        DemoClient newcomer;
        newcomer.get(sites.accountBase + "/");
    }
    EXPECT_EQ(market.sessionCount(), DemoMarketplace::kMaxSessions);
    EXPECT_FALSE(isRatingList(visitor.get(listUrl(false)).text())); // the first visitor's session went
}

TEST_F(demo_control, a_request_that_declares_an_oversized_body_is_refused)
{
    // One byte over the limit, and from a signed-in visitor, so neither a missing session nor the
    // form's content explains the refusal.
    const HttpReply reply = visitor.post(sites.accountBase + "/cgi-bin/evalrate/submit",
                                         QByteArray(LoopbackHttpServer::kMaxBodyBytes + 1, 'x'));
    EXPECT_EQ(reply.status, 413);
    EXPECT_TRUE(market.records().empty());
}

TEST(demo_environment, deals_and_faults_come_from_the_environment_and_bad_values_are_named)
{
    // Null stands for a variable that is not set, which is no problem and yields neither deals nor
    // faults.
    const DemoSetUp none = demoSetUpFrom(nullptr, nullptr);
    EXPECT_TRUE(none.problem.empty());
    EXPECT_FALSE(none.deals);
    EXPECT_EQ(none.faults, DemoFaults{});

    const DemoSetUp thirty = demoSetUpFrom("30", "perMinute=10&pageSize=40");
    ASSERT_TRUE(thirty.problem.empty()) << thirty.problem;
    ASSERT_TRUE(thirty.deals);
    ASSERT_EQ(thirty.deals->size(), 30u);
    // Sets drop duplicates, so 30 entries in each prove that all numbers and all counterparts
    // differ.
    std::set<Text> ids, counterparts;
    for (const DemoDeal& deal : *thirty.deals) {
        ids.insert(deal.dealId);
        counterparts.insert(deal.counterpartUin);
        EXPECT_EQ(deal.userRole, RatingRole::Seller);
        // rfind with position 0 looks at the start of the text only: it returns 0 just when the
        // number begins with "17".
        EXPECT_NE(deal.counterpartUin.rfind("17", 0), 0u) << deal.counterpartUin;
    }
    EXPECT_EQ(ids.size(), 30u);
    EXPECT_EQ(counterparts.size(), 30u);
    EXPECT_EQ(thirty.faults.ratingsPerMinute, 10);
    EXPECT_EQ(thirty.faults.dealsPerPage, 40);

    // Each row has one bad value and leaves the other unset. "3 " shows that the whole text must
    // be a number, and 1001 that the count has an upper bound.
    for (const auto& [deals, faults] : std::vector<std::pair<const char*, const char*>>{
             {"x", nullptr}, {"-1", nullptr}, {"1001", nullptr}, {"3 ", nullptr}, {nullptr, "perMinute=x"},
             {nullptr, "nonsense=1"}}) {
        const DemoSetUp bad = demoSetUpFrom(deals, faults);
        EXPECT_FALSE(bad.problem.empty()) << (deals ? deals : "") << (faults ? faults : "");
        // A problem in one value leaves both results empty, so a caller never gets a half-applied
        // set-up.
        EXPECT_FALSE(bad.deals);
        EXPECT_EQ(bad.faults, DemoFaults{});
    }
}
