#include "append_file.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"

namespace {

class LockedFile {
public:
    // O_NONBLOCK: a FIFO without a reader must not hold the program in open();
    // the file is refused below anyway when it is no regular file.
    explicit LockedFile(const std::filesystem::path& file)
        : fd_(fileSystem().open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644))
    {
        if (fd_ < 0) {
            failure_ = fileFailureOf(errno);
            return;
        }
        struct stat info {};
        if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))
            failure_ = FileFailure::NotAFile;
        else if (fileSystem().lockExclusive(fd_) != 0)
            failure_ = fileFailureOf(errno);
        if (failure_) {
            fileSystem().close(fd_);
            fd_ = -1;
        }
    }
    ~LockedFile()
    {
        if (fd_ >= 0)
            fileSystem().close(fd_); // also releases the lock
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    int fd() const { return fd_; }
    // Why the file could not be opened and locked.
    FileFailure failure() const { return failure_.value_or(FileFailure::Other); }

private:
    int fd_;
    std::optional<FileFailure> failure_;
};

// Nothing when every byte went in.
std::optional<FileFailure> writeWhole(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = fileSystem().write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fileFailureOf(errno);
        if (n == 0)
            return FileFailure::Other;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

// The file's last line when it has no line end, and where that line begins.
// Read backwards in blocks, since a record can be long.
struct OpenLine {
    off_t start = 0;
    std::string bytes;
};

bool readOpenLine(int fd, off_t size, OpenLine& line)
{
    constexpr off_t kBlock = 64 * 1024;
    line = {size, {}};
    for (off_t end = size; end > 0;) {
        const off_t begin = std::max<off_t>(0, end - kBlock);
        std::string block(static_cast<std::size_t>(end - begin), '\0');
        if (fileSystem().readAt(fd, block.data(), block.size(), begin) != static_cast<ssize_t>(block.size()))
            return false;
        if (end == size && block.back() == '\n')
            return true; // the file ends with a line end: nothing is open
        const std::size_t lineEnd = block.rfind('\n');
        if (lineEnd != std::string::npos) {
            line.start = begin + static_cast<off_t>(lineEnd) + 1;
            line.bytes.insert(0, block, lineEnd + 1);
            return true;
        }
        line.start = begin;
        line.bytes.insert(0, block);
        end = begin;
    }
    return true;
}

} // namespace

bool canHoldRecords(const std::filesystem::path& file)
{
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0)
        return errno == ENOENT;
    return S_ISREG(info.st_mode);
}

FileResult<> appendRecord(const std::filesystem::path& file, std::string_view record, std::string_view header,
                          const WholeLineTest& isWholeLine)
{
    FileSystem& files = fileSystem();
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    LockedFile locked(file);
    if (locked.fd() < 0)
        return failedWith(locked.failure());
    struct stat info {};
    if (::fstat(locked.fd(), &info) != 0)
        return failedWith(fileFailureOf(errno));
    off_t size = info.st_size;

    // A last line without its line end was cut short by a crash, or saved so
    // by an editor: a whole record gets its line end, a part of one goes.
    std::string bytes;
    OpenLine open;
    if (!readOpenLine(locked.fd(), size, open))
        return failedWith(FileFailure::Unreadable);
    if (open.start < size) {
        const bool halfLineEnd = open.bytes.back() == '\r';
        std::string_view line = open.bytes;
        if (halfLineEnd)
            line.remove_suffix(1);
        if (isWholeLine && isWholeLine(line)) {
            bytes = halfLineEnd ? "\n" : "\r\n";
        } else {
            if (files.truncate(locked.fd(), open.start) != 0)
                return failedWith(fileFailureOf(errno));
            size = open.start;
        }
    }
    if (size == 0)
        bytes.append(header);
    bytes.append(record);
    if (const auto failure = writeWhole(locked.fd(), bytes)) {
        // Nothing of a record that did not go in whole may stay.
        (void)files.truncate(locked.fd(), size);
        return failedWith(*failure);
    }
    // The record is in the file and every reader sees it; a failed sync only
    // means the disk may lose it at a power cut, so it is not reported as
    // unwritten (the next record would otherwise be a second copy of it).
    if (files.syncData(locked.fd()) != 0)
        return failedWith(FileFailure::NotSynced);
    return {};
}
