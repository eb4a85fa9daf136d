/*
 * Checks the texts shown and logged during a run, and the file that keeps the last list page. The
 * text functions are compared as GBK with fixed arguments, "T" standing where the time goes. The
 * dump tests work in temporary folders and look at what is on the disk after dumpRatingPage, as it
 * reports no failure to its caller.
 */
#include "rating/activity_log.h"
#include "rating/page_dump.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "test_support.h"

TEST(activity_log, status_texts)
{
    EXPECT_EQ(countdownStatus(7), G("正在评价...7"));
    EXPECT_EQ(requestingStatus(), G("评价正在进行...."));
    EXPECT_EQ(ratingRowStatus(""), G("正在评价:"));
    EXPECT_EQ(ratingRowStatus(G("连体衣")), G("正在评价:连体衣"));
    EXPECT_EQ(completedStatus(), G("评价已经全部完成"));
    EXPECT_EQ(stoppedStatus(), G("已停止"));
}

TEST(activity_log, page_summary_line)
{
    // The number in progress is one less than the argument, 11 giving 10. It is not held at zero,
    // so 0 gives -1.
    EXPECT_EQ(pageSummaryLine("T", "25", 11), G("T 取得当前页面数据，总共25待评价交易，当前10个正在进行....\r\n"));
    EXPECT_EQ(pageSummaryLine("T", "", 1), G("T 取得当前页面数据，总共待评价交易，当前0个正在进行....\r\n"));
    EXPECT_EQ(pageSummaryLine("T", "", 0), G("T 取得当前页面数据，总共待评价交易，当前-1个正在进行....\r\n"));
}

TEST(activity_log, rating_line)
{
    EXPECT_EQ(ratingLine("T", G("鞋"), "1-2", "20001"), G("T 评价：鞋 单号:1-2 买家QQ:20001\r\n"));
    EXPECT_EQ(ratingLine("T", "", "9", ""), G("T 评价： 单号:9 买家QQ:\r\n"));
}

TEST(activity_log, now_text_comes_from_the_clock)
{
    // A clock that stands still, so that both sides of the comparison see the same moment.
    struct FixedClock final : Clock {
        DateTime now() const override { return DateTime{std::chrono::seconds(1'700'000'000)}; }
        Instant monotonicNow() const override { return {}; }
    } clock;
    EXPECT_EQ(nowText(clock), dateTimeText(clock.now()));
}

TEST(page_dump, each_dump_replaces_the_last)
{
    TemporaryFolder folder;
    dumpRatingPage(G("第一页"), folder / "infomation.txt");
    dumpRatingPage(G("第二页"), folder / "infomation.txt");
    EXPECT_EQ(readFileBytes(folder / "infomation.txt"), G("第二页"));
    // An empty page empties the file; the page dumped before must not remain as if it were
    // current.
    dumpRatingPage("", folder / "infomation.txt");
    EXPECT_EQ(readFileBytes(folder / "infomation.txt"), "");
    // A dump that cannot be written is silent.
    dumpRatingPage("x", folder / "missing-folder" / "infomation.txt");
}

TEST(page_dump, a_link_in_the_dump_s_place_is_replaced_and_never_written_through)
{
    // The working folder may be shared (a sticky /tmp): a link planted at the
    // dump's name must not make the program write over another file.
    TemporaryFolder folder;
    const auto victim = folder / "victim.txt";
    const auto dump = folder / "infomation.txt";
    struct Case {
        const char* what;
        bool victimExists;
    };
    for (const Case c : {Case{"a link to an existing file", true}, Case{"a dangling link", false}}) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case left. Removing a symlink takes away the link and not its
        // target, so the two names are removed separately.
        std::filesystem::remove(victim);
        std::filesystem::remove(dump);
        if (c.victimExists) {
            ASSERT_TRUE(replaceFileBytes(victim, "precious"));
        }
        std::filesystem::create_symlink(victim, dump);
        dumpRatingPage(G("列表页"), dump);
        // Writing through the link would change "precious" in the first case and create the
        // missing file in the second.
        EXPECT_EQ(readFileBytes(victim),
                  c.victimExists ? FileResult<Text>("precious") : failedWith(FileFailure::Missing));
        EXPECT_FALSE(std::filesystem::is_symlink(dump));
        EXPECT_EQ(readFileBytes(dump), G("列表页"));
    }
    // Nothing but the dump and the victim is left in the folder.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++files;
    // The last case has no victim, so the dump is the one entry left; a temporary file not cleaned
    // up would make it two.
    EXPECT_EQ(files, 1u);
}

TEST(page_dump, the_first_dump_removes_what_a_dump_cut_short_left)
{
    TemporaryFolder folder;
    // The leftover's name carries the number of the process that wrote it, so the test needs a
    // number whose process has ended. Until waitpid collects the child it remains a zombie and its
    // number stays in use. _exit keeps the child from running the test program's own exit
    // handlers.
    const pid_t writer = fork(); // a writer that is gone
    if (writer == 0)
        _exit(0);
    waitpid(writer, nullptr, 0);
    const auto leftover = folder / ("infomation.txt.tmp-" + std::to_string(writer) + "-Ab12Cd");
    ASSERT_TRUE(replaceFileBytes(leftover, "half a page"));
    dumpRatingPage(G("列表页"), folder / "infomation.txt");
    EXPECT_FALSE(std::filesystem::exists(leftover));
}
