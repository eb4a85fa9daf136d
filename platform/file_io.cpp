#include "file_io.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "text/text_services.h"
#endif

FileResult<Text> readFileBytes(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return failedWith(FileFailure::Missing);
    if (error)
        return failedWith(FileFailure::Unreadable);
    if (status.type() != std::filesystem::file_type::regular)
        return failedWith(FileFailure::NotAFile);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return failedWith(FileFailure::Unreadable);
    try {
        Text bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad())
            return failedWith(FileFailure::Unreadable);
        return bytes;
    } catch (const std::exception&) {
        return failedWith(FileFailure::Unreadable); // a read error half-way
    }
}

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kTemporaryTail = 6; // the XXXXXX of mkstemp

// The file a name stands for: symbolic links followed to their end (a
// dangling link to the file it would create).
std::filesystem::path followLinks(std::filesystem::path path)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error))
            return path;
        const auto to = std::filesystem::read_symlink(path, error);
        if (error)
            return path;
        path = to.is_absolute() ? to : path.parent_path() / to;
    }
    return path;
}

} // namespace

#ifndef _WIN32
namespace {

// The writer's process id in a temporary's name (`NAME.tmp-PID-XXXXXX`),
// 0 for a name without one (`NAME.tmp-XXXXXX`, as older versions wrote),
// nothing for a name that is no temporary of ours.
std::optional<pid_t> writerOfTemporary(std::string_view name, std::string_view prefix)
{
    if (name.size() < prefix.size() + kTemporaryTail || name.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    const std::string_view rest = name.substr(prefix.size());
    if (rest.size() == kTemporaryTail)
        return 0;
    const std::string_view pid = rest.substr(0, rest.size() - kTemporaryTail - 1);
    if (rest[pid.size()] != '-' || !isAllDigits(pid) || pid.size() > 9)
        return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(pid)));
}

} // namespace

void removeLeftoverTemporaries(const std::filesystem::path& path) { removeLeftoverTemporariesBeside(followLinks(path)); }

void removeLeftoverTemporariesBeside(const std::filesystem::path& target)
{
    // A write takes milliseconds: a temporary that old is left over even
    // when its writer's process id has been given to another process since.
    constexpr auto kStale = std::chrono::minutes(10);
    const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
    std::error_code error;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::optional<pid_t> writer = writerOfTemporary(entry.path().filename().native(), prefix);
        if (!writer || !entry.is_regular_file(error))
            continue;
        // Another instance writing at this moment keeps its temporary: only
        // a writer proven gone, or an age no write takes, lets it go.
        const bool writerGone = *writer > 0 && ::kill(*writer, 0) != 0 && errno == ESRCH;
        const auto written = entry.last_write_time(error);
        if (writerGone || (!error && now - written > kStale))
            std::filesystem::remove(entry.path(), error);
    }
}
#else
void removeLeftoverTemporaries(const std::filesystem::path& path) { removeLeftoverTemporariesBeside(followLinks(path)); }

void removeLeftoverTemporariesBeside(const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
    std::error_code error;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + kTemporaryTail && name.compare(0, prefix.size(), prefix) == 0 &&
            entry.is_regular_file(error))
            std::filesystem::remove(entry.path(), error);
    }
}
#endif

#ifndef _WIN32
namespace {

// Nothing when every byte went in.
std::optional<FileFailure> writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = fileSystem().write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fileFailureOf(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

// A new file beside `target`, named by the target and a random tail, made
// with O_EXCL and O_NOFOLLOW so that nothing planted under that name (a link
// above all) is opened instead. Its name goes to `name`; -1 with errno set
// when none could be made.
int createTemporaryBeside(const std::filesystem::path& target, std::string& name)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string tail(kTemporaryTail, 'x');
        for (char& c : tail)
            c = kLetters[random() % (sizeof kLetters - 1)];
        // The writer's process id in the name tells the start-up clean-up of
        // another instance whether this file is still being written.
        name = target.native() + std::string(kTemporaryMark) + std::to_string(::getpid()) + '-' + tail;
        const int fd = fileSystem().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

FileResult<> replaceFileUnsynced(const std::filesystem::path& path, std::string_view bytes)
{
    FileSystem& files = fileSystem();
    std::string temporary;
    const int fd = createTemporaryBeside(path, temporary);
    if (fd < 0)
        return failedWith(fileFailureOf(errno));
    std::optional<FileFailure> failure = writeAll(fd, bytes);
    if (files.close(fd) != 0 && !failure)
        failure = fileFailureOf(errno);
    // rename() replaces whatever the name is, a link included, and follows
    // nothing.
    if (!failure && files.rename(temporary.c_str(), path.c_str()) != 0)
        failure = fileFailureOf(errno);
    if (failure) {
        files.remove(temporary.c_str());
        return failedWith(*failure);
    }
    return {};
}

FileResult<> replaceFileBytes(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path target = followLinks(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return failedWith(FileFailure::NotAFile);
    // The mode bits count for root too: a file the user made read-only stays.
    if (exists && ((existing.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0))
        return failedWith(FileFailure::NotWritable);

    FileSystem& files = fileSystem();
    std::string temporary;
    const int fd = createTemporaryBeside(target, temporary);
    if (fd < 0)
        return failedWith(fileFailureOf(errno));
    std::optional<FileFailure> failure = writeAll(fd, bytes);
    if (!failure && files.sync(fd) != 0)
        failure = fileFailureOf(errno);
    // Keep the mode an existing file had; a new one gets the usual 0644.
    const mode_t mode = exists ? (existing.st_mode & 07777) : 0644;
    if (files.changeMode(fd, mode) != 0 && !failure)
        failure = fileFailureOf(errno);
    if (files.close(fd) != 0 && !failure)
        failure = fileFailureOf(errno);
    if (!failure && files.rename(temporary.c_str(), target.c_str()) != 0)
        failure = fileFailureOf(errno);
    if (failure) {
        files.remove(temporary.c_str());
        return failedWith(*failure);
    }
    // The rename is only durable once the folder that holds the name is
    // synced; some file systems refuse to sync a folder, and the new file
    // stands either way.
    const std::filesystem::path folder = target.parent_path();
    (void)files.syncFolder(folder.empty() ? "." : folder.c_str());
    return {};
}

std::filesystem::path programDirectory()
{
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : exe.parent_path();
}
#else
FileResult<> replaceFileBytes(const std::filesystem::path& path, std::string_view bytes)
{
    const std::filesystem::path target = followLinks(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failedWith(FileFailure::NotAFile);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return failedWith(FileFailure::NotWritable);
    std::filesystem::path temporary = target;
    temporary += L".tmp-000000";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code error;
            std::filesystem::remove(temporary, error);
            return failedWith(FileFailure::Other);
        }
    }
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        std::error_code error;
        std::filesystem::remove(temporary, error);
        return failedWith(FileFailure::Other);
    }
    return {};
}

std::filesystem::path programDirectory()
{
    wchar_t buffer[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    return std::filesystem::path(std::wstring(buffer, n)).parent_path();
}
#endif
