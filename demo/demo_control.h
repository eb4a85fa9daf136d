#pragma once
// The marketplace's control side for tests and scripts: what was recorded and
// what is pending as JSON, and faults asked for in a query.

#include <QByteArray>
#include <optional>
#include <string>
#include <vector>

#include "demo/deal_book.h"
#include "demo/form_fields.h"

// {"user": ..., "records": [{"dealId", "role" ("buyer"|"seller"), "buyerUin",
// "sellerUin", "level", "text" (UTF-8), "textGbkHex", "at" (ISO 8601, local
// time with milliseconds), "channel" ("ratingLink"|"ratingForm")}, ...]}
QByteArray recordsJson(const DealBook& book);

// {"user": ..., "buyer": [deal, ...], "seller": [deal, ...]}, each deal as
// {"dealId", "title", "counterpartUin", "counterpartNick", "itemId"}.
QByteArray pendingJson(const DealBook& book);

QByteArray faultsJson(const DemoFaults& faults);

// {"refused": [{"dealId", "reason" ("refused"|"rate-limit"|"error"), "at"}, ...]}
QByteArray refusedJson(const std::vector<RefusedRating>& refused);

// `current` changed by the query's words: "list=slow&ms=N",
// "list=stall&ms=N", "list=hang", "list=error", "list=normal",
// "rating=error", "rating=refuse", "refuse=DEALID", "perMinute=N",
// "rating=normal", "title=markup", "title=plain", "title=userlink",
// "list=duplicate", "list=busy", "rating=login", "rating=signinform", "pageSize=N", "ratingMs=N", "session=expired",
// "session=valid", "clear=1" (applied first). The problem in words when the
// query holds anything else.
struct FaultChange {
    DemoFaults faults;
    std::string problem;
};
FaultChange changeFaults(const DemoFaults& current, const FormFields& query);
