/*
 * Plans a rating pass over a saved page and writes the plan as JSON lines, one for each planned
 * row and a closing summary. Parsing and the choice of rows belong to parsePendingDeals and
 * planPass; this code only puts their result into text, turning GBK into UTF-8 on the way.
 */
#include "inspect_command.h"

#include "program/json_text.h"
#include "platform/encoding.h"
#include "rating/rating_pass.h"

namespace {

std::string jsonText(const Text& gbkText) { return jsonString(gbkToUtf8(gbkText)); }

} // namespace

std::string inspectRatingPage(const Text& page, const SiteConfig& sites, const RatingInputs& inputs)
{
    const PassPlan plan = planPass(parsePendingDeals(page, sites), sites, inputs);
    std::string out;
    for (const PlannedRow& row : plan.rows) {
        const bool sent = row.kind == PlannedRow::Kind::Send;
        out += "{\"row\": " + std::to_string(row.row);
        out += ", \"title\": " + jsonText(row.deal.title);
        out += ", \"dealId\": " + jsonText(row.deal.dealId);
        out += ", \"counterpartUin\": " + jsonText(row.deal.counterpartUin);
        // Only a Send row names a browser and an address; for other kinds null is written bare,
        // without quotes.
        out += ", \"browser\": " + (sent ? jsonText(browserForRow(row.row)) : "null");
        out += ", \"url\": " + (sent ? jsonText(row.url) : "null");
        if (row.kind == PlannedRow::Kind::Unsafe)
            out += ", \"skipped\": true";
        // The reason goes straight to jsonString: jsonText would convert it as if it were GBK.
        if (row.kind == PlannedRow::Kind::Listed)
            out += ", \"skipped\": true, \"reason\": " + jsonString("对方QQ在不评价名单中");
        if (row.kind == PlannedRow::Kind::Duplicate)
            out += ", \"duplicate\": true";
        out += "}\n";
    }
    // Only a page without any deal row, or with none but deals of
    // counterparts never rated, ends a run as complete.
    const bool complete = plan.dealRows == 0 || onlyListedDealsLeft(plan).has_value();
    // "rows" counts the planned rows, while "complete" was decided from dealRows, a count of its
    // own.
    out += "{\"rows\": " + std::to_string(plan.rows.size()) + ", \"complete\": " + (complete ? "true" : "false");
    if (plan.listedDeals > 0)
        out += ", \"skippedByList\": " + std::to_string(plan.listedDeals);
    out += "}\n";
    return out;
}
