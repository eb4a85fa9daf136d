/*
 * Plays the marketplace's sites over one loopback HTTP server. answer() picks the site by host
 * name, and each site picks the page by path; pages go out as GBK, control answers as JSON. The
 * handlers share the deal book, the current faults, the sessions and the times of accepted
 * ratings, so a rating or a fault change shows in the next request. A visitor first opens the
 * account start page, which hands out the session cookie that the rating list and the rating
 * requests ask for. start() has to succeed before sites() gives usable addresses, since these
 * contain the bound port.
 */
#include "demo_marketplace.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <cstdlib>
#include <iostream>

#include "demo/demo_control.h"
#include "demo/demo_environment.h"
#include "demo/demo_pages.h"
#include "demo/form_fields.h"
#include "demo/loopback_http_server.h"
#include "demo/rating_checks.h"
#include "demo/seed_deals.h"
#include "platform/encoding.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

constexpr char kSessionCookie[] = "demo_session";
// Stands in a title while the page is written and is swapped for real markup afterwards, so the
// markup reaches the browser unescaped.
constexpr char kMarkupMark[] = "@@markup@@";

using Method = QHttpServerRequest::Method;

// Expects text already in GBK, matching the charset it declares. Callers add cookies, delays and
// stalls to the answer afterwards.
HttpExchangeAnswer gbkPage(int status, const Text& page)
{
    return {status, "text/html; charset=gbk", QByteArray::fromStdString(page), {}, 0};
}

HttpExchangeAnswer json(int status, const QByteArray& body)
{
    return {status, "application/json; charset=utf-8", body, {}, 0};
}

HttpExchangeAnswer notFound()
{
    return gbkPage(404, messagePage("页面不存在", gbk("您要找的页面不存在。")));
}

// A query that cannot be decoded counts as one without fields. The fault request parses its query
// itself, because it has to report that case.
FormFields queryFields(const HttpExchangeRequest& request)
{
    return parseFormFields(request.query.toStdString()).value_or(FormFields{});
}

// A missing field and an empty one look the same to the caller.
Text queryValue(const HttpExchangeRequest& request, std::string_view name)
{
    return formValue(queryFields(request), name).value_or(Text{});
}

// Picks the session out of a header that may hold several cookies: in "a=1; demo_session=4f" the
// second piece is trimmed, its equals sign is at 12, and "4f" is returned. Without the cookie the
// result is empty, which matches no session, as a token has at least one digit.
QByteArray sessionToken(const QByteArray& cookieHeader)
{
    for (const QByteArray& piece : cookieHeader.split(';')) {
        const QByteArray pair = piece.trimmed();
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0 && pair.left(equals) == kSessionCookie)
            return pair.mid(equals + 1);
    }
    return {};
}

// The cap of six digits keeps the std::stoi in ratingList from overflowing.
bool isNumber(const Text& text)
{
    return text.size() <= 6 && isAllDigits(text);
}

} // namespace

DemoMarketplace::DemoMarketplace(QObject* parent) : QObject(parent), book_(kDemoUserUin, demoSeedDeals())
{
    // The program's demo mode is started by main(); a script that measures it
    // sets the deals and faults it needs in the environment.
    const DemoSetUp setUp = demoSetUpFrom(std::getenv("BULKRATE_DEMO_DEALS"), std::getenv("BULKRATE_DEMO_FAULT"));
    // A problem in either variable drops both: the seed deals stay and no fault is set.
    if (!setUp.problem.empty()) {
        std::cerr << "bulkrate: " << setUp.problem << " (the demo marketplace starts without it)\n";
        return;
    }
    if (setUp.deals)
        book_.replaceDeals(*setUp.deals);
    faults_ = setUp.faults;
}

DemoMarketplace::~DemoMarketplace() = default;

// Calling it again while the server runs returns the port already bound and ignores the argument.
std::optional<quint16> DemoMarketplace::start(quint16 port)
{
    if (server_)
        return port_;
    auto server = std::make_unique<LoopbackHttpServer>(
        [this](const HttpExchangeRequest& request) { return answer(request); });
    // The test turns down ports whose decimal digits begin with 17, such as 1700 or 17345; 8017
    // passes.
    const auto bound = server->listenOnLoopback(
        port, [](quint16 candidate) { return !QByteArray::number(candidate).startsWith("17"); });
    if (!bound)
        return std::nullopt;
    // Stored after binding has worked, so a failed start leaves server_ empty and a later call can
    // try again.
    server_ = std::move(server);
    port_ = *bound;
    return port_;
}

SiteConfig DemoMarketplace::sites() const
{
    return demoSiteConfig(port_);
}

// Goes back to the seed deals, even if the environment had asked for others. Sessions are kept, so
// a signed-in browser stays signed in, and with takenAt_ empty the rating limit counts from
// nothing.
void DemoMarketplace::reset()
{
    book_.replaceDeals(demoSeedDeals());
    faults_ = {};
    refused_.clear();
    takenAt_.clear();
}

// Faults, refusals and takenAt_ stay, so ratings of the old deals still count towards the limit.
void DemoMarketplace::setDeals(std::vector<DemoDeal> deals)
{
    book_.replaceDeals(std::move(deals));
}

HttpExchangeAnswer DemoMarketplace::answer(const HttpExchangeRequest& request)
{
    if (request.host == "account.localhost")
        return accountSite(request);
    if (request.host == "shop.localhost")
        return shopSite(request);
    if (request.host == "chat.localhost" && request.path == "/pa")
        return {200, "image/gif", QByteArray::fromStdString(statusImageGif()), {}, 0};
    return notFound();
}

// The expiry fault hides the sessions without deleting them: once it is cleared, cookies handed
// out earlier work again.
bool DemoMarketplace::signedIn(const HttpExchangeRequest& request) const
{
    return !faults_.sessionExpired && sessions_.count(sessionToken(request.cookie)) > 0;
}

// The order of the tests matters. The start page and the control requests come before the session
// check because they must work without a session; ratingList makes its own check and answers with
// the login page as status 200, where the paths below get 403.
HttpExchangeAnswer DemoMarketplace::accountSite(const HttpExchangeRequest& request)
{
    const QString& path = request.path;
    // The account start page, where the tool's visible browser opens.
    if (path == "/" || path == "/cgi-bin/mypaipai/index")
        return signIn(request);
    if (path.startsWith("/demo/"))
        return controlRequest(request);
    if (path == "/cgi-bin/rating")
        return ratingList(request);
    // Sorted out before the session check, so an unknown path is a 404 for signed-out visitors
    // too.
    if (path != "/cgi-bin/evalrate/rated" && path != "/cgi-bin/rate" && path != "/cgi-bin/evalrate/submit")
        return notFound();
    if (!signedIn(request))
        return gbkPage(403, loginPage(sites()));
    if (path == "/cgi-bin/rate")
        return dealRatingPage(request);
    if (path == "/cgi-bin/evalrate/rated") {
        // A site whose session ran out for ratings alone: it answers with
        // the login page, as a page, and records nothing.
        if (faults_.ratingLogin)
            return gbkPage(200, loginPage(sites()));
        if (faults_.ratingSignInForm)
            return gbkPage(200, signInFormPage(sites()));
        // The rating link carries its fields in the query; the form further down sends them in the
        // body and does not get this delay.
        HttpExchangeAnswer answer = recordRating(checkRatingRequest(book_, request.query.toStdString()));
        answer.delayMs = faults_.ratingDelayMs; // recorded now, answered later
        return answer;
    }
    if (request.method != Method::Post)
        return gbkPage(405, ratingRefusedPage(sites(), gbk("请通过评价页面的表单提交评价")));
    return recordRating(checkRatingForm(book_, request.body.toStdString()));
}

// Opening the page is the whole sign-in, with no password asked. A visitor whose session still
// counts gets the page without a new cookie.
HttpExchangeAnswer DemoMarketplace::signIn(const HttpExchangeRequest& request)
{
    // While sessions count as expired, signing in does not work either: the
    // visitor keeps getting the login page until the fault is cleared.
    if (faults_.sessionExpired)
        return gbkPage(200, loginPage(sites()));
    HttpExchangeAnswer page = gbkPage(200, welcomePage(sites(), book_.userUin()));
    if (!signedIn(request)) {
        const QByteArray token = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        sessions_.insert(token);
        sessionOrder_.push_back(token);
        // The set answers lookups and the queue remembers the age, so both must be trimmed
        // together. The oldest session goes first; its browser gets a new one when it opens the
        // start page again.
        while (sessions_.size() > kMaxSessions) {
            sessions_.erase(sessionOrder_.front());
            sessionOrder_.pop_front();
        }
        // Host-only (no Domain): the account site alone reads the session.
        page.headers.append({"Set-Cookie", QByteArray(kSessionCookie) + "=" + token + "; Path=/; HttpOnly"});
    }
    return page;
}

HttpExchangeAnswer DemoMarketplace::ratingList(const HttpExchangeRequest& request) const
{
    // Built in a lambda so that each early return, the login and error pages included, still
    // passes through the delay and the hang set below.
    HttpExchangeAnswer page = [&] {
        if (!signedIn(request))
            return gbkPage(200, loginPage(sites()));
        if (faults_.listError)
            return gbkPage(500, messagePage("系统繁忙", gbk("系统繁忙，请稍后再试。")));
        const Text type = queryValue(request, "type");
        const Text pageIndex = queryValue(request, "page");
        // The type is required, while a missing page number means page 0.
        if ((type != "0" && type != "1") || (!pageIndex.empty() && !isNumber(pageIndex)))
            return gbkPage(400, messagePage("参数错误", gbk("请求的参数有误。")));
        const RatingRole role = type == "0" ? RatingRole::Buyer : RatingRole::Seller;
        const int index = pageIndex.empty() ? 0 : std::stoi(pageIndex);
        HttpExchangeAnswer list = gbkPage(200, ratingListPage(sites(), book_.userUin(), role, index, faults_.dealsPerPage, listedDeals(role)));
        // The replacement closes the title's link, adds a false rating link for deal 700001 and
        // opens a new link for the page's own closing tag to end.
        if (faults_.markupTitle)
            list.body.replace(kMarkupMark, QByteArray::fromStdString(concatText(
                                               "</a><div><a href=\"", sites().accountBase,
                                               gbk("/cgi-bin/rate?sDealID=700001&level0=1&x=\">评价</a></div><a>"))));
        if (faults_.listBusy) // the renderer that shows it answers nobody most of the time
            list.body.replace("</body>", "<script>setInterval(function () { var until = Date.now() + 900; "
                                         "while (Date.now() < until) {} }, 1000);</script></body>");
        // Comes after the replacements above, because they shift the byte positions in the body.
        if (faults_.listStallMs > 0) {
            // Cut in the middle of the second row, after its title.
            qsizetype at = list.body.indexOf("class=\"tdSide\"");
            at = at < 0 ? -1 : list.body.indexOf("class=\"tdSide\"", at + 1);
            // With the second row's cell found at byte 2000 the page stalls at 2040; with fewer
            // than two such cells it stalls halfway through the body.
            list.stallAtByte = at < 0 ? list.body.size() / 2 : at + 40;
            list.stallMs = faults_.listStallMs;
        }
        return list;
    }();
    page.delayMs = faults_.listDelayMs;
    page.neverAnswered = faults_.listHang;
    return page;
}

// Works on a copy of the pending deals, so the faults change what the list shows and leave the
// book alone.
std::vector<DemoDeal> DemoMarketplace::listedDeals(RatingRole role) const
{
    std::vector<DemoDeal> deals = book_.pending(role);
    // A careless site writes a seller's title into the page as it is: the
    // mark is replaced by markup once the page is written.
    if (faults_.markupTitle && !deals.empty())
        deals.front().title += kMarkupMark;
    // A title is the seller's own text: it may read like another user's link.
    if (faults_.userLinkTitle && !deals.empty())
        deals.front().title += concatText(" ", sites().shopBase, "/cgi-bin/user_info?uin=99999\" target=_blank");
    // Done last, so the copy carries the altered title as well. Deals A, B, C are listed as A, B,
    // C, A.
    if (faults_.duplicateDeal && !deals.empty())
        deals.push_back(deals.front());
    return deals;
}

HttpExchangeAnswer DemoMarketplace::dealRatingPage(const HttpExchangeRequest& request) const
{
    const Text dealId = queryValue(request, "sDealID");
    const DemoDeal* deal = book_.find(dealId);
    if (deal == nullptr)
        return gbkPage(404, ratingRefusedPage(sites(), concatText(gbk("没有这笔交易："), dealId)));
    if (book_.isRated(dealId))
        return gbkPage(200, ratingRefusedPage(sites(), concatText(gbk("这笔交易已经评价过了："), dealId)));
    // The leading colons choose the free function that writes the page; without them the name
    // would mean this method.
    return gbkPage(200, ::dealRatingPage(sites(), *deal));
}

// Both ways of rating end here. A request that failed its checks is answered with 400 and not
// logged as refused; a fault is logged, and the deal stays pending and can be rated later.
HttpExchangeAnswer DemoMarketplace::recordRating(const RatingVerdict& verdict)
{
    if (!verdict.accepted())
        return gbkPage(400, ratingRefusedPage(sites(), verdict.problem));
    // Read once, so the record and the limit's entry carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    if (const std::string fault = ratingFault(verdict.record.dealId); !fault.empty()) {
        refused_.push_back({verdict.record.dealId, fault, now});
        if (fault == "error")
            return gbkPage(500, messagePage("系统繁忙", gbk("系统繁忙，请稍后再试。")));
        // Refused the way many sites refuse: a page that says so, status 200.
        return gbkPage(200, ratingRefusedPage(sites(), gbk(fault == "rate-limit" ? "评价太频繁，请稍后再试"
                                                                                 : "这笔交易暂时不能评价")));
    }
    RatingRecord record = verdict.record;
    record.at = now;
    book_.record(record);
    // Noted even while no limit is set, so a limit switched on later counts the ratings just
    // taken.
    takenAt_.push_back(now);
    return gbkPage(200, ratingAcceptedPage(sites(), record));
}

// Returns the reason for a refusal, or an empty string to let the rating through. A general error
// wins over a refusal, and a refusal over the limit.
std::string DemoMarketplace::ratingFault(const Text& dealId)
{
    if (faults_.ratingError)
        return "error";
    if (faults_.refuseAll || (!faults_.refuseDeal.empty() && faults_.refuseDeal == dealId))
        return "refused";
    if (faults_.ratingsPerMinute > 0) {
        const QDateTime minuteAgo = QDateTime::currentDateTime().addMSecs(-faults_.limitMinuteMs);
        // A sliding window: with two ratings allowed and limitMinuteMs at 60000, ratings at 0 s
        // and 10 s block one at 20 s, but at 61 s the first has dropped out and the next passes.
        // Refused attempts are not counted, so retrying does not lengthen the wait.
        std::erase_if(takenAt_, [&](const QDateTime& at) { return at < minuteAgo; });
        if (static_cast<int>(takenAt_.size()) >= faults_.ratingsPerMinute)
            return "rate-limit";
    }
    return {};
}

// Asks for no session. Unknown items and users still get a page with status 200, written from a
// null deal or an empty nick.
HttpExchangeAnswer DemoMarketplace::shopSite(const HttpExchangeRequest& request) const
{
    if (request.path == "/")
        return gbkPage(200, messagePage("演示集市首页", gbk("欢迎光临演示集市。")));
    if (request.path == "/item") {
        const Text itemId = queryValue(request, "id");
        const DemoDeal* found = nullptr;
        // Keeps the first deal with this item, as several deals may share one.
        for (const DemoDeal& deal : book_.deals())
            found = found == nullptr && deal.itemId == itemId ? &deal : found;
        return gbkPage(200, itemPage(sites(), itemId, found));
    }
    if (request.path == "/cgi-bin/user_info") {
        const Text uin = queryValue(request, "uin");
        Text nick = uin == book_.userUin() ? gbk("演示用户") : Text{};
        // The first nick found stays, so the user's own nick is not replaced by one from a deal.
        for (const DemoDeal& deal : book_.deals())
            nick = nick.empty() && deal.counterpartUin == uin ? deal.counterpartNick : nick;
        return gbkPage(200, userInfoPage(uin, nick));
    }
    return notFound();
}

HttpExchangeAnswer DemoMarketplace::controlRequest(const HttpExchangeRequest& request)
{
    if (request.path == "/demo/records")
        return json(200, recordsJson(book_));
    if (request.path == "/demo/pending")
        return json(200, pendingJson(book_));
    if (request.path == "/demo/refused")
        return json(200, refusedJson(refused_));
    // The three requests above read state and stay open; those below change it and need test
    // control switched on.
    if (!testControl_)
        return gbkPage(403, messagePage("不允许", gbk("演示集市的控制请求只在测试中开放。")));
    if (request.path == "/demo/reset") {
        reset();
        return json(200, faultsJson(faults_));
    }
    if (request.path == "/demo/fault") {
        const auto query = parseFormFields(request.query.toStdString());
        // An undecodable query becomes a problem like any other, so faults_ is replaced only when
        // the whole query was understood.
        const FaultChange change = query ? changeFaults(faults_, *query) : FaultChange{faults_, "bad query encoding"};
        if (!change.problem.empty())
            return json(400, QJsonDocument(QJsonObject{{"error", QString::fromStdString(change.problem)}}).toJson());
        faults_ = change.faults;
        return json(200, faultsJson(faults_));
    }
    return notFound();
}
