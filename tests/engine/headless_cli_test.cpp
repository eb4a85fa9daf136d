// The program run headless against its built-in demo marketplace, as a user
// runs it from a terminal.

#include <csignal>
#include <QHostAddress>
#include <QLockFile>
#include <QTcpServer>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file_io.h"
#include "platform/profile_store.h"
#include "platform/stored_settings.h"
#include "platform_qt/window_font.h"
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

// Whether process `pid` runs the program (its exec is done).
bool runsTheProgram(pid_t pid)
{
    std::error_code unreadable;
    return std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", unreadable) ==
           std::filesystem::canonical(BULKRATE_BINARY);
}

// Whether process `pid` has a handler of its own for SIGTERM.
bool catchesTerm(pid_t pid)
{
    const std::string status = readFileBytes("/proc/" + std::to_string(pid) + "/status").value_or("");
    const std::size_t at = status.find("SigCgt:\t");
    if (at == std::string::npos)
        return false;
    const unsigned long long caught = std::stoull(status.substr(at + 8, 16), nullptr, 16);
    return (caught >> (SIGTERM - 1)) & 1u;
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

// The program started as a window (offscreen) with `arguments`, its output
// dropped; the caller ends it.
pid_t startWindow(const std::string& arguments)
{
    const pid_t window = fork();
    if (window == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl("/bin/sh", "sh", "-c", (std::string("exec ") + BULKRATE_BINARY + " " + arguments).c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    return window;
}

// Waits up to `seconds` for `done`, looking every 200 ms.
bool within(int seconds, const std::function<bool()>& done)
{
    for (int i = 0; i < seconds * 5; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return done();
}

int endWindow(pid_t window)
{
    kill(window, SIGTERM);
    int status = 0;
    waitpid(window, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(headless_cli, a_demo_run_as_buyer_rates_every_deal_and_exits_zero)
{
    TemporaryFolder folder;
    const std::string where = " --settings " + (folder / "sys.ini").string() + " --browser-data " +
                              (folder / "browser").string();
    // Started from a folder of its own, with a data folder of its own.
    std::filesystem::create_directories(folder / "started-in");
    const ProgramRun run = runProgram("cd " + (folder / "started-in").string() + " && XDG_DATA_HOME=" +
                                      (folder / "data").string() + " " + BULKRATE_BINARY +
                                      " --demo --headless --buyer --qq 10001 --text '好评 谢谢' --interval 8 "
                                      "--timeout 120" + where);
    EXPECT_EQ(run.status, 0) << run.out;
    // The last list page read is kept in the data folder, beside the
    // history, never in the folder the program was started from.
    EXPECT_NE(readFileBytes(folder / "data" / "bulkrate" / "infomation.txt").value_or("").find("tdSide"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder / "started-in" / "infomation.txt"));
    EXPECT_EQ(count(run.out, " 评价："), 5u) << run.out; // the demo account bought five things
    EXPECT_EQ(count(run.out, "QQ:10001\n"), 5u);
    EXPECT_GE(count(run.out, "取得当前页面数据"), 2u);
    // What was typed is stored as a user's typing stores it.
    EXPECT_EQ(readFileBytes(folder / "sys.ini").value_or("").find("10001") != std::string::npos, true);
    // The run's record in the journal beside the history.
    const std::string runs = readFileBytes(folder / "data" / "bulkrate" / "history-runs.csv").value_or("");
    EXPECT_NE(runs.find(",命令行,买家,5,5,0,0,0,评价已经全部完成,0\r\n"), std::string::npos) << runs;
}

TEST(headless_cli, a_run_that_cannot_start_or_times_out_says_so_in_its_status)
{
    TemporaryFolder folder;
    const std::string where = " --settings " + (folder / "sys.ini").string() + " --browser-data " +
                              (folder / "browser").string();
    EXPECT_EQ(runBulkrate("--demo --headless --text ok" + where).status, 2); // no QQ number anywhere
    EXPECT_EQ(runBulkrate("--demo --headless --qq 10001 --timeout 3" + where).status, 2); // no rating text anywhere
    EXPECT_EQ(runBulkrate("--demo --headless --qq 10001 --text '' --timeout 3" + where).status, 2);
    EXPECT_EQ(runBulkrate("--demo --headless --qq 10001 --text ok --timeout 3" + where).status, 3);
}

TEST(headless_cli, a_list_that_cannot_be_had_ends_the_run_with_its_own_status)
{
    TemporaryFolder folder;
    // Nothing listens there: every page fails to load.
    const ProgramRun run = runBulkrate("--headless --qq 10001 --text ok --interval 8 --timeout 120 --account-base "
                                       "http://127.0.0.1:" + std::to_string(closedPort()) + " --settings " + (folder / "sys.ini").string() +
                                       " --browser-data " + (folder / "browser").string() + " --history " +
                                       (folder / "history.csv").string());
    EXPECT_EQ(run.status, 4) << run.out;
    EXPECT_EQ(count(run.out, "没有取得评价列表（对方拒绝连接），下一轮再试"), 3u) << run.out;
    EXPECT_EQ(count(run.out, "连续3次没有取得评价列表，已停止"), 1u);
    EXPECT_EQ(count(run.out, "不是评价列表"), 0u);
}

TEST(headless_cli, a_quit_signal_during_a_pass_stops_the_run_before_the_next_rating)
{
    // SIGHUP is the terminal closed, SIGQUIT a Ctrl+\: each ends the run as
    // SIGTERM and SIGINT do, with its summary and its outcomes told.
    for (const int signal : {SIGTERM, SIGQUIT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        TemporaryFolder folder;
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(out[1], 1);
            close(out[0]);
            const std::string settings = (folder / "sys.ini").string(), browser = (folder / "browser").string(),
                              history = (folder / "history.csv").string(), dump = (folder / "page.txt").string();
            execl(BULKRATE_BINARY, BULKRATE_BINARY, "--demo", "--headless", "--qq", "10001", "--text", "好",
                  "--interval", "8", "--timeout", "120", "--settings", settings.c_str(), "--browser-data",
                  browser.c_str(), "--history", history.c_str(), "--dump", dump.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string log;
        char buffer[4096];
        bool signalled = false;
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
            log.append(buffer, static_cast<std::size_t>(n));
            if (!signalled && count(log, " 评价：") >= 1) {
                kill(child, signal);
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
        // --dump: the list page the pass read is kept there.
        EXPECT_NE(readFileBytes(folder / "page.txt").value_or("").find("tdSide"), std::string::npos);
    }
}

TEST(headless_cli, a_quit_signal_ends_the_window_while_a_message_box_is_open)
{
    // A settings file in UTF-8 is told in a message box as the window opens.
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        TemporaryFolder folder;
        ASSERT_TRUE(replaceFileBytes(folder / "sys.ini", "\xEF\xBB\xBF[设置]\r\n"));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string settings = (folder / "sys.ini").string(), browser = (folder / "browser").string(),
                              history = (folder / "history.csv").string(), base = "http://127.0.0.1:" + std::to_string(closedPort());
            execl(BULKRATE_BINARY, BULKRATE_BINARY, "--settings", settings.c_str(), "--browser-data", browser.c_str(),
                  "--history", history.c_str(), "--account-base", base.c_str(), "--shop-base", base.c_str(),
                  "--chat-base", base.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::seconds(4)); // the window and its box are up
        kill(child, signal);
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < 150 && (ended = waitpid(child, &status, WNOHANG)) == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (ended == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        EXPECT_EQ(ended, child) << "still running 15 s after the signal";
    }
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
    EXPECT_NE(quiet.find("演示市场：http://"), std::string::npos) << quiet;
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

TEST(headless_cli, a_second_instance_on_the_same_browser_data_is_refused)
{
    // Two instances on one engine profile would both rate every deal.
    TemporaryFolder folder;
    const auto browser = folder / "browser";
    std::filesystem::create_directories(browser);
    const std::string base = "http://127.0.0.1:" + std::to_string(closedPort());
    const std::string arguments = "--headless --qq 10001 --text ok --timeout 3 --account-base " + base +
                                  " --shop-base " + base + " --chat-base " + base + " --settings " +
                                  (folder / "sys.ini").string() + " --history " + (folder / "history.csv").string() +
                                  " --browser-data " + browser.string();
    {
        // The first instance, alive: this process holds the lock it takes.
        QLockFile first(QString::fromStdString((browser / "bulkrate.lock").string()));
        ASSERT_TRUE(first.tryLock(0));
        const auto started = std::chrono::steady_clock::now();
        const ProgramRun second = runBulkrate(arguments);
        EXPECT_EQ(second.status, 2);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        EXPECT_TRUE(first.isLocked());
    }
    // The lock of an instance that died without letting go is taken over.
    const pid_t dead = fork();
    if (dead == 0) {
        QLockFile lock(QString::fromStdString((browser / "bulkrate.lock").string()));
        _exit(lock.tryLock(0) ? 0 : 1); // no destructor: the lock file stays
    }
    int status = 0;
    waitpid(dead, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(std::filesystem::exists(browser / "bulkrate.lock"));
    EXPECT_EQ(runBulkrate(arguments).status, 3); // it ran, until its time-out
}

TEST(headless_cli, a_browser_data_folder_that_cannot_be_locked_refuses_the_start_and_says_why)
{
    // Without the lock two instances could share the profile and both rate
    // every deal: a lock that cannot be taken is no licence to run.
    TemporaryFolder folder;
    const std::string base = "http://127.0.0.1:" + std::to_string(closedPort());
    const auto file = folder / "stderr.txt";
    const auto started = std::chrono::steady_clock::now();
    const ProgramRun run = runProgram("{ " + std::string(BULKRATE_BINARY) +
                                      " --headless --qq 10001 --text ok --timeout 20 --account-base " + base +
                                      " --settings " + (folder / "sys.ini").string() + " --history " +
                                      (folder / "history.csv").string() + " --browser-data /sys 2>" + file.string() +
                                      "; }");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(15));
    const std::string told = readFileBytes(file).value_or("");
    EXPECT_NE(told.find("/sys"), std::string::npos) << told;
    EXPECT_NE(told.find("没有写入权限"), std::string::npos) << told;
}

TEST(headless_cli, a_lock_file_whose_owner_cannot_be_read_is_taken_over)
{
    TemporaryFolder folder;
    const auto browser = folder / "browser";
    std::filesystem::create_directories(browser);
    const std::string base = "http://127.0.0.1:" + std::to_string(closedPort());
    const std::string arguments = "--headless --qq 10001 --text ok --timeout 3 --account-base " + base +
                                  " --settings " + (folder / "sys.ini").string() + " --history " +
                                  (folder / "history.csv").string() + " --browser-data " + browser.string();
    for (const std::string& content : {std::string(), std::string("garbage\x01\xff"), std::string("99999999\n")}) {
        SCOPED_TRACE(content);
        ASSERT_TRUE(replaceFileBytes(browser / "bulkrate.lock", content));
        std::filesystem::last_write_time(browser / "bulkrate.lock",
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
        EXPECT_EQ(runBulkrate(arguments).status, 3); // it ran, until its time-out
    }
}

TEST(headless_cli, a_quit_signal_during_the_start_up_still_ends_with_status_six)
{
    for (const int delayMs : {150, 300}) {
        SCOPED_TRACE(delayMs);
        TemporaryFolder folder;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            const std::string settings = (folder / "sys.ini").string(), browser = (folder / "browser").string(),
                              history = (folder / "history.csv").string();
            execl(BULKRATE_BINARY, BULKRATE_BINARY, "--demo", "--headless", "--qq", "10001", "--text", "好",
                  "--timeout", "60", "--settings", settings.c_str(), "--browser-data", browser.c_str(), "--history",
                  history.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // Counted from the moment the program catches quit signals, the
        // first thing its main() does: the start that follows (the engine,
        // the window) takes seconds. Before main() (the loader, and under a
        // sanitizer its set-up, slow on a loaded machine) a signal ends any
        // program.
        const auto forked = std::chrono::steady_clock::now();
        while (!(runsTheProgram(child) && catchesTerm(child)) &&
               std::chrono::steady_clock::now() - forked < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 6);
    }
}

TEST(headless_cli, the_engine_keeps_everything_under_the_browser_data_and_its_notes_off_the_terminal)
{
    TemporaryFolder folder;
    const std::string base = "http://127.0.0.1:" + std::to_string(closedPort());
    // A start page that cannot be loaded: the engine's own page and its
    // scripts' console lines.
    const std::string told = errorsOf(folder,
                                      "--headless --qq 10001 --text ok --timeout 4 --account-base " + base +
                                          " --history " + (folder / "history.csv").string(),
                                      "XDG_DATA_HOME=" + (folder / "data").string());
    for (const char* noise : {"js:", "crbug/1173575", "Favicon database", "Cannot create directory"})
        EXPECT_EQ(told.find(noise), std::string::npos) << noise << " in:\n" << told;
    EXPECT_FALSE(std::filesystem::exists(folder / "data" / "bulkrate" / "QtWebEngine"));
    bool prefsInBrowserData = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "browser"))
        prefsInBrowserData = prefsInBrowserData || entry.path().filename() == "user_prefs.json";
    EXPECT_TRUE(prefsInBrowserData);
}

TEST(headless_cli, a_second_window_start_on_the_same_browser_data_hands_over_and_ends_with_status_zero)
{
    TemporaryFolder folder;
    const std::string base = "http://127.0.0.1:" + std::to_string(closedPort());
    const std::string arguments = "--account-base " + base + " --shop-base " + base + " --chat-base " + base +
                                  " --settings " + (folder / "sys.ini").string() + " --history " +
                                  (folder / "history.csv").string() + " --browser-data " + (folder / "browser").string();
    const pid_t first = startWindow(arguments);
    ASSERT_GE(first, 0);
    // The first holds the folder once its lock file names it.
    for (int i = 0; i < 600 && readFileBytes(folder / "browser" / "bulkrate.lock").value_or("").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The second start waits for the first, which may still be starting; a
    // refusal box would wait for a click that never comes.
    const ProgramRun second =
        runProgram("QT_QPA_PLATFORM=offscreen timeout -s KILL 60 " + std::string(BULKRATE_BINARY) + " " + arguments);
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first instance is still running";
    EXPECT_EQ(endWindow(first), 0);
}

// A machine renamed since (or another one sharing the folder) leaves a lock
// whose owner cannot be looked at from here: the start names the lock file
// and its owner and says how to free the folder.
TEST(headless_cli, a_lock_held_on_another_host_is_not_taken_and_the_refusal_names_the_file_and_its_owner)
{
    TemporaryFolder folder;
    const auto browser = folder / "browser";
    std::filesystem::create_directories(browser);
    ASSERT_TRUE(replaceFileBytes(browser / "bulkrate.lock", "4242\nbulkrate\nold-name-of-this-pc\n"));
    const std::string errors = errorsOf(folder, "--headless --qq 10001 --text ok --timeout 3");
    EXPECT_NE(errors.find("old-name-of-this-pc"), std::string::npos) << errors;
    EXPECT_NE(errors.find("4242"), std::string::npos);
    EXPECT_NE(errors.find((browser / "bulkrate.lock").string()), std::string::npos);
    EXPECT_NE(errors.find("删除这个锁文件即可释放文件夹"), std::string::npos);
    EXPECT_EQ(readFileBytes(browser / "bulkrate.lock"), "4242\nbulkrate\nold-name-of-this-pc\n"); // left alone
    EXPECT_EQ(runBulkrate("--headless --qq 10001 --text ok --timeout 3 --settings " + (folder / "sys.ini").string() +
                          " --browser-data " + browser.string())
                  .status,
              2);
}

// A window left open in the tray holds the browser data folder every night:
// the scheduled start hands its run to that window instead of being refused.
TEST(headless_cli, a_scheduled_start_hands_its_run_to_the_window_open_on_the_same_browser_data)
{
    TemporaryFolder folder;
    const ProfileStore settings(folder / "sys.ini");
    ASSERT_TRUE(settings.write(storedSettingsSection(), qqKey(), "10001"));
    ASSERT_TRUE(settings.write(storedSettingsSection(), ratingTextKey(), G("好评 谢谢")));
    const std::string files = " --settings " + (folder / "sys.ini").string() + " --history " +
                              (folder / "history.csv").string() + " --browser-data " + (folder / "browser").string();
    const pid_t window = startWindow("--demo" + files);
    ASSERT_TRUE(within(30, [&] { return !readFileBytes(folder / "browser" / "bulkrate.lock").value_or("").empty(); }));

    const std::string scheduled =
        "QT_QPA_PLATFORM=offscreen timeout -s KILL 60 " + std::string(BULKRATE_BINARY) + " --headless --scheduled --buyer" + files;
    const ProgramRun handed = runProgram(scheduled);
    EXPECT_EQ(handed.status, 0) << handed.out;
    EXPECT_NE(handed.out.find("定时评价已交给正在运行的批量评价助手窗口"), std::string::npos) << handed.out;
    // A second trigger while the window rates starts nothing more.
    const ProgramRun again = runProgram(scheduled);
    EXPECT_EQ(again.status, 0);
    EXPECT_NE(again.out.find("正在评价中"), std::string::npos) << again.out;

    // The window rates the demo account's five purchases as the buyer and
    // journals the run as the schedule's.
    const auto journal = folder / "history-runs.csv";
    EXPECT_TRUE(within(150, [&] { return !readFileBytes(journal).value_or("").empty(); }));
    const std::string history = readFileBytes(folder / "history.csv").value_or("");
    EXPECT_EQ(count(history, ",买家,"), 10u) << history; // five sent, five taken
    EXPECT_EQ(count(history, ",已接受\r\n"), 5u) << history;
    const std::string runs = readFileBytes(journal).value_or("");
    EXPECT_NE(runs.find(",定时,买家,5,5,0,0,0,"), std::string::npos) << runs;
    EXPECT_EQ(endWindow(window), 0);
}

TEST(headless_cli, a_scheduled_run_the_open_window_cannot_start_ends_with_status_two_and_the_reason)
{
    TemporaryFolder folder;
    ASSERT_TRUE(ProfileStore(folder / "sys.ini").write(storedSettingsSection(), ratingTextKey(), G("好评"))); // no QQ number
    const std::string files = " --settings " + (folder / "sys.ini").string() + " --history " +
                              (folder / "history.csv").string() + " --browser-data " + (folder / "browser").string();
    const pid_t window = startWindow("--demo" + files);
    ASSERT_TRUE(within(30, [&] { return !readFileBytes(folder / "browser" / "bulkrate.lock").value_or("").empty(); }));
    const std::string errors = (folder / "errors.txt").string();
    const ProgramRun refused = runProgram("{ QT_QPA_PLATFORM=offscreen timeout -s KILL 60 " + std::string(BULKRATE_BINARY) +
                                          " --headless --scheduled" + files + " 2>" + errors + "; }");
    EXPECT_EQ(refused.status, 2);
    const std::string told = readFileBytes(errors).value_or("");
    EXPECT_NE(told.find("定时评价没有开始"), std::string::npos) << told;
    EXPECT_NE(told.find("QQ"), std::string::npos) << told;
    const std::vector<std::string> journal = {readFileBytes(folder / "history-runs.csv").value_or("")};
    EXPECT_NE(journal[0].find(",定时,卖家,0,0,0,0,0,"), std::string::npos) << journal[0];
    EXPECT_NE(journal[0].find(",2\r\n"), std::string::npos);
    EXPECT_EQ(readFileBytes(folder / "history.csv").value_or("").find(",卖家,"), std::string::npos);
    EXPECT_EQ(endWindow(window), 0);
}
