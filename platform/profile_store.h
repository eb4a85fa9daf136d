#pragma once
// A profile file on disk. Every read and write opens the file afresh, so
// edits made meanwhile by hand are seen and kept.

#include <filesystem>
#include <string_view>

#include "text/text.h"

class ProfileStore {
public:
    explicit ProfileStore(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // "" when the file, section or key is missing; reading creates nothing.
    Text read(std::string_view section, std::string_view key) const;

    // Creates what is missing; the file is replaced whole, never rewritten in
    // place. False when the write failed (the old file then stands).
    bool write(std::string_view section, std::string_view key, std::string_view value) const;

private:
    std::filesystem::path path_;
};
