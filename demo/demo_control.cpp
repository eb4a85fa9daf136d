/*
 * Writes the demo marketplace's state as JSON and turns the words of a query into a changed set of
 * faults. The writers read the deal book, the faults or the refused ratings without changing them,
 * and text held as GBK is converted on its way out. changeFaults works on a copy and stores
 * nothing itself: it hands back either the new faults with an empty problem, or the faults it was
 * given with the problem in words, and the caller decides what to keep.
 */
#include "demo_control.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/encoding.h"
#include "text/text_services.h"

namespace {

// The longest slow list page a test may ask for: a slow page, not a hung one.
constexpr int kMaxListDelayMs = 60000;

// Needed for each field held as GBK: its bytes put into JSON unconverted would garble Chinese
// titles and nicks.
QString unicode(const Text& gbkText)
{
    return QString::fromStdString(gbkToUtf8(gbkText));
}

const char* roleName(RatingRole role)
{
    return role == RatingRole::Buyer ? "buyer" : "seller";
}

// Keeps the order of the deals. An empty list gives an empty array, so the key in the answer stays
// present.
QJsonArray dealsJson(const std::vector<DemoDeal>& deals)
{
    QJsonArray array;
    for (const DemoDeal& deal : deals) {
        array.append(QJsonObject{{"dealId", unicode(deal.dealId)},
                                 {"title", unicode(deal.title)},
                                 {"counterpartUin", unicode(deal.counterpartUin)},
                                 {"counterpartNick", unicode(deal.counterpartNick)},
                                 {"itemId", unicode(deal.itemId)}});
    }
    return array;
}

} // namespace

// The rating text goes out twice: readable, from the UTF-8 copy, and as the hex of its GBK bytes,
// so that a test can compare the exact bytes. A text of "x" gives textGbkHex "78".
QByteArray recordsJson(const DealBook& book)
{
    QJsonArray records;
    for (const RatingRecord& r : book.records()) {
        records.append(QJsonObject{
            {"dealId", unicode(r.dealId)},
            {"role", roleName(r.role)},
            {"buyerUin", unicode(r.buyerUin)},
            {"sellerUin", unicode(r.sellerUin)},
            {"level", r.level},
            {"text", QString::fromStdString(r.textUtf8)},
            {"textGbkHex", QString::fromLatin1(QByteArray::fromStdString(r.textGbk).toHex())},
            {"at", r.at.toString(Qt::ISODateWithMs)},
            {"channel", r.channel == RatingChannel::RatingLink ? "ratingLink" : "ratingForm"},
        });
    }
    return QJsonDocument(QJsonObject{{"user", unicode(book.userUin())}, {"records", records}}).toJson();
}

QByteArray pendingJson(const DealBook& book)
{
    return QJsonDocument(QJsonObject{{"user", unicode(book.userUin())},
                                     {"buyer", dealsJson(book.pending(RatingRole::Buyer))},
                                     {"seller", dealsJson(book.pending(RatingRole::Seller))}})
        .toJson();
}

// The keys are field names of DemoFaults, not the words changeFaults takes: after list=slow&ms=200
// the answer shows listDelayMs as 200.
QByteArray faultsJson(const DemoFaults& faults)
{
    return QJsonDocument(QJsonObject{{"listDelayMs", faults.listDelayMs},
                                     {"listError", faults.listError},
                                     {"sessionExpired", faults.sessionExpired},
                                     {"listStallMs", faults.listStallMs},
                                     {"listHang", faults.listHang},
                                     {"ratingError", faults.ratingError},
                                     {"refuseAll", faults.refuseAll},
                                     {"refuseDeal", unicode(faults.refuseDeal)},
                                     {"ratingsPerMinute", faults.ratingsPerMinute},
                                     {"markupTitle", faults.markupTitle},
                                     {"userLinkTitle", faults.userLinkTitle},
                                     {"duplicateDeal", faults.duplicateDeal},
                                     {"dealsPerPage", faults.dealsPerPage},
                                     {"ratingDelayMs", faults.ratingDelayMs},
                                     {"ratingLogin", faults.ratingLogin},
                                     {"ratingSignInForm", faults.ratingSignInForm},
                                     {"listBusy", faults.listBusy}})
        .toJson();
}

QByteArray refusedJson(const std::vector<RefusedRating>& refused)
{
    QJsonArray array;
    for (const RefusedRating& r : refused)
        array.append(QJsonObject{{"dealId", unicode(r.dealId)},
                                 {"reason", QString::fromStdString(r.reason)},
                                 {"at", r.at.toString(Qt::ISODateWithMs)}});
    return QJsonDocument(QJsonObject{{"refused", array}}).toJson();
}

namespace {

// A small whole number from the query, or -1.
int smallNumber(const std::optional<Text>& text, int limit)
{
    const Text value = text.value_or(Text{});
    // At most five digits keep std::stoi within the range of int, and a sign fails the digit test,
    // so -1 can stand for a bad value alone.
    const bool digits = value.size() <= 5 && isAllDigits(value);
    const int number = digits ? std::stoi(value) : -1;
    // The limit itself is allowed: with a limit of 60000, "60000" gives 60000 and "60001" gives
    // -1, while "100000" has already failed on its length.
    return number > limit ? -1 : number;
}

} // namespace

// All or nothing: a bad pair returns `current`, even when pairs before it had already changed the
// copy. Good pairs apply in query order, so perMinute=10&rating=normal ends with no limit, and
// rating=normal&perMinute=10 ends with a limit of 10.
FaultChange changeFaults(const DemoFaults& current, const FormFields& query)
{
    // Looked up before the loop, so clear=1 takes effect first wherever it stands in the query and
    // does not wipe out the pairs before it.
    DemoFaults faults = formValue(query, "clear") == Text("1") ? DemoFaults{} : current;
    const Text list = formValue(query, "list").value_or(Text{});
    // An ms field is accepted beside a slow or stalled list; without one it falls through to the
    // unknown fault below.
    const bool timed = list == "slow" || list == "stall";
    for (const auto& [name, value] : query) {
        if ((name == "clear" && value == "1") || (name == "ms" && timed))
            continue;
        if (name == "list" && (value == "slow" || value == "stall")) {
            // The delay is a field of its own, so it is looked up by name and may stand before or
            // after the list field.
            const int ms = smallNumber(formValue(query, "ms"), kMaxListDelayMs);
            if (ms < 0)
                return {current, "list=" + value + " needs ms=0.." + std::to_string(kMaxListDelayMs)};
            (value == "slow" ? faults.listDelayMs : faults.listStallMs) = ms;
        } else if (name == "list" && value == "hang") {
            faults.listHang = true;
        } else if (name == "rating" && value == "error") {
            faults.ratingError = true;
        } else if (name == "rating" && value == "refuse") {
            faults.refuseAll = true;
        } else if (name == "rating" && value == "login") {
            faults.ratingLogin = true;
        } else if (name == "rating" && value == "signinform") {
            faults.ratingSignInForm = true;
        } else if (name == "list" && value == "busy") {
            faults.listBusy = true;
        } else if (name == "rating" && value == "normal") {
            // Takes back all the rating faults, the single refused deal, the limit and the delay
            // included; list, title and session faults stay.
            faults.ratingError = faults.refuseAll = faults.ratingLogin = faults.ratingSignInForm = false;
            faults.refuseDeal.clear();
            faults.ratingsPerMinute = 0;
            faults.ratingDelayMs = 0;
        } else if (name == "refuse" && !value.empty()) {
            // An empty deal id does not get here and is reported as unknown; rating=normal is what
            // lifts the refusal.
            faults.refuseDeal = value;
        } else if (name == "perMinute") {
            const int limit = smallNumber(value, 10000);
            if (limit < 0)
                return {current, "perMinute needs a whole number"};
            faults.ratingsPerMinute = limit;
        } else if (name == "title" && (value == "markup" || value == "plain" || value == "userlink")) {
            // One assignment each, so the two title faults exclude each other, and title=plain
            // turns both off.
            faults.markupTitle = value == "markup";
            faults.userLinkTitle = value == "userlink";
        } else if (name == "list" && value == "duplicate") {
            faults.duplicateDeal = true;
        } else if (name == "pageSize") {
            const int size = smallNumber(value, 1000);
            if (size < 0)
                return {current, "pageSize needs a whole number"};
            faults.dealsPerPage = size;
        } else if (name == "ratingMs") {
            const int ms = smallNumber(value, kMaxListDelayMs);
            if (ms < 0)
                return {current, "ratingMs needs 0.." + std::to_string(kMaxListDelayMs)};
            faults.ratingDelayMs = ms;
        } else if (name == "list" && value == "error") {
            faults.listError = true;
        } else if (name == "list" && value == "normal") {
            // The page size and the doubled deal count as list faults and go too; the title faults
            // and the session stay as they are.
            faults.listDelayMs = faults.listStallMs = 0;
            faults.listError = faults.listHang = faults.duplicateDeal = faults.listBusy = false;
            faults.dealsPerPage = 0;
        } else if (name == "session" && (value == "expired" || value == "valid")) {
            faults.sessionExpired = value == "expired";
        } else {
            // The names and values are GBK, while the problem is UTF-8 text like the other
            // messages.
            return {current, "unknown fault: " + gbkToUtf8(name) + "=" + gbkToUtf8(value)};
        }
    }
    return {faults, {}};
}
