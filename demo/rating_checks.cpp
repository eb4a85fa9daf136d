/*
 * Decides whether a rating is acceptable, either as the query of a rating link or as a posted
 * form. Both paths decode the fields, check the deal, then the text, and end in accept, which
 * builds the record; the first problem found ends the check with a GBK message. The deal book is
 * only read here, so entering the record is up to the caller. The link path insists on an exact
 * request, while the form path allows any order of fields.
 */
#include "rating_checks.h"

#include <array>

#include "demo/form_fields.h"
#include "platform/encoding.h"
#include "text/text_helpers.h"

namespace {

// The keys of a rating request, in the order the rating links' requests
// carry them; anything else is not a request of ours.
constexpr std::array<std::string_view, 14> kRequestKeys = {
    "sDealId", "sDsr1", "sDsr2", "sDsr3", "sChildDealId0", "sEvalReason0", "bChecked0",
    "level0", "ratecontent0", "evalNums", "nOperaterRole", "nBuyerUin", "nSellerUin", "nIsNewDeal",
};

// These match the names of the controls in the deal's rating page. The deal key ends in "ID" here
// but in "Id" in the link's request, and names are compared exactly.
constexpr std::array<std::string_view, 4> kFormKeys = {"sDealID", "level", "ratecontent", "rateSubmit"};

// Converts only the reason. `detail` must be GBK already, as received values and the results of
// expectedGot are.
RatingVerdict refuse(std::string_view utf8Reason, std::string_view detail = {})
{
    return {concatText(gbk(utf8Reason), detail), {}};
}

Text expectedGot(std::string_view key, std::string_view expected, std::string_view got)
{
    return concatText(key, gbk(" 应为“"), expected, gbk("”，收到“"), got, gbk("”"));
}

// Bytes count as GBK text when the way to UTF-8 and back returns them unchanged.
bool isGbkText(const Text& bytes)
{
    return utf8ToGbk(gbkToUtf8(bytes)) == bytes;
}

Text roleName(RatingRole role)
{
    return gbk(role == RatingRole::Buyer ? "买家" : "卖家");
}

// The checks both ways of rating share: the deal is the user's and still
// waits for his rating, and the rating text is there and is GBK.
std::optional<RatingVerdict> dealProblem(const DealBook& book, const Text& dealId)
{
    if (dealId.empty())
        return refuse("缺少交易单号");
    if (book.find(dealId) == nullptr)
        return refuse("没有这笔交易：", dealId);
    if (book.isRated(dealId))
        return refuse("这笔交易已经评价过了：", dealId);
    return std::nullopt;
}

std::optional<RatingVerdict> textProblem(const Text& text)
{
    if (text.empty())
        return refuse("评价内容不能为空");
    if (!isGbkText(text))
        return refuse("评价内容不是有效的 GBK 文字");
    return std::nullopt;
}

// To be called after all checks have passed. Role and both numbers are taken from the deal and the
// book, not from the request, and the record's time is not set here.
RatingVerdict accept(const DealBook& book, const DemoDeal& deal, int level, const Text& text, RatingChannel channel)
{
    RatingRecord record;
    record.dealId = deal.dealId;
    record.role = deal.userRole;
    record.buyerUin = book.buyerUin(deal);
    record.sellerUin = book.sellerUin(deal);
    record.level = level;
    record.textGbk = text;
    record.textUtf8 = gbkToUtf8(text);
    record.channel = channel;
    return {{}, std::move(record)};
}

Text joinedNames(const FormFields& fields)
{
    Text names;
    for (const FormField& field : fields)
        names += (names.empty() ? "" : "&") + field.name;
    return names;
}

} // namespace

RatingVerdict checkRatingRequest(const DealBook& book, std::string_view encodedQuery)
{
    const auto parsed = parseFormFields(encodedQuery);
    if (!parsed)
        return refuse("请求的编码有误");
    const FormFields& fields = *parsed;
    // Number, order and spelling of the keys must all agree. Comparing the sizes first keeps the
    // index inside kRequestKeys.
    bool keysMatch = fields.size() == kRequestKeys.size();
    for (std::size_t i = 0; keysMatch && i < fields.size(); ++i)
        keysMatch = fields[i].name == kRequestKeys[i];
    if (!keysMatch)
        return refuse("请求参数不符，收到：", joinedNames(fields));
    // Dereferencing without a test relies on the key check above, which has shown that each of the
    // fourteen keys is present.
    const auto value = [&](std::string_view key) { return *formValue(fields, key); };

    const Text dealId = value("sDealId");
    if (auto problem = dealProblem(book, dealId))
        return *problem;
    // dealProblem has just ruled out an unknown deal, so find does not return null here.
    const DemoDeal& deal = *book.find(dealId);
    // Built without refuse because the message is already GBK, and refuse would convert its first
    // argument from UTF-8.
    if (value("sChildDealId0") != dealId)
        return {expectedGot("sChildDealId0", dealId, value("sChildDealId0")), {}};

    const Text role = value("nOperaterRole");
    const Text dealRole = deal.userRole == RatingRole::Buyer ? "0" : "1";
    // A value that is no role at all gets a different message from a valid role that is the wrong
    // one for this deal.
    if (role != "0" && role != "1")
        return refuse("评价身份无效：", expectedGot("nOperaterRole", "0/1", role));
    if (role != dealRole)
        return refuse("评价身份不符，这笔交易中您是", concatText(roleName(deal.userRole), gbk("："),
                                                                 expectedGot("nOperaterRole", dealRole, role)));
    if (value("nBuyerUin") != book.buyerUin(deal))
        return refuse("买家号码不符：", expectedGot("nBuyerUin", book.buyerUin(deal), value("nBuyerUin")));
    if (value("nSellerUin") != book.sellerUin(deal))
        return refuse("卖家号码不符：", expectedGot("nSellerUin", book.sellerUin(deal), value("nSellerUin")));

    // The rating links leave the detailed scores and the reason empty and
    // give one positive rating of the deal itself.
    const std::pair<std::string_view, std::string_view> fixed[] = {
        {"sDsr1", ""}, {"sDsr2", ""}, {"sDsr3", ""}, {"sEvalReason0", ""},
        {"bChecked0", "1"}, {"level0", "3"}, {"evalNums", "1"},
        {"nIsNewDeal", dealId.find('-') != Text::npos ? "1" : "0"},
    };
    for (const auto& [key, expected] : fixed) {
        if (value(key) != expected)
            return refuse("参数不符：", expectedGot(key, expected, value(key)));
    }
    const Text text = value("ratecontent0");
    if (auto problem = textProblem(text))
        return *problem;
    // The level can be a constant because level0 has just been found to be "3".
    return accept(book, deal, 3, text, RatingChannel::RatingLink);
}

RatingVerdict checkRatingForm(const DealBook& book, std::string_view encodedBody)
{
    const auto parsed = parseFormFields(encodedBody);
    if (!parsed)
        return refuse("表单的编码有误");
    const FormFields& fields = *parsed;
    // Each field must be known and appear once. Missing fields pass this loop; the deal number,
    // level and text are asked for below, and the submit button may be absent.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        bool known = false;
        for (std::string_view key : kFormKeys)
            known = known || fields[i].name == key;
        // Compares with the earlier fields, so a second "level" is refused; formValue would
        // quietly use the first.
        for (std::size_t j = 0; known && j < i; ++j)
            known = fields[j].name != fields[i].name;
        if (!known)
            return refuse("表单字段不符：", fields[i].name);
    }
    const Text dealId = formValue(fields, "sDealID").value_or(Text{});
    if (auto problem = dealProblem(book, dealId))
        return *problem;
    const auto level = formValue(fields, "level");
    if (!level)
        return refuse("请选择评价等级");
    // Allows exactly one of three single digits, on which the conversion below depends: '2' - '0'
    // gives 2.
    if (*level != "1" && *level != "2" && *level != "3")
        return refuse("评价等级无效：", *level);
    const Text text = formValue(fields, "ratecontent").value_or(Text{});
    if (auto problem = textProblem(text))
        return *problem;
    return accept(book, *book.find(dealId), (*level)[0] - '0', text, RatingChannel::RatingForm);
}
