#include "page_dump.h"

#include "platform/file_io.h"

void dumpRatingPage(const Text& page, const std::filesystem::path& file)
{
    (void)replaceFileUnsynced(file, page);
}
