#pragma once
// Appending whole records to a file that other instances of the program may
// append to at the same time: each record goes in with one write under an
// exclusive lock, so records never interleave. A write that fails half-way
// (a full disk, a file size limit) is cut back off, and a last line that a
// crash left without its line end is mended before the next record, so the
// file holds only whole lines.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>
#include <sys/types.h>

// What became of one record.
enum class AppendOutcome {
    Written,    // in the file and on the disk
    NotSynced,  // in the file, but the disk reported an error when asked to keep it: it may be lost
                // at a power cut, though every reader sees it now
    NotWritten, // not in the file: nothing of it is left there
};

// The calls that put bytes on the disk. The program uses the system's; a
// test puts a failing one in.
struct AppendCalls {
    std::function<ssize_t(int fd, const void* bytes, std::size_t size)> write;
    std::function<int(int fd)> sync;
};
const AppendCalls& systemAppendCalls();

// Whether a last line found without its line end is a whole record (the line
// end is then added) or a record cut short (it is then removed). The line is
// given without its line end (and without a lone CR that began one).
using WholeLineTest = std::function<bool(std::string_view line)>;

// Appends `record` (which ends with its own line end); a new or empty file
// first gets `header`. Creates the folder when it is missing. Anything but a
// regular file (a FIFO, a device, a folder) is refused without waiting on it.
AppendOutcome appendRecord(const std::filesystem::path& file, std::string_view record, std::string_view header,
                           const WholeLineTest& isWholeLine, const AppendCalls& calls = systemAppendCalls());

// Whether records can be appended at `file`: it is missing or a regular file
// (symbolic links followed).
bool canHoldRecords(const std::filesystem::path& file);
