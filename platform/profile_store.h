#pragma once
// A profile file on disk. Every read and write opens the file afresh, so
// edits made meanwhile by hand are seen and kept.

#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/file_result.h"
#include "text/text.h"

class ProfileStore {
public:
    explicit ProfileStore(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }

    // "" when the file, section or key is missing, and for every key of a
    // file that is not GBK; reading creates nothing.
    Text read(std::string_view section, std::string_view key) const;

    // The file's whole text, to read many keys of one state of it with
    // readProfileValue; "" as for read().
    Text contents() const;

    // False when the file is there but written in UTF-8 (it starts with the
    // UTF-8 byte-order mark): its values are then not read, and it is not
    // written to.
    bool readsAsGbk() const;

    // Creates what is missing; the file is replaced whole, never rewritten in
    // place (see replaceFileBytes). On failure the old file stands.
    FileResult<> write(std::string_view section, std::string_view key, std::string_view value) const;

    // Many changes as one: `change` takes the file's text ("" for a missing
    // file) and gives the new text, made in memory (writeProfileValue), which
    // replaces the file once. A failure leaves the old file whole, never some
    // of the changes in it.
    using Change = std::function<Text(std::string_view fileText)>;
    FileResult<> edit(const Change& change) const;

private:
    std::filesystem::path path_;
};
