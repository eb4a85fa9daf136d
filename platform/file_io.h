#pragma once
// Whole-file reads and writes. A write never leaves a half-written file in
// the target's place: the bytes go to a temporary file beside it, which is
// flushed and then renamed over the target.

#include <filesystem>
#include <optional>
#include <string_view>

#include "text/text.h"

// The file's bytes, or nothing when it is missing or unreadable.
std::optional<Text> readFileBytes(const std::filesystem::path& path);

// Why a file was not written.
enum class FileFailure {
    None,
    NotWritable,   // a read-only file, or a folder or disk that refuses writing
    NotAFile,      // a folder (or another non-file) stands in the file's place
    NoFolder,      // the folder that should hold the file is missing
    NoSpace,       // the disk (or the user's quota) is full
    Unreadable,    // the old file cannot be read, so a change would lose it
    WrongEncoding, // the old file is in another encoding than its writer's
    Other,
};

// What became of a write.
struct FileWrite {
    FileFailure failure = FileFailure::None;
    explicit operator bool() const { return failure == FileFailure::None; }
};

// Creates or replaces the file; on failure the previous file, if any, is
// unchanged. A read-only file is left alone, not replaced. A name that is a
// symbolic link is written through to the link's target, so the link stays.
FileWrite replaceFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Replaces the file at `path` by a temporary file made beside it (created
// anew, never through a link) and renamed over the name: a symbolic link in
// the name's place is replaced, its target left alone. Nothing is synced: for
// a copy that is rewritten often and may be lost at a power cut, though
// never seen half-written.
FileWrite replaceFileUnsynced(const std::filesystem::path& path, std::string_view bytes);

// Removes the temporary files that an interrupted replaceFileBytes of `path`
// left beside it (beside the file a link at `path` leads to): those whose
// writer is gone or that are older than any write takes, never one that
// another running instance is writing.
void removeLeftoverTemporaries(const std::filesystem::path& path);
// The same for replaceFileUnsynced, which writes beside the name itself: no
// link is followed.
void removeLeftoverTemporariesBeside(const std::filesystem::path& path);

// The folder that holds the running program.
std::filesystem::path programDirectory();
