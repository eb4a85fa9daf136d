#pragma once
// A profile file on disk. Every read and write opens the file afresh, so
// edits made meanwhile by hand are seen and kept.

#include <filesystem>
#include <string_view>

#include "platform/file_io.h"
#include "text/text.h"

class ProfileStore {
public:
    explicit ProfileStore(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // "" when the file, section or key is missing, and for every key of a
    // file that is not GBK; reading creates nothing.
    Text read(std::string_view section, std::string_view key) const;

    // False when the file is there but written in UTF-8 (it starts with the
    // UTF-8 byte-order mark): its values are then not read, and it is not
    // written to.
    bool readsAsGbk() const;

    // Creates what is missing; the file is replaced whole, never rewritten in
    // place (see replaceFileBytes). On failure the old file stands.
    FileWrite write(std::string_view section, std::string_view key, std::string_view value) const;

private:
    std::filesystem::path path_;
};
