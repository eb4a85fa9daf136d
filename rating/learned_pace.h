#pragma once
// The marketplace's limit a run learned, kept for the next run of the same
// account on the same site: a profile file of its own beside the account's
// settings, one key a site (its account base), the value the ratings a
// minute. A site whose limit was found gone keeps its key empty. The file is replaced
// whole by each change, never written in place.

#include <filesystem>
#include <optional>

#include "platform/file_result.h"
#include "text/text.h"

// pace.ini beside `settingsFile`.
std::filesystem::path learnedPaceFileFor(const std::filesystem::path& settingsFile);

// Nothing when the file holds no usable limit for `site`.
std::optional<int> readLearnedLimit(const std::filesystem::path& file, const Text& site);
// Nothing: the limit was found gone.
FileResult<> storeLearnedLimit(const std::filesystem::path& file, const Text& site, std::optional<int> ratingsAMinute);
