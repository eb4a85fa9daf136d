#include "learned_pace.h"

#include "platform/encoding.h"
#include "platform/profile_store.h"
#include "rating/rating_pace.h"
#include "text/text_services.h"

namespace {

Text learnedPaceSection() { return "评价速度"_gbk; }

} // namespace

std::filesystem::path learnedPaceFileFor(const std::filesystem::path& settingsFile)
{
    return settingsFile.parent_path() / "pace.ini";
}

std::optional<int> readLearnedLimit(const std::filesystem::path& file, const Text& site)
{
    const Text stored = ProfileStore(file).read(learnedPaceSection(), site);
    if (!isAllDigits(stored) || stored.size() > 3)
        return std::nullopt;
    const int limit = std::stoi(stored);
    if (limit < 1 || limit >= RatingPace::kWindowTicks)
        return std::nullopt;
    return limit;
}

FileResult<> storeLearnedLimit(const std::filesystem::path& file, const Text& site, std::optional<int> ratingsAMinute)
{
    return ProfileStore(file).write(learnedPaceSection(), site,
                                    ratingsAMinute ? integerToText(*ratingsAMinute) : Text{});
}
