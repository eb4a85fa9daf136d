#include "demo_control.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/encoding.h"

namespace {

// The longest slow list page a test may ask for: a slow page, not a hung one.
constexpr int kMaxListDelayMs = 60000;

QString unicode(const Text& gbkText)
{
    return QString::fromStdString(gbkToUtf8(gbkText));
}

const char* roleName(RatingRole role)
{
    return role == RatingRole::Buyer ? "buyer" : "seller";
}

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

QByteArray faultsJson(const DemoFaults& faults)
{
    return QJsonDocument(QJsonObject{{"listDelayMs", faults.listDelayMs},
                                     {"listError", faults.listError},
                                     {"sessionExpired", faults.sessionExpired}})
        .toJson();
}

FaultChange changeFaults(const DemoFaults& current, const FormFields& query)
{
    DemoFaults faults = formValue(query, "clear") == Text("1") ? DemoFaults{} : current;
    const bool slow = formValue(query, "list") == Text("slow");
    for (const auto& [name, value] : query) {
        if ((name == "clear" && value == "1") || (name == "ms" && slow))
            continue;
        if (name == "list" && value == "slow") {
            const Text ms = formValue(query, "ms").value_or(Text{});
            const bool digits = !ms.empty() && ms.size() <= 5 && ms.find_first_not_of("0123456789") == Text::npos;
            const int delay = digits ? std::stoi(ms) : -1;
            if (delay < 0 || delay > kMaxListDelayMs)
                return {current, "list=slow needs ms=0.." + std::to_string(kMaxListDelayMs)};
            faults.listDelayMs = delay;
        } else if (name == "list" && value == "error") {
            faults.listError = true;
        } else if (name == "list" && value == "normal") {
            faults.listDelayMs = 0;
            faults.listError = false;
        } else if (name == "session" && (value == "expired" || value == "valid")) {
            faults.sessionExpired = value == "expired";
        } else {
            return {current, "unknown fault: " + gbkToUtf8(name) + "=" + gbkToUtf8(value)};
        }
    }
    return {faults, {}};
}
