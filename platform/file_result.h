#pragma once
// What became of reading or writing a file: the value, or why there is
// none. The one shape every file operation of the core answers in.

#include <tl/expected.hpp>

// Why a file was not read or written.
enum class FileFailure {
    Missing,       // no file of that name (a read)
    NotWritable,   // a read-only file, or a folder or disk that refuses writing
    NotAFile,      // a folder (or another non-file) stands in the file's place
    NoFolder,      // the folder that should hold the file is missing
    NoSpace,       // the disk (or the user's quota, or a file size limit) is full
    Unreadable,    // the file cannot be read (and a change of it would lose it)
    WrongEncoding, // the old file is in another encoding than its writer's
    NotSynced,     // written, and every reader sees it, but the disk reported an error when asked to
                   // keep it: it may be lost at a power cut. Writing it again would give it twice.
    Other,
};

template <class Value = void>
using FileResult = tl::expected<Value, FileFailure>;

inline tl::unexpected<FileFailure> failedWith(FileFailure why) { return tl::unexpected<FileFailure>(why); }
