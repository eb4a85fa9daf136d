#include "page_dump.h"

#include <set>

#include "platform/file_io.h"

void dumpRatingPage(const Text& page, const std::filesystem::path& file)
{
    // A temporary that a crash left beside the dump is removed once per
    // file, not every cycle: the folder may be large.
    static std::set<std::filesystem::path> cleaned;
    if (cleaned.insert(file).second)
        removeLeftoverTemporariesBeside(file);
    (void)replaceFileUnsynced(file, page);
}
