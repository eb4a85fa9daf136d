#include "numbered_section.h"

#include <algorithm>

#include "platform/profile_file.h"
#include "text/text_helpers.h"
#include "text/text_services.h"

namespace {

Text keyOf(std::size_t index) { return integerToText(static_cast<long long>(index) + 1); }

} // namespace

std::vector<Text> readNumberedSection(const ProfileStore& store, const Text& section)
{
    // One state of the file: a save made meanwhile is read whole or not at all.
    const Text file = store.contents();
    std::vector<Text> items;
    for (std::size_t i = 0;; ++i) {
        Text item = readProfileValue(file, section, keyOf(i));
        if (squeezeText(item).empty())
            return items;
        items.push_back(std::move(item));
    }
}

FileResult<> writeNumberedSection(const ProfileStore& store, const Text& section, const std::vector<Text>& items)
{
    // The whole list is set in memory and the file replaced once: a failure
    // leaves the old list whole, never part old and part new.
    return store.edit([&](std::string_view file) {
        std::size_t stored = 0;
        while (!readProfileValue(file, section, keyOf(stored)).empty())
            ++stored;
        Text edited(file);
        for (std::size_t i = 0; i < std::max(stored, items.size()); ++i)
            edited = writeProfileValue(edited, section, keyOf(i), i < items.size() ? items[i] : Text{});
        return edited;
    });
}
