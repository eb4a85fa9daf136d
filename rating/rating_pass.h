#pragma once
// One rating pass over a fresh list page, planned from one snapshot: the
// page's rows and the run's inputs as they stood at Start. Every row with a
// deal number is visited; a deal listed twice is sent once; a row whose
// numbers are not safe to put into a request is skipped. The run walks the
// plan one step at a time; the dry run prints it.

#include <optional>
#include <vector>

#include "marketplace/pending_deals.h"
#include "marketplace/rating_request.h"
#include "text/text.h"

// The hidden browser that row `row` (1-based) is sent through when it is
// free: rows 1..10 each have their own, row 11 shares with row 4, rows 12
// and above with row 9.
Text browserForRow(int row);

// A deal or account number from the page goes into a request only when it
// is made of digits and "-", the forms the marketplace uses: anything else
// could add to or cut the request.
bool isSafeNumber(const Text& number);
// A row with a deal number that may go into a request: safe numbers, and a
// user link and chat link (where there is one) that name the same person.
bool isSendable(const PendingDeal& deal);
// Its numbers are safe, but its user and chat links name two people.
bool linksDisagree(const PendingDeal& deal);

struct PlannedRow {
    enum class Kind {
        NoDeal,    // the page head, or a row without rating link
        Send,      // a rating goes out for it
        Unsafe,    // its numbers are not safe, or its user and chat links disagree
        Duplicate, // its deal was planned earlier in this pass
        Listed,    // its counterpart is one the user never rates
    };
    int row = 0;
    PendingDeal deal;
    Kind kind = Kind::NoDeal;
    Text url;      // Send: the submission address
    Text buyerUin; // Send: the buyer number the submission carries
};

struct PassPlan {
    std::vector<PlannedRow> rows;
    std::size_t dealRows = 0;   // rows with a deal number
    std::size_t distinctDeals = 0;
    std::size_t sendRows = 0;   // rows a rating goes out for
    std::size_t listedDeals = 0; // distinct deals whose counterpart is never rated
};

PassPlan planPass(const std::vector<PendingDeal>& rows, const SiteConfig& sites, const RatingInputs& inputs);

// The rows the run may still have to do with: a deal of a counterpart the
// user never rates is none of its business, neither to send nor to count as
// left unrated.
std::vector<PendingDeal> rowsNotListed(const PassPlan& plan);

// When every deal the page shows is one of a counterpart never rated, the
// run has done all it is to do: the number of those deals. Nothing when
// any deal is left to send or could not be rated.
std::optional<std::size_t> onlyListedDealsLeft(const PassPlan& plan);

// The plan walked a row at a time: the run takes the next row on each step.
class RatingPass {
public:
    explicit RatingPass(PassPlan plan) : plan_(std::move(plan)) {}

    const PassPlan& plan() const { return plan_; }
    bool finished() const { return next_ >= plan_.rows.size(); }
    // The row the next step handles; only while not finished.
    const PlannedRow& current() const { return plan_.rows[next_]; }
    void advance()
    {
        sendRowsVisited_ += current().kind == PlannedRow::Kind::Send ? 1 : 0;
        ++next_;
    }
    std::size_t visited() const { return next_; }
    std::size_t sendRowsVisited() const { return sendRowsVisited_; }

private:
    PassPlan plan_;
    std::size_t next_ = 0;
    std::size_t sendRowsVisited_ = 0;
};
