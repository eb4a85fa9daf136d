#pragma once
// Appending whole records to a file that other instances of the program may
// append to at the same time: each record goes in with one write under an
// exclusive lock, so records never interleave. A write that fails half-way
// (a full disk, a file size limit) is cut back off, and a last line that a
// crash left without its line end is mended before the next record, so the
// file holds only whole lines. Every system call that writes goes through
// fileSystem() (file_system.h).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/file_result.h"

// Whether a last line found without its line end is a whole record (the line
// end is then added) or a record cut short (it is then removed). The line is
// given without its line end (and without a lone CR that began one).
using WholeLineTest = std::function<bool(std::string_view line)>;

// Appends `record` (which ends with its own line end); a new or empty file
// first gets `header`. Creates the folder when it is missing. Anything but a
// regular file (a FIFO, a device, a folder) is refused without waiting on it.
// A record that is not written leaves nothing of itself in the file; one
// that is in the file but whose sync failed fails with NotSynced.
FileResult<> appendRecord(const std::filesystem::path& file, std::string_view record, std::string_view header,
                          const WholeLineTest& isWholeLine);

// Whether records can be appended at `file`: it is missing or a regular file
// (symbolic links followed).
bool canHoldRecords(const std::filesystem::path& file);
