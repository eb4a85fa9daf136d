#pragma once
// Whole-file reads and writes. A write never leaves a half-written file in
// the target's place: the bytes go to a temporary file beside it, which is
// flushed and then renamed over the target. Every system call that writes
// goes through fileSystem() (file_system.h).

#include <filesystem>
#include <string_view>

#include "platform/file_result.h"
#include "text/text.h"

// The file's bytes; Missing, NotAFile or Unreadable when there are none.
FileResult<Text> readFileBytes(const std::filesystem::path& path);

// Creates or replaces the file; on failure the previous file, if any, is
// unchanged. A read-only file is left alone, not replaced. A name that is a
// symbolic link is written through to the link's target, so the link stays.
// Once the new file has its name, a folder that will not sync (some file
// systems refuse) is no failure: nothing more can be done about it.
FileResult<> replaceFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Replaces the file at `path` by a temporary file made beside it (created
// anew, never through a link) and renamed over the name: a symbolic link in
// the name's place is replaced, its target left alone. Nothing is synced: for
// a copy that is rewritten often and may be lost at a power cut, though
// never seen half-written.
FileResult<> replaceFileUnsynced(const std::filesystem::path& path, std::string_view bytes);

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
