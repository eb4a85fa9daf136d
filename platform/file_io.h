#pragma once
// Whole-file reads and writes. A write never leaves a half-written file in
// the target's place: the bytes go to a temporary file beside it, which is
// flushed and then renamed over the target.

#include <filesystem>
#include <optional>
#include <string_view>

#include "text/text.h"

// The file's bytes, or nothing when it is missing or unreadable.
std::optional<Text> readFileBytes(const std::filesystem::path& path);

// Creates or replaces the file; false when it could not be written, in which
// case the previous file, if any, is unchanged.
bool replaceFileBytes(const std::filesystem::path& path, std::string_view bytes);

// The folder that holds the running program.
std::filesystem::path programDirectory();
