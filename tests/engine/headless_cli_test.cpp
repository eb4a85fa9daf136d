// The program run headless against its built-in demo marketplace, as a user
// runs it from a terminal.

#include <QHostAddress>
#include <QTcpServer>
#include <chrono>
#include <gtest/gtest.h>

#include "platform/file_io.h"
#include "platform/window_font.h"
#include "test_support.h"

namespace {

ProgramRun runBulkrate(const std::string& arguments) { return runProgram(std::string(BULKRATE_BINARY) + " " + arguments); }

std::size_t count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// What the program writes on standard error, `environment` set before it.
std::string errorsOf(const TemporaryFolder& folder, const std::string& arguments, const std::string& environment = "")
{
    const auto file = folder / "stderr.txt";
    runProgram("{ " + environment + " " + std::string(BULKRATE_BINARY) + " " + arguments + " --settings " +
               (folder / "sys.ini").string() + " --browser-data " + (folder / "browser").string() + " 2>" +
               file.string() + "; }");
    return readFileBytes(file).value_or("");
}

} // namespace

TEST(headless_cli, a_demo_run_as_buyer_rates_every_deal_and_exits_zero)
{
    TemporaryFolder folder;
    const std::string where = " --settings " + (folder / "sys.ini").string() + " --browser-data " +
                              (folder / "browser").string();
    const ProgramRun run = runBulkrate("--demo --headless --buyer --qq 10001 --text '好评 谢谢' --interval 8 "
                                      "--timeout 120" + where);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(count(run.out, " 评价："), 5u) << run.out; // the demo account bought five things
    EXPECT_EQ(count(run.out, "QQ:10001\n"), 5u);
    EXPECT_GE(count(run.out, "取得当前页面数据"), 2u);
    // What was typed is stored as a user's typing stores it.
    EXPECT_EQ(readFileBytes(folder / "sys.ini").value_or("").find("10001") != std::string::npos, true);
}

TEST(headless_cli, a_run_that_cannot_start_or_times_out_says_so_in_its_status)
{
    TemporaryFolder folder;
    const std::string where = " --settings " + (folder / "sys.ini").string() + " --browser-data " +
                              (folder / "browser").string();
    EXPECT_EQ(runBulkrate("--demo --headless" + where).status, 2); // no QQ number anywhere
    EXPECT_EQ(runBulkrate("--demo --headless --qq 10001 --timeout 3" + where).status, 3);
}

TEST(headless_cli, the_timeout_counts_from_the_start_even_when_the_start_page_never_answers)
{
    // Takes connections and never answers them.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const std::string base = "http://127.0.0.1:" + std::to_string(silent.serverPort());
    TemporaryFolder folder;
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun run = runBulkrate("--headless --qq 10001 --timeout 3 --account-base " + base + " --shop-base " +
                                       base + " --chat-base " + base + " --settings " + (folder / "sys.ini").string() +
                                       " --browser-data " + (folder / "browser").string());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started);
    EXPECT_EQ(run.status, 3) << run.out;
    // Far below the minute the start page alone may take.
    EXPECT_LT(seconds.count(), 30);
}

TEST(headless_cli, a_normal_start_keeps_the_engine_notes_out_of_the_terminal_unless_asked)
{
    TemporaryFolder folder;
    const std::string quiet = errorsOf(folder, "--demo --headless --qq 10001 --timeout 4");
    EXPECT_NE(quiet.find("demo marketplace at http://"), std::string::npos) << quiet;
    for (const char* noise : {"qt.webenginecontext", "Init Parameters", "GL Type", "WebEngineContext used before",
                              "No suitable graphics backend", "XDG_RUNTIME_DIR", ":ERROR:"})
        EXPECT_EQ(quiet.find(noise), std::string::npos) << noise << " in:\n" << quiet;

    const std::string verbose = errorsOf(folder, "--demo --headless --qq 10001 --timeout 4 --verbose");
    EXPECT_NE(verbose.find("Init Parameters"), std::string::npos) << verbose;
}

TEST(headless_cli, a_machine_without_a_chinese_font_is_warned_at_start)
{
    TemporaryFolder folder;
    // A font configuration that knows only Latin fonts.
    ASSERT_TRUE(replaceFileBytes(folder / "fonts.conf",
                                 "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir>"
                                 "<cachedir>" + (folder / "font-cache").string() + "</cachedir></fontconfig>\n"));
    const std::string warning = "no font for Simplified Chinese is installed";
    const std::string without =
        errorsOf(folder, "--demo --headless --qq 10001 --timeout 2", "FONTCONFIG_FILE=" + (folder / "fonts.conf").string());
    EXPECT_NE(without.find(warning), std::string::npos) << without;
    EXPECT_NE(without.find("fonts-wqy-microhei"), std::string::npos) << without;

    const std::string usual = errorsOf(folder, "--demo --headless --qq 10001 --timeout 2");
    EXPECT_EQ(usual.find(warning) != std::string::npos, !hasSimplifiedChineseFont()) << usual;
}
