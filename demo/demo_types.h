#pragma once
// What the demo marketplace knows: the deals that wait for the demo user's
// rating, the ratings it accepted, and the faults a test asked for.

#include <QDateTime>
#include <string>

#include "text/text.h"

// The demo user's side in a deal, with the values of the rating request's
// "nOperaterRole" and of the list page's "type": 0 he bought, 1 he sold.
enum class RatingRole { Buyer = 0, Seller = 1 };

// One deal that waits for the demo user's rating of the other party.
struct DemoDeal {
    Text dealId;          // digits, some with "-" (the marketplace's newer deal numbers)
    Text title;           // GBK
    RatingRole userRole = RatingRole::Seller;
    Text counterpartUin;
    Text counterpartNick; // GBK
    Text itemId;
};

// Where an accepted rating came from.
enum class RatingChannel {
    RatingLink, // the rating request of the list's rating links
    RatingForm, // the form of the deal's own rating page
};

struct RatingRecord {
    Text dealId;
    RatingRole role = RatingRole::Seller;
    Text buyerUin;
    Text sellerUin;
    int level = 0; // 3 positive, 2 neutral, 1 negative
    Text textGbk;
    std::string textUtf8;
    QDateTime at;
    RatingChannel channel = RatingChannel::RatingLink;
};

struct DemoFaults {
    int listDelayMs = 0;          // the list page is answered this much later
    bool listError = false;       // the list page is a server error page
    bool sessionExpired = false;  // every visitor counts as signed out
    int listStallMs = 0;          // the list page's body stops this long in the middle of a row
    bool listHang = false;        // the list request is never answered
    bool ratingError = false;     // every rating gets a server error page; nothing is recorded
    bool refuseAll = false;       // every rating is refused (an error page, nothing recorded)
    Text refuseDeal;              // ratings of this deal are refused
    int ratingsPerMinute = 0;     // ratings beyond this many in a minute are refused; 0: no limit
    int limitMinuteMs = 60000;    // the limit's minute: shorter where a test runs on a faster clock
    bool markupTitle = false;     // the first listed deal's title carries a rating link of its own
    bool userLinkTitle = false;   // the first listed deal's title holds the text of another user's link
    bool duplicateDeal = false;   // the first listed deal is listed twice
    int dealsPerPage = 0;         // deals on one list page; 0: the site's usual number
    int ratingDelayMs = 0;        // a rating is recorded at once but answered this much later
    bool ratingLogin = false;     // every rating is answered with the login page (200); nothing is recorded
    // Every rating is answered at its own address with a sign-in form whose
    // title and address name no login (200); nothing is recorded.
    bool ratingSignInForm = false;
    bool listBusy = false;        // the list page's own script keeps the page busy 900 ms of every second

    bool operator==(const DemoFaults&) const = default;
};

// A rating the marketplace did not take, with why: "refused", "rate-limit"
// or "error" (a server error page).
struct RefusedRating {
    Text dealId;
    std::string reason;
    QDateTime at;
};
