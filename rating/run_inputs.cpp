#include "run_inputs.h"

#include "platform/encoding.h"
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

std::variant<RunInputs, Text> readRunInputs(const Text& ratingText, const Text& qq, bool buyer,
                                            const Text& interval)
{
    if (compareText(qq, "") == 0)
        return gbk("你必须先填写上您的QQ号码！");
    // The number goes into every rating request: anything but digits could
    // cut the request or add to it.
    if (!allDigits(qq))
        return gbk("QQ号码只能填写数字！");
    const std::optional<int> seconds = intervalFromText(interval);
    if (!seconds) {
        const bool tooLarge = allDigits(interval) && (interval.size() > 6 || textToNumber(interval) > kMaximumIntervalSeconds);
        return tooLarge ? gbk("数字不要大于86400") : gbk("数字不要小于8");
    }
    return RunInputs{RatingInputs{ratingText, qq, buyer}, *seconds, {}};
}
