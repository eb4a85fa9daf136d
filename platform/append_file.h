#pragma once
// Appending whole records to a file that other instances of the program may
// append to at the same time: each record goes in with one write under an
// exclusive lock, so records never interleave and a crash never leaves
// half a record behind a whole one.

#include <filesystem>
#include <string_view>

// Appends `record`; a new or empty file first gets `header`. Creates the
// folder when it is missing. False when the record could not be written
// whole.
bool appendRecord(const std::filesystem::path& file, std::string_view record, std::string_view header);
