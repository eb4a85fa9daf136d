#include "profile_store.h"

#include "platform/profile_file.h"

namespace {

bool startsWithUtf8Mark(std::string_view bytes) { return bytes.substr(0, 3) == "\xEF\xBB\xBF"; }

} // namespace

Text ProfileStore::read(std::string_view section, std::string_view key) const
{
    const auto bytes = readFileBytes(path_);
    return bytes && !startsWithUtf8Mark(*bytes) ? readProfileValue(*bytes, section, key) : Text{};
}

bool ProfileStore::readsAsGbk() const
{
    const auto bytes = readFileBytes(path_);
    return !bytes || !startsWithUtf8Mark(*bytes);
}

FileWrite ProfileStore::write(std::string_view section, std::string_view key, std::string_view value) const
{
    const auto current = readFileBytes(path_);
    if (current && startsWithUtf8Mark(*current))
        return {FileFailure::WrongEncoding}; // a GBK line in a UTF-8 file would spoil both
    std::error_code error;
    if (!current && std::filesystem::is_directory(path_, error))
        return {FileFailure::NotAFile};
    if (!current && std::filesystem::exists(path_, error))
        return {FileFailure::Unreadable}; // writing would drop what it holds
    return replaceFileBytes(path_, writeProfileValue(current.value_or(Text{}), section, key, value));
}
