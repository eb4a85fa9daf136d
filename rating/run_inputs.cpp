#include "run_inputs.h"

#include "platform/encoding.h"
#include "rating/rating_texts.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

bool allDigits(const Text& text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == Text::npos;
}

} // namespace

std::optional<int> intervalFromText(const Text& text)
{
    if (text.empty() || text.find_first_not_of("0123456789") != Text::npos || text.size() > 6)
        return std::nullopt;
    const auto seconds = static_cast<int>(truncateToInteger(textToNumber(text)));
    if (seconds < kMinimumIntervalSeconds || seconds > kMaximumIntervalSeconds)
        return std::nullopt;
    return seconds;
}

std::variant<RunInputs, Text> readRunInputs(std::string_view typedText, const Text& qq, bool buyer,
                                            const Text& interval, bool textsInTurn)
{
    if (compareText(qq, "") == 0)
        return gbk("你必须先填写上您的QQ号码！");
    // The number goes into every rating request: anything but digits could
    // cut the request or add to it.
    if (!allDigits(qq))
        return gbk("QQ号码只能填写数字！");
    // Checked before anything is sent: the marketplace refuses an empty
    // rating, and would get "?" for a character GBK lacks.
    Text ratingText = utf8ToGbk(typedText);
    if (!textsInTurn) {
        if (squeezeText(ratingText).empty())
            return gbk("评价内容是空的：请填写评价内容，或在“评价内容库...”里填写几条");
        const RatingTextCheck checked = checkRatingText(typedText);
        if (checked.fault != RatingTextCheck::Fault::None)
            return concatText(gbk("评价内容"), checked.problem,
                              checked.fault == RatingTextCheck::Fault::TooLong ? gbk("。一个汉字算2字节，请删减后再开始")
                                                                               : gbk("。请删去后再开始"));
        ratingText = checked.text;
    }
    const std::optional<int> seconds = intervalFromText(interval);
    if (!seconds) {
        const bool tooLarge = allDigits(interval) && (interval.size() > 6 || textToNumber(interval) > kMaximumIntervalSeconds);
        return tooLarge ? gbk("数字不要大于86400") : gbk("数字不要小于8");
    }
    return RunInputs{RatingInputs{ratingText, qq, buyer}, *seconds};
}
