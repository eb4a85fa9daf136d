// The program run headless against its built-in demo marketplace, as a user
// runs it from a terminal.

#include <csignal>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_io.h"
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

// A loopback port that was free a moment ago and has nobody listening.
int closedPort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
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

TEST(headless_cli, a_list_that_cannot_be_had_ends_the_run_with_its_own_status)
{
    TemporaryFolder folder;
    // Nothing listens there: every page fails to load.
    const ProgramRun run = runBulkrate("--headless --qq 10001 --interval 8 --timeout 120 --account-base "
                                       "http://127.0.0.1:" + std::to_string(closedPort()) + " --settings " + (folder / "sys.ini").string() +
                                       " --browser-data " + (folder / "browser").string() + " --history " +
                                       (folder / "history.csv").string());
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_EQ(count(run.out, "没有取得评价列表（net::ERR_CONNECTION_REFUSED），下一轮再试"), 3u) << run.out;
    EXPECT_EQ(count(run.out, "连续3次没有取得评价列表，已停止"), 1u);
    EXPECT_EQ(count(run.out, "不是评价列表"), 0u);
}

TEST(headless_cli, sigterm_during_a_pass_stops_the_run_before_the_next_rating)
{
    TemporaryFolder folder;
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        const std::string settings = (folder / "sys.ini").string(), browser = (folder / "browser").string(),
                          history = (folder / "history.csv").string();
        execl(BULKRATE_BINARY, BULKRATE_BINARY, "--demo", "--headless", "--qq", "10001", "--text", "好", "--interval",
              "8", "--timeout", "120", "--settings", settings.c_str(), "--browser-data", browser.c_str(), "--history",
              history.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string log;
    char buffer[4096];
    bool signalled = false;
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        log.append(buffer, static_cast<std::size_t>(n));
        if (!signalled && count(log, " 评价：") >= 1) {
            kill(child, SIGTERM);
            signalled = true;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(signalled) << log;
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 6) << log;
    EXPECT_EQ(count(log, " 评价："), 1u) << log;
    EXPECT_EQ(count(log, "本次评价结束：提交1次"), 1u) << log;
    // The history was closed with the rating's outcome unknown.
    EXPECT_EQ(count(readFileBytes(folder / "history.csv").value_or(""), "结果未知"), 1u);
}
