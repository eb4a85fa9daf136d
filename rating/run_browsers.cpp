#include "run_browsers.h"

#include "platform/encoding.h"
#include "text/text_services.h"

namespace {

const Text& namePrefix() { return "网页浏览框"_gbk; }

} // namespace

Text browserName(int number) { return namePrefix() + integerToText(number); }

std::optional<int> browserNumber(const Text& name)
{
    if (name.rfind(namePrefix(), 0) != 0)
        return std::nullopt;
    const Text digits = name.substr(namePrefix().size());
    if (!isAllDigits(digits) || digits.size() > 2 || digits.front() == '0')
        return std::nullopt;
    const int number = std::stoi(digits);
    if (number < kShownBrowser || number > kLastRatingBrowser)
        return std::nullopt;
    return number;
}

BrowserRole browserRole(int number)
{
    if (number == kShownBrowser)
        return BrowserRole::Shown;
    return number == kListBrowser ? BrowserRole::List : BrowserRole::Rating;
}
