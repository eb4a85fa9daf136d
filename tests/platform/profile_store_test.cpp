/*
 * Checks settings kept on disk and the file replacement beneath them. A write reads the file,
 * changes one entry in its text and puts the new text in place through a temporary file and a
 * rename, so that a reader finds either the old content or the new. The tests break this path at
 * different points: a killed writer, a full disk, refused calls, links, a wrong encoding. After a
 * failure they look for the same three things: the reason given, the old bytes still there and no
 * temporary left in the folder.
 */
#include "platform/profile_store.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "doubles/failing_file_system.h"
#include "platform/file_io.h"
#include "test_support.h"

TEST(profile_store, reading_a_missing_file_creates_nothing)
{
    TemporaryFolder folder;
    ProfileStore store(folder / "sys.ini");
    EXPECT_EQ(store.read("S", "k"), "");
    EXPECT_FALSE(std::filesystem::exists(folder / "sys.ini"));
}

TEST(profile_store, writes_create_the_file_and_keep_other_content)
{
    TemporaryFolder folder;
    ASSERT_TRUE(replaceFileBytes(folder / "sys.ini", "; mine\r\n[Other]\r\nx=1\r\n"));
    ProfileStore store(folder / "sys.ini");
    EXPECT_TRUE(store.write("S", "k", "v"));
    // The new section goes behind the existing text, whose comment and foreign section stay byte
    // for byte.
    EXPECT_EQ(readFileBytes(folder / "sys.ini"), "; mine\r\n[Other]\r\nx=1\r\n[S]\r\nk=v\r\n");
    EXPECT_EQ(store.read("s", "K"), "v");
}

TEST(profile_store, leaves_no_temporary_files_behind)
{
    TemporaryFolder folder;
    ProfileStore store(folder / "sys.ini");
    // The first write creates the file and the others replace it, so both ways are covered.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(store.write("S", "k", std::to_string(i)));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

TEST(replace_file_bytes, a_writer_killed_mid_write_leaves_the_old_file_whole)
{
    TemporaryFolder folder;
    const auto target = folder / "sys.ini";
    ASSERT_TRUE(replaceFileBytes(target, "[S]\r\nk=old\r\n"));
    // 64 MiB takes long enough to write that a kill can land in the middle of it.
    const std::string large(64 * 1024 * 1024, 'x');
    // The delays move the kill to different moments, from before the write has properly begun to
    // well into it. Where it lands is up to the machine, so the check below accepts either
    // outcome.
    for (const int delayMicroseconds : {0, 2000, 20000}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            replaceFileBytes(target, large);
            // Leaves without running destructors; a normal return would have the child delete the
            // parent's folder and go on with the tests.
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayMicroseconds));
        kill(child, SIGKILL);
        // Waits until the writer is really gone, so that nothing changes the file while it is
        // read.
        waitpid(child, nullptr, 0);
        const auto bytes = readFileBytes(target);
        ASSERT_TRUE(bytes);
        // Compared inside EXPECT_TRUE so that a failure prints the size and not 64 MiB of text.
        EXPECT_TRUE(*bytes == "[S]\r\nk=old\r\n" || *bytes == large) << "a file of " << bytes->size() << " bytes";
        // The child may have finished its write, so the old content is put back for the next
        // round.
        ASSERT_TRUE(replaceFileBytes(target, "[S]\r\nk=old\r\n"));
    }
}

TEST(replace_file_bytes, a_failed_write_reports_false)
{
    TemporaryFolder folder;
    EXPECT_EQ(replaceFileBytes(folder / "no-such-folder" / "sys.ini", "x").error(), FileFailure::NoFolder);
}

TEST(profile_store, an_unreadable_file_is_not_overwritten)
{
    TemporaryFolder folder;
    // A folder in the file's place cannot be read as a file.
    std::filesystem::create_directory(folder / "sys.ini");
    ProfileStore store(folder / "sys.ini");
    // The write has to read the old text first in order to keep it; when that fails it stops and
    // does not start from an empty file.
    EXPECT_EQ(store.write("S", "k", "v").error(), FileFailure::NotAFile);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sys.ini"));
}

TEST(profile_store, a_write_that_cannot_be_made_says_why_and_leaves_the_old_file)
{
    TemporaryFolder folder;
    const auto file = folder / "sys.ini";
    EXPECT_EQ(ProfileStore(folder / "missing" / "sys.ini").write("S", "k", "v").error(), FileFailure::NoFolder);

    // Read-only: not replaced behind the user's back (also not by root).
    ASSERT_TRUE(replaceFileBytes(file, "[S]\r\nk=old\r\n"));
    // A rename asks for rights on the folder, not on the file, so it would replace a read-only
    // file without complaint. The refusal must therefore come from a check of the file's mode,
    // which also holds for root, whom the system would let write.
    ASSERT_EQ(chmod(file.c_str(), 0444), 0);
    EXPECT_EQ(ProfileStore(file).write("S", "k", "new").error(), FileFailure::NotWritable);
    EXPECT_EQ(readFileBytes(file), "[S]\r\nk=old\r\n");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0444u);
}

TEST(profile_store, a_full_disk_is_told_and_the_old_file_stands)
{
    TemporaryFolder folder;
    const auto file = folder / "sys.ini";
    ASSERT_TRUE(replaceFileBytes(file, "[S]\r\nk=old\r\n"));
    // A file-size limit makes the disk refuse the write as a full one does.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Going over the limit raises this signal, which by default ends the process. Ignored, it
        // lets the write return an error instead.
        signal(SIGXFSZ, SIG_IGN);
        // The limit is far below the 64 KiB value. It is set in the child because it holds for the
        // whole process and would hinder the tests that follow.
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        const FileResult<> written = ProfileStore(file).write("S", "k", std::string(64 * 1024, 'x'));
        // An expectation that fails in the child would not reach the parent's results, so the exit
        // status carries the answer.
        _exit(!written && written.error() == FileFailure::NoSpace ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(readFileBytes(file), "[S]\r\nk=old\r\n");
    // One entry in the folder: the half-written temporary was removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

namespace {

// Sorted, because a folder lists its entries in no fixed order.
std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(profile_store, every_failing_call_of_a_write_leaves_the_old_file_whole_and_says_why)
{
    const Text old = "[S]\r\nk=old\r\n";
    struct Case {
        const char* what;
        FileCall call;
        int error;
        std::optional<FileFailure> told; // nothing: written
        bool halfWrite = false;
    };
    // One row for each step of a write, in the order of the steps. Refused access is told as
    // NotWritable and a full disk as NoSpace; the rest, such as EIO or EMFILE, is Other. Up to the
    // rename a failure leaves the old file in place. Syncing the folder comes after it, so the
    // last row expects success and the new content.
    const Case cases[] = {
        {"the temporary cannot be made", FileCall::Open, EACCES, FileFailure::NotWritable},
        {"no descriptor is left", FileCall::Open, EMFILE, FileFailure::Other},
        {"the disk is full", FileCall::Write, ENOSPC, FileFailure::NoSpace},
        {"the disk fills up part-way", FileCall::Write, ENOSPC, FileFailure::NoSpace, true},
        {"the sync fails", FileCall::Sync, EIO, FileFailure::Other},
        {"the mode cannot be kept", FileCall::ChangeMode, EPERM, FileFailure::NotWritable},
        {"the close reports a lost write", FileCall::Close, EIO, FileFailure::Other},
        {"the rename is refused", FileCall::Rename, EACCES, FileFailure::NotWritable},
        {"the rename fails", FileCall::Rename, EIO, FileFailure::Other},
        // The new file has its name by then; a folder that will not sync
        // (some file systems refuse) changes nothing about that.
        {"the folder will not sync", FileCall::SyncFolder, EINVAL, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporaryFolder folder;
        const auto file = folder / "sys.ini";
        ASSERT_TRUE(replaceFileBytes(file, old));
        {
            // Kept to the inner scope, so that the file and the folder are examined after the
            // failing calls are over.
            FailingFileSystem failing(c.call, c.error);
            if (c.halfWrite)
                failing.writeHalfBeforeFailing();
            EXPECT_EQ(failureOf(ProfileStore(file).write("S", "k", std::string(4096, 'n'))), c.told);
            // Without this a row could pass although its call was never made, above all the last
            // one, where success is expected.
            EXPECT_GT(failing.calls(c.call), 0) << fileCallName(c.call) << " was never called";
        }
        // The value is 4096 bytes long, so a half-written file could not be mistaken for the old
        // or the new one.
        EXPECT_EQ(readFileBytes(file), c.told ? old : "[S]\r\nk=" + std::string(4096, 'n') + "\r\n");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"sys.ini"}) << "a temporary is left";
    }
}

TEST(replace_file_unsynced, a_failing_call_leaves_the_old_copy_and_no_temporary)
{
    // The same error is raised at each step, so the reason must come through unchanged wherever it
    // occurs. There is no row for a sync, since this variant goes without one.
    const std::pair<FileCall, FileFailure> cases[] = {
        {FileCall::Open, FileFailure::NoSpace},
        {FileCall::Write, FileFailure::NoSpace},
        {FileCall::Close, FileFailure::NoSpace},
        {FileCall::Rename, FileFailure::NoSpace},
    };
    for (const auto& [call, told] : cases) {
        SCOPED_TRACE(fileCallName(call));
        TemporaryFolder folder;
        ASSERT_TRUE(replaceFileUnsynced(folder / "page.txt", "old page"));
        {
            FailingFileSystem failing(call, ENOSPC);
            EXPECT_EQ(failureOf(replaceFileUnsynced(folder / "page.txt", "new page")), told);
        }
        EXPECT_EQ(readFileBytes(folder / "page.txt"), "old page");
        EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"page.txt"});
    }
}

TEST(profile_store, a_linked_file_is_written_through_to_its_target)
{
    TemporaryFolder folder;
    std::filesystem::create_directory(folder / "real");
    ASSERT_TRUE(replaceFileBytes(folder / "real" / "sys.ini", "[S]\r\nk=old\r\n"));
    // A relative target counts from the folder of the link, not from the working folder of the
    // process. The second link is absolute and points at the first, so both kinds are followed.
    std::filesystem::create_symlink("real/sys.ini", folder / "sys.ini");
    std::filesystem::create_symlink(folder / "sys.ini", folder / "link-to-link.ini");
    EXPECT_TRUE(ProfileStore(folder / "sys.ini").write("S", "k", "one"));
    EXPECT_TRUE(ProfileStore(folder / "link-to-link.ini").write("S", "j", "two"));
    // A rename onto the link's own name would put a plain file in its place and leave the real
    // file old. The temporary has to replace the file at the end of the chain.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "sys.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link-to-link.ini"));
    // Both writes are in the one real file: the second, made through two links, kept the entry of
    // the first.
    EXPECT_EQ(readFileBytes(folder / "real" / "sys.ini"), "[S]\r\nk=one\r\nj=two\r\n");
    // A link whose target is not there yet creates the target.
    std::filesystem::create_symlink("real/new.ini", folder / "dangling.ini");
    EXPECT_TRUE(ProfileStore(folder / "dangling.ini").write("S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "dangling.ini"));
    EXPECT_EQ(readFileBytes(folder / "real" / "new.ini"), "[S]\r\nk=v\r\n");
}

TEST(profile_store, a_file_with_the_utf8_mark_is_neither_read_nor_written)
{
    TemporaryFolder folder;
    const auto file = folder / "sys.ini";
    const std::string utf8 = "\xEF\xBB\xBF[设置]\r\n评价QQ=10001\r\n[站点]\r\nx=1\r\n";
    ASSERT_TRUE(replaceFileBytes(file, utf8));
    const ProfileStore store(file);
    EXPECT_FALSE(store.readsAsGbk());
    // This name has the very bytes that stand in the file, so the empty answer comes from the mark
    // and not from a name that fails to match.
    EXPECT_EQ(store.read("站点", "x"), "");
    EXPECT_EQ(store.read(G("设置"), G("评价QQ")), "");
    // An added GBK entry would leave the file in two encodings, so the write is refused and the
    // bytes stay as they are.
    EXPECT_EQ(store.write(G("设置"), G("时间间隔"), "10").error(), FileFailure::WrongEncoding);
    EXPECT_EQ(readFileBytes(file), utf8);
    // A missing file counts as readable, otherwise the first write could not create it.
    EXPECT_TRUE(ProfileStore(folder / "missing.ini").readsAsGbk());
}

TEST(profile_store, leftover_temporary_files_of_an_interrupted_write_are_removed)
{
    // Only what no writer will rename any more goes: the temporary of a
    // writer that is gone, or one far older than any write takes. Another
    // instance writing at this moment keeps its own.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    // Until it is waited for, an ended child still holds its process number and would look alive.
    waitpid(dead, nullptr, 0);
    // The test's own number stands for a writer still at work.
    const std::string live = std::to_string(getpid()), gone = std::to_string(dead);
    // A young temporary goes if the process in its name is gone; one two hours old goes even if
    // that process lives, as numbers are used again. A name without a process number is judged by
    // age alone. The ending must be six characters, so "long-name" stays however old it is, and so
    // do the settings file itself and the temporaries of other files.
    const struct {
        std::string name;
        bool old;
        bool removed;
    } files[] = {
        {"sys.ini", true, false},
        {"sys.ini.tmp-" + gone + "-a1B2c3", false, true},
        {"sys.ini.tmp-" + live + "-a1B2c3", false, false},
        {"sys.ini.tmp-" + live + "-zzzzzz", true, true},
        {"sys.ini.tmp-a1B2c3", false, false}, // a name of an older version: by its age
        {"sys.ini.tmp-zzzzzz", true, true},
        {"sys.ini.tmp-long-name", true, false},
        {"other.ini.tmp-" + gone + "-a1B2c3", true, false},
        {"notes.txt", true, false},
    };
    TemporaryFolder folder;
    for (const auto& f : files) {
        ASSERT_TRUE(replaceFileBytes(folder / f.name, "x"));
        // Set back after the file is written, since writing gives it the present time.
        if (f.old)
            std::filesystem::last_write_time(folder / f.name, std::filesystem::file_time_type::clock::now() -
                                                                  std::chrono::hours(2));
    }
    removeLeftoverTemporaries(folder / "sys.ini");
    for (const auto& f : files)
        EXPECT_EQ(std::filesystem::exists(folder / f.name), !f.removed) << f.name;
}

TEST(replace_file_bytes, keeps_the_mode_of_the_file_it_replaces)
{
    TemporaryFolder folder;
    ASSERT_TRUE(replaceFileBytes(folder / "f", "one"));
    // The replacement is a new file with a mode of its own, so the old mode has to be carried
    // over; otherwise a private file could become readable to others after a write.
    ASSERT_EQ(chmod((folder / "f").c_str(), 0600), 0);
    ASSERT_TRUE(replaceFileBytes(folder / "f", "two"));
    struct stat info {};
    ASSERT_EQ(stat((folder / "f").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFileBytes(folder / "f"), "two");
}
