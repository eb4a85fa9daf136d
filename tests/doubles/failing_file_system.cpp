/*
 * Hands file calls on to the real FileSystem, but makes one chosen kind fail with a chosen errno
 * from a given call on. The constructor installs the object as the file system in use and the
 * destructor puts the previous one back, so nested objects must go in reverse order. Each override
 * asks fails(), which counts the call and sets errno.
 */
#include "failing_file_system.h"

#include <cerrno>

const char* fileCallName(FileCall call)
{
    // Indexed by the enum's value, so the order must be that of FileCall.
    constexpr const char* kNames[kFileCallKinds] = {
        "open", "close", "write", "read", "sync", "sync data", "change mode", "truncate", "lock", "rename",
        "remove", "sync folder",
    };
    return kNames[static_cast<std::size_t>(call)];
}

// googletest calls PrintTo() to show a value in a failed expectation, which then gives the name
// instead of raw bytes.
void PrintTo(FileFailure failure, std::ostream* out)
{
    constexpr const char* kNames[] = {"Missing",       "NotWritable", "NotAFile", "NoFolder", "NoSpace",
                                      "Unreadable",    "WrongEncoding", "NotSynced", "Other"};
    *out << kNames[static_cast<std::size_t>(failure)];
}

FailingFileSystem::FailingFileSystem(FileCall failing, int error, int from)
    : failing_(failing), error_(error), from_(from), previous_(installFileSystem(this))
{
}

FailingFileSystem::~FailingFileSystem() { installFileSystem(previous_); }

bool FailingFileSystem::fails(FileCall call)
{
    // Counting starts at 1 and covers every kind: with from 3, two calls of the failing kind
    // succeed and the third and all later ones fail.
    const int made = ++calls_[static_cast<std::size_t>(call)];
    if (call != failing_ || made < from_)
        return false;
    errno = error_;
    return true;
}

int FailingFileSystem::open(const char* path, int flags, mode_t mode)
{
    return fails(FileCall::Open) ? -1 : FileSystem::open(path, flags, mode);
}

int FailingFileSystem::close(int fd)
{
    // The descriptor is gone even when close reports an error.
    const int closed = FileSystem::close(fd);
    // Asked after the real close, so that close cannot overwrite the errno set here.
    return fails(FileCall::Close) ? -1 : closed;
}

ssize_t FailingFileSystem::write(int fd, const void* bytes, std::size_t size)
{
    if (!fails(FileCall::Write))
        return FileSystem::write(fd, bytes, size);
    // Happens once: the first failing write stores half, 5 of 10 bytes, and returns that count;
    // later ones return -1. A single byte cannot be halved and fails at once.
    if (halfWrite_ && size > 1) {
        halfWrite_ = false;
        return FileSystem::write(fd, bytes, size / 2);
    }
    return -1;
}

ssize_t FailingFileSystem::readAt(int fd, void* bytes, std::size_t size, off_t at)
{
    return fails(FileCall::Read) ? -1 : FileSystem::readAt(fd, bytes, size, at);
}

int FailingFileSystem::sync(int fd) { return fails(FileCall::Sync) ? -1 : FileSystem::sync(fd); }
int FailingFileSystem::syncData(int fd) { return fails(FileCall::SyncData) ? -1 : FileSystem::syncData(fd); }

int FailingFileSystem::changeMode(int fd, mode_t mode)
{
    return fails(FileCall::ChangeMode) ? -1 : FileSystem::changeMode(fd, mode);
}

int FailingFileSystem::truncate(int fd, off_t size)
{
    return fails(FileCall::Truncate) ? -1 : FileSystem::truncate(fd, size);
}

int FailingFileSystem::lockExclusive(int fd)
{
    return fails(FileCall::Lock) ? -1 : FileSystem::lockExclusive(fd);
}

int FailingFileSystem::rename(const char* from, const char* to)
{
    return fails(FileCall::Rename) ? -1 : FileSystem::rename(from, to);
}

int FailingFileSystem::remove(const char* path) { return fails(FileCall::Remove) ? -1 : FileSystem::remove(path); }

int FailingFileSystem::syncFolder(const char* folder)
{
    return fails(FileCall::SyncFolder) ? -1 : FileSystem::syncFolder(folder);
}
