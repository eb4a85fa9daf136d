#include "rating_pass.h"

#include "platform/encoding.h"
#include "text/text_services.h"

Text browserForRow(int row)
{
    int browser = 4;
    if (row >= 1 && row <= 10)
        browser = 13 - row;
    else if (row == 11)
        browser = 9;
    return "网页浏览框"_gbk + integerToText(browser);
}

bool isSafeNumber(const Text& number)
{
    return !number.empty() && number.find_first_not_of("0123456789-") == Text::npos;
}

RatingPass::RatingPass(std::vector<PendingDeal> rows, SiteConfig sites)
    : rows_(std::move(rows)), sites_(std::move(sites))
{
}

RowOutcome RatingPass::visitNext(const RatingInputs& inputs)
{
    RowOutcome outcome;
    if (finished())
        return outcome;
    const PendingDeal& deal = rows_[next_];
    outcome.row = static_cast<int>(next_) + 1;
    if (!deal.dealId.empty() && !(isSafeNumber(deal.dealId) && isSafeNumber(deal.counterpartUin))) {
        outcome.skipped = true;
    } else if (!deal.dealId.empty()) {
        outcome.submission = RowSubmission{browserForRow(outcome.row),
                                           buildRatingUrl(sites_, deal.dealId, deal.counterpartUin, inputs),
                                           ratingRoles(inputs, deal.counterpartUin).buyerUin};
    } else {
        ++emptyRowCount_;
    }
    ++next_;
    // The first row without a deal number is the page head; a second one,
    // or a page that never split, means nothing is left to rate.
    complete_ = emptyRowCount_ > 1 || rows_.size() < 2;
    outcome.runComplete = complete_;
    return outcome;
}
