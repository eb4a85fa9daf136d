#include "numbered_section.h"

#include <algorithm>

#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

Text keyOf(std::size_t index) { return integerToText(static_cast<long long>(index) + 1); }

} // namespace

std::vector<Text> readNumberedSection(const ProfileStore& store, const Text& section)
{
    std::vector<Text> items;
    for (std::size_t i = 0;; ++i) {
        Text item = store.read(section, keyOf(i));
        if (squeezeText(item).empty())
            return items;
        items.push_back(std::move(item));
    }
}

FileWrite writeNumberedSection(const ProfileStore& store, const Text& section, const std::vector<Text>& items)
{
    std::size_t stored = 0;
    while (!store.read(section, keyOf(stored)).empty())
        ++stored;
    for (std::size_t i = 0; i < std::max(stored, items.size()); ++i) {
        const FileWrite written = store.write(section, keyOf(i), i < items.size() ? items[i] : Text{});
        if (!written)
            return written;
    }
    return FileWrite{};
}
