#include "run_inputs.h"

#include "platform/encoding.h"
#include "rating/rating_texts.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

bool isQqNumber(const Text& text) { return isAllDigits(text); }

tl::expected<int, IntervalFault> checkInterval(const Text& text)
{
    if (!isAllDigits(text))
        return tl::unexpected(IntervalFault::NotANumber);
    // Digit by digit, stopping past the maximum: no length wraps or loses a digit.
    long long seconds = 0;
    for (const char digit : text) {
        seconds = seconds * 10 + (digit - '0');
        if (seconds > kMaximumIntervalSeconds)
            return tl::unexpected(IntervalFault::TooLarge);
    }
    if (seconds < kMinimumIntervalSeconds)
        return tl::unexpected(IntervalFault::TooSmall);
    return static_cast<int>(seconds);
}

Text intervalFaultMessage(IntervalFault fault)
{
    switch (fault) {
    case IntervalFault::TooSmall:
        return gbk("数字不要小于8");
    case IntervalFault::TooLarge:
        return gbk("数字不要大于86400");
    case IntervalFault::NotANumber:
        break;
    }
    return gbk("请填写8到86400之间的整数（秒）");
}

std::optional<int> intervalFromText(const Text& text)
{
    const auto checked = checkInterval(text);
    if (checked)
        return *checked;
    return std::nullopt;
}

tl::expected<RunInputs, Text> readRunInputs(std::string_view typedText, const Text& qq, bool buyer,
                                            const Text& interval, bool textsInTurn)
{
    if (compareText(qq, "") == 0)
        return tl::unexpected(gbk("你必须先填写上您的QQ号码！"));
    // The number goes into every rating request: anything but digits could
    // cut the request or add to it.
    if (!isQqNumber(qq))
        return tl::unexpected(gbk("QQ号码只能填写数字！"));
    // Checked before anything is sent: the marketplace refuses an empty
    // rating, and would get "?" for a character GBK lacks.
    Text ratingText = utf8ToGbk(typedText);
    if (!textsInTurn) {
        if (squeezeText(ratingText).empty())
            return tl::unexpected(gbk("评价内容是空的：请填写评价内容，或在“评价内容库...”（窗口的右键菜单）里填写几条"));
        const RatingTextCheck checked = checkRatingText(typedText);
        if (checked.fault != RatingTextCheck::Fault::None)
            return tl::unexpected(concatText(gbk("评价内容"), checked.problem,
                                             checked.fault == RatingTextCheck::Fault::TooLong
                                                 ? gbk("。一个汉字算2字节，请删减后再开始")
                                                 : gbk("。请删去后再开始")));
        ratingText = checked.text;
    }
    const auto seconds = checkInterval(interval);
    if (!seconds)
        return tl::unexpected(intervalFaultMessage(seconds.error()));
    return RunInputs{RatingInputs{ratingText, qq, buyer}, *seconds, {}};
}
