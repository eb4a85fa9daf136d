/*
 * Walks the deals of a saved page through a RatingPass and reports each row's outcome as a line of
 * JSON, followed by one summary line.
 */
#include "inspect_command.h"

#include "app/json_text.h"
#include "platform/encoding.h"
#include "rating/rating_pass.h"

namespace {

// Conversion comes before escaping: the second byte of a GBK character can be 0x5C, which bytewise
// escaping would take for a backslash.
std::string jsonText(const Text& gbkText) { return jsonString(gbkToUtf8(gbkText)); }

} // namespace

std::string inspectRatingPage(const Text& page, const SiteConfig& sites, const RatingInputs& inputs)
{
    RatingPass pass(parsePendingDeals(page, sites), sites);
    std::string out;
    while (!pass.finished()) {
        // Taken before visitNext handles the row, so that title and ids belong to the same row as
        // the outcome.
        const PendingDeal deal = pass.nextRow();
        const RowOutcome outcome = pass.visitNext(inputs);
        out += "{\"row\": " + std::to_string(outcome.row);
        out += ", \"title\": " + jsonText(deal.title);
        out += ", \"dealId\": " + jsonText(deal.dealId);
        out += ", \"counterpartUin\": " + jsonText(deal.counterpartUin);
        // A row without a submission gets a bare null, distinct from an empty string in quotes.
        out += ", \"browser\": " + (outcome.submission ? jsonText(outcome.submission->browser) : "null");
        out += ", \"url\": " + (outcome.submission ? jsonText(outcome.submission->url) : "null");
        if (outcome.skipped)
            out += ", \"skipped\": true";
        out += "}\n";
    }
    out += "{\"rows\": " + std::to_string(pass.rowCount()) +
           ", \"complete\": " + (pass.runComplete() ? "true" : "false") + "}\n";
    return out;
}
