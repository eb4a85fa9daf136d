#include "platform/profile_store.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_EQ(readFileBytes(folder / "sys.ini"), "; mine\r\n[Other]\r\nx=1\r\n[S]\r\nk=v\r\n");
    EXPECT_EQ(store.read("s", "K"), "v");
}

TEST(profile_store, leaves_no_temporary_files_behind)
{
    TemporaryFolder folder;
    ProfileStore store(folder / "sys.ini");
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
    const std::string large(64 * 1024 * 1024, 'x');
    for (const int delayMicroseconds : {0, 2000, 20000}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            replaceFileBytes(target, large);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(delayMicroseconds));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        const auto bytes = readFileBytes(target);
        ASSERT_TRUE(bytes);
        EXPECT_TRUE(*bytes == "[S]\r\nk=old\r\n" || *bytes == large) << "a file of " << bytes->size() << " bytes";
        ASSERT_TRUE(replaceFileBytes(target, "[S]\r\nk=old\r\n"));
    }
}

TEST(replace_file_bytes, a_failed_write_reports_false)
{
    TemporaryFolder folder;
    EXPECT_FALSE(replaceFileBytes(folder / "no-such-folder" / "sys.ini", "x"));
}

TEST(profile_store, an_unreadable_file_is_not_overwritten)
{
    TemporaryFolder folder;
    // A folder in the file's place cannot be read as a file.
    std::filesystem::create_directory(folder / "sys.ini");
    ProfileStore store(folder / "sys.ini");
    EXPECT_FALSE(store.write("S", "k", "v"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "sys.ini"));
}

TEST(replace_file_bytes, keeps_the_mode_of_the_file_it_replaces)
{
    TemporaryFolder folder;
    ASSERT_TRUE(replaceFileBytes(folder / "f", "one"));
    ASSERT_EQ(chmod((folder / "f").c_str(), 0600), 0);
    ASSERT_TRUE(replaceFileBytes(folder / "f", "two"));
    struct stat info {};
    ASSERT_EQ(stat((folder / "f").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFileBytes(folder / "f"), "two");
}
