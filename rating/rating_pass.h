#pragma once
// One rating pass over a list page, row by row: which rows are sent, to
// which hidden browser, and when the run is complete. The controller reads
// the boxes anew for each row and does the sending and waiting; the dry run
// walks the same steps without a browser.

#include <optional>
#include <vector>

#include "rating/pending_deals.h"
#include "rating/rating_request.h"
#include "text/text.h"

// The hidden browser that row `row` (1-based) is sent through: rows 1..10
// each have their own, row 11 shares with row 4, rows 12 and above with
// row 9.
Text browserForRow(int row);

struct RowSubmission {
    Text browser;  // control name, GBK
    Text url;
    Text buyerUin; // the buyer number the submission carries
};

// A deal or account number from the page goes into a request only when it
// is made of digits and "-", the forms the marketplace uses: anything else
// could add to or cut the request.
bool isSafeNumber(const Text& number);

struct RowOutcome {
    int row = 0;
    std::optional<RowSubmission> submission; // none for a row without deal number, or skipped
    bool skipped = false;                    // has a deal number, but not a safe one (or no safe counterpart)
    bool runComplete = false;                // the pass ends after this row
};

class RatingPass {
public:
    RatingPass(std::vector<PendingDeal> rows, SiteConfig sites);

    std::size_t rowCount() const { return rows_.size(); }
    // True when every row was visited or the run was found complete.
    bool finished() const { return complete_ || next_ >= rows_.size(); }
    bool runComplete() const { return complete_; }

    // The row the next visit handles; only while not finished.
    const PendingDeal& nextRow() const { return rows_[next_]; }
    int nextRowNumber() const { return static_cast<int>(next_) + 1; }

    // Visits the next row with the inputs as they stand now.
    RowOutcome visitNext(const RatingInputs& inputs);

private:
    std::vector<PendingDeal> rows_;
    SiteConfig sites_;
    std::size_t next_ = 0;
    int emptyRowCount_ = 0;
    bool complete_ = false;
};
