#include "append_file.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class LockedFile {
public:
    explicit LockedFile(const std::filesystem::path& file)
        : fd_(::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644))
    {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LockedFile()
    {
        if (fd_ >= 0)
            ::close(fd_); // also releases the lock
    }
    LockedFile(const LockedFile&) = delete;
    LockedFile& operator=(const LockedFile&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

bool writeWhole(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool appendRecord(const std::filesystem::path& file, std::string_view record, std::string_view header)
{
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    LockedFile locked(file);
    if (locked.fd() < 0)
        return false;
    struct stat info {};
    if (::fstat(locked.fd(), &info) != 0)
        return false;
    std::string bytes;
    if (info.st_size == 0)
        bytes.append(header);
    bytes.append(record);
    if (!writeWhole(locked.fd(), bytes))
        return false;
    return ::fdatasync(locked.fd()) == 0;
}
