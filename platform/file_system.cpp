/*
 * Passes the calls of the default FileSystem on to the system and holds the one pointer, shared by
 * the whole process, that decides which object callers reach. fileSystem() reads that pointer anew
 * each time, so a swap by installFileSystem() reaches the next caller, while a reference fetched
 * earlier keeps its old object. fileFailureOf() sorts the errno of a failed call into a
 * FileFailure.
 */
#include "file_system.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int FileSystem::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int FileSystem::close(int fd) { return ::close(fd); }
ssize_t FileSystem::write(int fd, const void* bytes, std::size_t size) { return ::write(fd, bytes, size); }
ssize_t FileSystem::readAt(int fd, void* bytes, std::size_t size, off_t at) { return ::pread(fd, bytes, size, at); }
int FileSystem::sync(int fd) { return ::fsync(fd); }
int FileSystem::syncData(int fd) { return ::fdatasync(fd); }
int FileSystem::changeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystem::truncate(int fd, off_t size) { return ::ftruncate(fd, size); }
int FileSystem::lockExclusive(int fd) { return ::flock(fd, LOCK_EX); }
int FileSystem::rename(const char* from, const char* to) { return ::rename(from, to); }
int FileSystem::remove(const char* path) { return ::unlink(path); }

int FileSystem::syncFolder(const char* folder)
{
    // One call of its own: a folder that will not sync fails here, not as
    // an open or a sync of some file.
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    const int synced = ::fsync(fd);
    ::close(fd);
    return synced;
}

namespace {

FileSystem systemFileSystem;
// Not owned: an installed object must outlive every use of it.
std::atomic<FileSystem*> inUse{&systemFileSystem};

} // namespace

FileSystem& fileSystem() { return *inUse.load(); }

FileSystem* installFileSystem(FileSystem* replacement)
{
    // Null brings the system's own object back.
    return inUse.exchange(replacement ? replacement : &systemFileSystem);
}

FileFailure fileFailureOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
        return FileFailure::NotWritable;
    case EISDIR:
        return FileFailure::NotAFile;
    // An open with O_CREAT makes a missing file itself, so ENOENT there points to the folder.
    case ENOENT:
    case ENOTDIR:
        return FileFailure::NoFolder;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return FileFailure::NoSpace;
    default:
        return FileFailure::Other;
    }
}
