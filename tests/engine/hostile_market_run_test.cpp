// Whole runs in the real window against a demo marketplace that answers as
// a hostile one did: ratings answered with the login page or a sign-in form
// that names no login, list pages whose
// renderer hardly answers.

#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "engine_test_support.h"
#include "text/text_services.h"
#include "window_fixture.h"

namespace {

using hostile_market_run = WindowFixture;

std::vector<DemoDeal> threeSold()
{
    return {{"3001001", G("儿童雨靴"), RatingRole::Seller, "20101", G("小雨"), "9001"},
            {"3001002-1", G("纯棉毛巾"), RatingRole::Seller, "20102", G("阿毛"), "9002"},
            {"3001003", G("保温杯"), RatingRole::Seller, "20103", G("杯子"), "9003"}};
}

} // namespace

TEST_F(hostile_market_run, a_rating_answered_with_the_login_page_ends_the_run_at_once_as_an_expired_session)
{
    struct Case {
        const char* name;
        bool DemoFaults::*fault;
    };
    for (const Case& c : {Case{"the login page, by its title", &DemoFaults::ratingLogin},
                          Case{"a sign-in form at the rating address, by its password field",
                               &DemoFaults::ratingSignInForm}}) {
        SCOPED_TRACE(c.name);
        marketplace.reset();
        marketplace.setDeals(threeSold());
        DemoFaults faults;
        faults.*c.fault = true;
        marketplace.setFaults(faults);
        window->logBox().setText({});
        ASSERT_EQ(rateAll(false, 120), RunEnd::SessionExpired);
        EXPECT_EQ(status(), G("登录已失效，已停止"));
        const Text log = window->logBox().text();
        EXPECT_NE(findText(log, G("未送达：儿童雨靴 单号:3001001（登录已失效）")), -1) << gbkToUtf8(log);
        EXPECT_NE(findText(log, G("评价请求得到的是登录页面：登录已失效，请重新登录后再按开始，已停止")), -1);
        EXPECT_EQ(findText(log, G("放慢")), -1);
        EXPECT_TRUE(marketplace.records().empty());
    }
}

// The list page's own script keeps its renderer busy 900 ms of every
// second, so every answer from it comes late. Stop pressed while the run
// reads that page ends the run before the page has answered anything asked
// of it after the click: nothing of the run waits on the page.
TEST_F(hostile_market_run, stop_during_a_slow_list_read_ends_the_run_before_the_page_answers)
{
    marketplace.setDeals(threeSold());
    DemoFaults faults;
    faults.listBusy = true;
    marketplace.setFaults(faults);
    window->settings().qqBox.setText(marketplace.userUin());
    window->settings().ratingTextBox.setText(G("好评"));
    window->settings().intervalBox.setText("8");

    bool clicked = false, answeredBeforeEnd = true;
    // Outlives the test: the page may answer after it.
    const auto probeAnswered = std::make_shared<bool>(false);
    std::optional<RunEnd> end;
    QEventLoop loop;
    QObject::connect(window.get(), &MainWindow::runFinished, &loop, [&](RunEnd how) {
        end = how;
        answeredBeforeEnd = *probeAnswered;
        loop.quit();
    });
    // The read begins at the tick that brings the countdown to 2, and
    // holds it there until the page has answered.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (clicked || window->ratingRun().ratingCountdown() != 2)
            return;
        clicked = true;
        window->browser(2)->page()->runJavaScript(QStringLiteral("1"), [probeAnswered](const QVariant&) { *probeAnswered = true; });
        QTest::mouseClick(window->controls().stopButton, Qt::LeftButton);
    });
    poll.start(20);
    QTest::mouseClick(window->controls().startButton, Qt::LeftButton);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    poll.stop();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(end, RunEnd::Stopped);
    EXPECT_FALSE(answeredBeforeEnd);
    EXPECT_TRUE(marketplace.records().empty());
    pumpEvents(1500); // the page's late answers find nothing to do
    EXPECT_EQ(status(), G("已停止"));
}
