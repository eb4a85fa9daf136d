// The notification of a run's end, sent through a session bus the test
// starts for itself and received by a notification service the test
// registers on it.

#include <QCoreApplication>
#include <QLockFile>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>

#include "desktop_session/run_end_notification.h"
#include "notification_service.h"
#include "rating/run_journal.h"
#include "test_support.h"

TEST(run_end_notification, the_notification_service_of_the_session_bus_receives_the_end_and_what_to_do)
{
    if (!dbusDaemonInstalled())
        GTEST_SKIP() << kNoDbusDaemon;
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon gave no address";
    // The program's notifier finds the bus as on a desktop: by this variable.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    NotificationService service;
    ASSERT_TRUE(service.serveOn(bus.address()));

    DesktopNotifier notifier = programNotifier();
    const Text log = G("2026-12-14 01:59:10 未被接受：运动鞋 单号:2023010112345678（评价后仍在待评价列表中）\r\n"
                       "2026-12-14 02:00:00 本次评价结束：提交2次，被接受1笔，未被接受1笔，未送达0次，用时42秒\r\n");
    ASSERT_TRUE(notifyRunEnded(notifier, RunEnd::DealsLeft, G("有1笔交易未能评价，已停止"), log));
    service.waitForOne();

    ASSERT_EQ(service.received.size(), 1u);
    const auto& told = service.received.front();
    EXPECT_EQ(told.title.toStdString(), "有1笔交易未能评价，已停止");
    EXPECT_EQ(told.body.toStdString(), "这些交易请到网站上手动评价，单号见日志。\n"
                                       "2026-12-14 02:00:00 本次评价结束：提交2次，被接受1笔，未被接受1笔，未送达0次，用时42秒");
    EXPECT_EQ(told.appName.toStdString(), "批量评价助手");
    EXPECT_EQ(told.icon, QStringLiteral("org.bulkrate.Bulkrate"));
    EXPECT_EQ(told.hints.value(QStringLiteral("desktop-entry")).toString(), QStringLiteral("org.bulkrate.Bulkrate"));

    // Stop pressed by the user tells nothing.
    EXPECT_FALSE(notifyRunEnded(notifier, RunEnd::Stopped, G("已停止"), log));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(service.received.size(), 1u);
}

TEST(run_end_notification, without_a_bus_or_a_service_nothing_fails)
{
    const Text log = G("2026-12-14 02:00:00 本次评价结束：提交0次\r\n");
    // No bus at that address: nothing is sent, nothing fails.
    DesktopNotifier nowhere(QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"),
                            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                          QStringLiteral("no-bus")));
    EXPECT_FALSE(notifyRunEnded(nowhere, RunEnd::Completed, G("评价已经全部完成"), log));

    if (!dbusDaemonInstalled())
        GTEST_SKIP() << kNoDbusDaemon;
    // A bus without a notification service: the call goes out, and the
    // bus's error reply reaches nobody who waits for it.
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty());
    DesktopNotifier unanswered(QStringLiteral("x"), QStringLiteral("x"), QStringLiteral("x"),
                               QDBusConnection::connectToBus(bus.address(), QStringLiteral("no-service")));
    EXPECT_TRUE(notifyRunEnded(unanswered, RunEnd::Completed, G("评价已经全部完成"), log));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
}

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// A scheduled run that cannot start tells the desktop why and what to do:
// its stored inputs refused, or the folder held by the window left open.
TEST(run_end_notification, a_scheduled_run_that_cannot_start_tells_the_desktop_why)
{
    if (!dbusDaemonInstalled())
        GTEST_SKIP() << kNoDbusDaemon;
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon gave no address";
    NotificationService service;
    ASSERT_TRUE(service.serveOn(bus.address()));
    TemporaryFolder folder;
    // Under AddressSanitizer the engine's library ends with what is not ours
    // to report, as the engine tests say.
    const std::string command = "DBUS_SESSION_BUS_ADDRESS=" + bus.address().toStdString() +
                                " QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=new_delete_type_mismatch=0:detect_leaks=0 " +
                                BULKRATE_BINARY + " --headless --scheduled --demo --timeout 120 --settings " +
                                (folder / "sys.ini").string() + " --browser-data " + (folder / "browser").string() +
                                " --history " + (folder / "history.csv").string();
    struct Case {
        const char* name;
        bool folderHeld;
        std::string reason;
    };
    for (const Case& c : {Case{"no QQ number stored", false, "你必须先填写上您的QQ号码"},
                          Case{"the window holds the folder", true, "另一个批量评价助手正在使用同一个浏览器数据文件夹"}}) {
        SCOPED_TRACE(c.name);
        service.received.clear();
        std::filesystem::create_directories(folder / "browser");
        QLockFile held(QString::fromStdString((folder / "browser" / "bulkrate.lock").string()));
        if (c.folderHeld) {
            ASSERT_TRUE(held.tryLock(0));
        }
        auto run = std::async(std::launch::async, [&command] { return runProgram(command); });
        while (run.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(run.get().status, 2);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
        ASSERT_EQ(service.received.size(), 1u);
        EXPECT_EQ(service.received.front().title.toStdString(), "定时评价没有开始");
        EXPECT_NE(service.received.front().body.toStdString().find(c.reason), std::string::npos)
            << service.received.front().body.toStdString();
        // The morning's reading: the journal says the same.
        const std::vector<RunJournalFields> runs = readRunJournal(folder / "history-runs.csv");
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front()[2], "定时");
        EXPECT_NE(runs.front()[9].find(c.reason), std::string::npos) << runs.front()[9];
        EXPECT_EQ(runs.front()[10], "2");
    }
}
