#include "profile_store.h"

#include "platform/file_io.h"
#include "platform/profile_file.h"

namespace {

bool startsWithUtf8Mark(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }

} // namespace

Text ProfileStore::contents() const
{
    const auto bytes = readFileBytes(path_);
    return bytes && !startsWithUtf8Mark(*bytes) ? *bytes : Text{};
}

Text ProfileStore::read(std::string_view section, std::string_view key) const
{
    return readProfileValue(contents(), section, key);
}

bool ProfileStore::readsAsGbk() const
{
    const auto bytes = readFileBytes(path_);
    return !bytes || !startsWithUtf8Mark(*bytes);
}

FileResult<> ProfileStore::write(std::string_view section, std::string_view key, std::string_view value) const
{
    return edit([&](std::string_view fileText) { return writeProfileValue(fileText, section, key, value); });
}

FileResult<> ProfileStore::edit(const Change& change) const
{
    const auto current = readFileBytes(path_);
    if (current && startsWithUtf8Mark(*current))
        return failedWith(FileFailure::WrongEncoding); // a GBK line in a UTF-8 file would spoil both
    if (!current && current.error() != FileFailure::Missing) {
        std::error_code error;
        // Anything else in the name's place, or a file that cannot be read:
        // writing would drop what it holds.
        return failedWith(std::filesystem::is_directory(path_, error) ? FileFailure::NotAFile : FileFailure::Unreadable);
    }
    return replaceFileBytes(path_, change(current.value_or(Text{})));
}
