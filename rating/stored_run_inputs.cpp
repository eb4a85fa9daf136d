/*
 * Lays the given values over the stored ones, has readRunInputs judge the result, and then adds
 * the rating texts and the skip list.
 */
#include "stored_run_inputs.h"

#include "platform/encoding.h"
#include "platform/profile_store.h"
#include "platform/stored_settings.h"
#include "rating/rating_texts.h"
#include "rating/skip_list.h"

tl::expected<RunInputs, Text> readStoredRunInputs(const std::filesystem::path& settingsFile, const GivenRunInputs& given)
{
    const StoredSettings stored = readStoredSettings(settingsFile);
    // Only the stored interval falls back to 10; a given one reaches readRunInputs as it stands
    // and can be refused there.
    const Text storedInterval = intervalFromText(stored.interval) ? stored.interval : Text("10");
    const ProfileStore settings(settingsFile);
    std::vector<Text> texts = given.ratingTexts ? *given.ratingTexts : readRatingTexts(settings);
    auto read = readRunInputs(gbkToUtf8(given.ratingText.value_or(stored.ratingText)), given.qq.value_or(stored.qq),
                              given.buyer, given.interval.value_or(storedInterval), !texts.empty());
    if (!read)
        return tl::unexpected(read.error());
    RunInputs inputs = std::move(*read);
    inputs.ratingTexts = std::move(texts);
    // The test is whether a set was given, not whether it holds anything: a given empty set still
    // replaces the stored list.
    inputs.rating.skippedCounterparts =
        given.skippedCounterparts ? *given.skippedCounterparts : asSkipSet(readSkipList(settings));
    return inputs;
}

tl::expected<RunInputs, Text> readStoredRunInputs(const std::filesystem::path& settingsFile, bool buyer)
{
    GivenRunInputs roleOnly;
    roleOnly.buyer = buyer;
    return readStoredRunInputs(settingsFile, roleOnly);
}
