#pragma once
// A file system that makes the system's own calls, but for one kind of call
// that fails with a chosen errno from its n-th call on: the way to walk the
// failure paths of a file replacement or an append. It is in use for as long
// as it lives.

#include <array>
#include <climits>
#include <cstddef>
#include <optional>
#include <ostream>

#include "platform/file_system.h"
#include "text/text.h"

enum class FileCall {
    Open, Close, Write, Read, Sync, SyncData, ChangeMode, Truncate, Lock, Rename, Remove, SyncFolder,
};
inline constexpr std::size_t kFileCallKinds = 12;

const char* fileCallName(FileCall call);

class FailingFileSystem final : public FileSystem {
public:
    // `from`: the first call of that kind to fail (1 for every one).
    FailingFileSystem(FileCall failing, int error, int from = 1);
    // Only counts the calls made.
    FailingFileSystem() : FailingFileSystem(FileCall::Open, 0, INT_MAX) {}
    ~FailingFileSystem() override;
    FailingFileSystem(const FailingFileSystem&) = delete;
    FailingFileSystem& operator=(const FailingFileSystem&) = delete;

    // The first write that is to fail puts half its bytes in and says so, as
    // a disk that fills up part-way does; the write after it fails.
    void writeHalfBeforeFailing() { halfWrite_ = true; }

    // Calls of that kind made so far, the failed ones too.
    int calls(FileCall call) const { return calls_[static_cast<std::size_t>(call)]; }

    int open(const char* path, int flags, mode_t mode) override;
    int close(int fd) override;
    ssize_t write(int fd, const void* bytes, std::size_t size) override;
    ssize_t readAt(int fd, void* bytes, std::size_t size, off_t at) override;
    int sync(int fd) override;
    int syncData(int fd) override;
    int changeMode(int fd, mode_t mode) override;
    int truncate(int fd, off_t size) override;
    int lockExclusive(int fd) override;
    int rename(const char* from, const char* to) override;
    int remove(const char* path) override;
    int syncFolder(const char* folder) override;

private:
    // Counts the call; true (errno set) when it is to fail.
    bool fails(FileCall call);

    FileCall failing_;
    int error_;
    int from_;
    bool halfWrite_ = false;
    std::array<int, kFileCallKinds> calls_{};
    FileSystem* previous_;
};

// Why a write failed, nothing when it did not: what a test compares.
inline std::optional<FileFailure> failureOf(const FileResult<>& result)
{
    return result ? std::nullopt : std::optional<FileFailure>(result.error());
}

// Names a failure in a test's message.
void PrintTo(FileFailure failure, std::ostream* out);

// Shows a read in a test's message: its first bytes, or why there are none.
inline void PrintTo(const FileResult<Text>& read, std::ostream* out)
{
    if (!read) {
        PrintTo(read.error(), out);
        return;
    }
    *out << read->size() << " bytes: \"" << read->substr(0, 200) << (read->size() > 200 ? "\"..." : "\"");
}
