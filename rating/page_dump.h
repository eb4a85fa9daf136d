#pragma once
// The page dump: the last rating-list page a pass read, as the bytes it
// read, for whoever wants to see what the run saw.

#include <filesystem>

#include "text/text.h"

// The dump file, a bare name: it lands in the working directory.
inline const std::filesystem::path kPageDumpFile = "infomation.txt";

// Replaces the dump file with the page's bytes; a failure is silent. The
// file is replaced whole (a reader sees the old page or the new one), a
// link in its place is replaced rather than written through, and nothing is
// synced: it is a diagnostic copy, written on the window's thread every cycle.
void dumpRatingPage(const Text& page, const std::filesystem::path& file = kPageDumpFile);
