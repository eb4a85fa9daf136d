#pragma once
// The demo marketplace: the project's own stand-in for the real site, which
// cannot be reached from here. It serves the account, shop and chat sites on
// one loopback port, told apart by the Host header (account.localhost,
// shop.localhost, chat.localhost), speaks GBK, signs visitors in to one demo
// account by cookie, and checks every rating strictly against the deal.
//
// Account site:
//   /, /cgi-bin/mypaipai/index         the start page: signs the visitor in
//   /cgi-bin/rating?page=&total=&type= the deals waiting for a rating
//   /cgi-bin/evalrate/rated?...        a rating from a list's rating link
//   /cgi-bin/rate?sDealID=             one deal's rating page and form
//   /cgi-bin/evalrate/submit           (POST) that form
//   /demo/records, /demo/pending       JSON (UTF-8)
//   /demo/refused                      JSON: the ratings it did not take
//   /demo/fault?..., /demo/reset       faults (see changeFaults), seed again;
//                                      only once allowTestControl(true)
// Shop site: /, /item?id=, /cgi-bin/user_info?uin=. Chat site: /pa (an image).

#include <QObject>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "demo/deal_book.h"
#include "demo/demo_types.h"
#include "marketplace/site_config.h"

class LoopbackHttpServer;
struct HttpExchangeRequest;
struct HttpExchangeAnswer;
struct RatingVerdict;

class DemoMarketplace : public QObject {
public:
    // Holds the seed deals; serves nothing before start().
    explicit DemoMarketplace(QObject* parent = nullptr);
    ~DemoMarketplace() override;

    // Listens on 127.0.0.1 at `port`, or at a free port for 0; the bound port,
    // or nothing when it cannot be had. No port whose digits begin with "17"
    // (asked for: refused; drawn: drawn again): the chat link's marker ":17"
    // would be found in the site base itself.
    std::optional<quint16> start(quint16 port = 0);
    // Sessions signed in so far, at most kMaxSessions (the oldest go first).
    std::size_t sessionCount() const { return sessions_.size(); }
    quint16 port() const { return port_; }
    // The three site bases at the bound port.
    SiteConfig sites() const;
    const Text& userUin() const { return book_.userUin(); }

    // The seed deals again, no records, no faults. Sign-ins stay.
    void reset();
    // These deals instead, all pending; the records are forgotten.
    void setDeals(std::vector<DemoDeal> deals);
    std::vector<DemoDeal> pendingDeals(RatingRole role) const { return book_.pending(role); }
    const std::vector<RatingRecord>& records() const { return book_.records(); }

    void setFaults(const DemoFaults& faults) { faults_ = faults; }
    const DemoFaults& faults() const { return faults_; }
    // The ratings that came and were not taken, in order.
    const std::vector<RefusedRating>& refused() const { return refused_; }

    // The state-changing control requests answer only when a test allows
    // them: a visitor of a demo run cannot change or reset it.
    void allowTestControl(bool allowed) { testControl_ = allowed; }

    static constexpr std::size_t kMaxSessions = 256;

private:
    HttpExchangeAnswer answer(const HttpExchangeRequest& request);
    HttpExchangeAnswer accountSite(const HttpExchangeRequest& request);
    HttpExchangeAnswer shopSite(const HttpExchangeRequest& request) const;
    HttpExchangeAnswer controlRequest(const HttpExchangeRequest& request);
    HttpExchangeAnswer signIn(const HttpExchangeRequest& request);
    HttpExchangeAnswer ratingList(const HttpExchangeRequest& request) const;
    HttpExchangeAnswer dealRatingPage(const HttpExchangeRequest& request) const;
    HttpExchangeAnswer recordRating(const RatingVerdict& verdict);
    bool signedIn(const HttpExchangeRequest& request) const;
    // Why a rating that passed the checks is not taken now; empty: taken.
    std::string ratingFault(const Text& dealId);
    std::vector<DemoDeal> listedDeals(RatingRole role) const;

    DealBook book_;
    DemoFaults faults_;
    std::vector<RefusedRating> refused_;
    std::vector<QDateTime> takenAt_; // for the per-minute limit
    bool testControl_ = false;
    std::set<QByteArray> sessions_;
    std::deque<QByteArray> sessionOrder_; // oldest first
    std::unique_ptr<LoopbackHttpServer> server_;
    quint16 port_ = 0;
};
