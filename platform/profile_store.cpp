#include "profile_store.h"

#include "platform/file_io.h"
#include "platform/profile_file.h"

Text ProfileStore::read(std::string_view section, std::string_view key) const
{
    const auto bytes = readFileBytes(path_);
    return bytes ? readProfileValue(*bytes, section, key) : Text{};
}

bool ProfileStore::write(std::string_view section, std::string_view key, std::string_view value) const
{
    const auto current = readFileBytes(path_);
    std::error_code error;
    if (!current && std::filesystem::exists(path_, error))
        return false; // unreadable: writing would drop what it holds
    return replaceFileBytes(path_, writeProfileValue(current.value_or(Text{}), section, key, value));
}
