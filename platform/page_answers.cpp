/*
 * Turns doubles reported by a page into bounded integers. For a markup in parts, announced()
 * checks the first answer and builds the tally, then take() must be called once for each later
 * part, in order, until complete() holds. The range checks come before the casts, because
 * converting NaN or an out-of-range double to an integer is undefined.
 */
#include "page_answers.h"

#include <algorithm>
#include <cmath>

namespace {

// The part count the page's cut gives a markup of `length` units.
std::size_t partsOf(std::size_t length)
{
    // Rounds up: 65536 units make 1 part, 65537 make 2.
    return length == 0 ? 1 : 1 + (length - 1) / kMarkupPartChars;
}

// The largest integer a page's number holds exactly.
constexpr double kExactIntegers = 9007199254740992.0; // 2^53

bool isWhole(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high && std::trunc(value) == value;
}

} // namespace

int htmlReadTimeoutMs(std::optional<double> elementCount)
{
    const double elements = elementCount && std::isfinite(*elementCount) && *elementCount > 0 ? *elementCount : 0;
    // 100000 elements add 2000 ms, 3000 in all; a million add 20000, and the clamp below cuts
    // 21000 to 20000.
    const double extraMs = std::min(elements / kHtmlReadElementsPerExtraSecond * 1000,
                                    static_cast<double>(kHtmlReadTimeoutCapMs));
    return static_cast<int>(std::clamp(kAutomationTimeoutMs + extraMs, static_cast<double>(kAutomationTimeoutMs),
                                       static_cast<double>(kHtmlReadTimeoutCapMs)));
}

std::optional<MarkupParts> MarkupParts::announced(double length, double parts, double read,
                                                  std::size_t firstPartChars)
{
    if (!isWhole(length, 0, static_cast<double>(kMaxMarkupChars)) || !isWhole(parts, 1, kExactIntegers) ||
        !isWhole(read, 1, kExactIntegers))
        return std::nullopt;
    const auto units = static_cast<std::size_t>(length);
    const auto count = static_cast<std::size_t>(parts);
    if (count != partsOf(units) || count < 2)
        return std::nullopt;
    // Only 65535 or 65536 units pass: the first cut may fall one short, not one over.
    if (firstPartChars + 1 < kMarkupPartChars || firstPartChars > kMarkupPartChars)
        return std::nullopt;
    return MarkupParts(units, count, static_cast<std::int64_t>(read), firstPartChars);
}

bool MarkupParts::take(std::size_t partChars)
{
    // The subtraction cannot wrap: two or more parts mean a length above the first part's, and
    // this check keeps received_ within length_.
    if (taken_ >= parts_ || partChars > kMarkupPartChars + 1 || partChars > length_ - received_)
        return false;
    ++taken_;
    received_ += partChars;
    return true;
}

std::int64_t collectionLength(double length)
{
    // Written as a negation so that NaN, which fails every comparison, gives 0 too.
    if (!(length > 0))
        return 0;
    if (length >= static_cast<double>(kMaxCollectionMembers))
        return kMaxCollectionMembers;
    return static_cast<std::int64_t>(length);
}
