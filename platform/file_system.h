#pragma once
// The system calls that put files on the disk, in one place. File
// replacement (file_io) and appending (append_file) make every such call
// through fileSystem(); the program uses the system's own, and a test
// installs one that fails a chosen call, so that every failure path of a
// write can be walked without a full disk or a broken one.

#include <cstddef>
#include <sys/types.h>

#include "platform/file_result.h"

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Each does what the system call it is named after does, and fails as it
    // does: -1 with errno set.
    virtual int open(const char* path, int flags, mode_t mode);              // open
    virtual int close(int fd);                                               // close
    virtual ssize_t write(int fd, const void* bytes, std::size_t size);      // write
    virtual ssize_t readAt(int fd, void* bytes, std::size_t size, off_t at); // pread
    virtual int sync(int fd);                                                // fsync
    virtual int syncData(int fd);                                            // fdatasync
    virtual int changeMode(int fd, mode_t mode);                             // fchmod
    virtual int truncate(int fd, off_t size);                                // ftruncate
    virtual int lockExclusive(int fd);                                       // flock(LOCK_EX)
    virtual int rename(const char* from, const char* to);                    // rename
    virtual int remove(const char* path);                                    // unlink
    // Makes the names in `folder` durable (a rename above all): the folder
    // opened and synced.
    virtual int syncFolder(const char* folder);
};

// The file system in use: the system's, unless a test installed another.
FileSystem& fileSystem();

// Puts `replacement` in use until the returned previous one is put back.
// Tests only; the program never calls it.
FileSystem* installFileSystem(FileSystem* replacement);

// Why a call failed, from its errno.
FileFailure fileFailureOf(int error);
