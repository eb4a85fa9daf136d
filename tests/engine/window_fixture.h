/*
 * Gives each test a running marketplace, a window built on it and a temporary folder for settings,
 * page dump and history. SetUp() starts the marketplace first, because the window is constructed
 * from its sites. A test then sets deals and faults, calls rateAll(), and judges the run by the
 * returned end, the status line, the log and what the marketplace recorded. Both waits spin a
 * local event loop with a time limit, so a load or run that hangs cannot block the test for good.
 */
#pragma once
// The real window, offscreen, with a demo marketplace of its own and the
// visible browser on its start page; rateAll() runs it as a user would.

#include <QCheckBox>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

#include "window/main_window.h"
#include "demo/demo_marketplace.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/elided_label.h"
#include "platform_qt/unicode_text.h"
#include "test_support.h"

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(marketplace.start());
        window = std::make_unique<MainWindow>(marketplace.sites(), folder / "sys.ini");
        window->messages().printInstead = [this](const Text& text) { messages.push_back(text); };
        window->ratingRun().pageDumpFile = folder / "infomation.txt";
        window->keepRatingHistory(folder / "history.csv");
        QEventLoop loop;
        // Connected before show(), so that a load ending early is not missed. If none ends within
        // 20 seconds, the setup goes on without failing.
        QObject::connect(window->browser(1), &BrowserControl::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(20000, &loop, &QEventLoop::quit);
        window->show();
        loop.exec();
    }

    // Types the user's values and presses Start; waits for the run's end,
    // at most `seconds`.
    std::optional<RunEnd> rateAll(bool buyer, int seconds = 90)
    {
        window->settings().qqBox.setText(marketplace.userUin());
        window->settings().ratingTextBox.setText(G("宝贝很好 谢谢！"));
        window->settings().intervalBox.setText("8");
        if (window->controls().buyerBox->isChecked() != buyer)
            window->controls().buyerBox->click();
        std::optional<RunEnd> end;
        QEventLoop loop;
        // Told after the window has shown the end (tray, title, notification).
        const QMetaObject::Connection ended = QObject::connect(window.get(), &MainWindow::runFinished, &loop,
                                                               [&](RunEnd how) {
                                                                   end = how;
                                                                   loop.quit();
                                                               });
        window->controls().startButton->click();
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        // The run may end inside click(), before the loop runs. Its quit() would then have no
        // effect on a later exec(), and the wait would last until the time limit. An empty result
        // means the limit passed first.
        if (!end)
            loop.exec();
        QObject::disconnect(ended);
        return end;
    }

    Text status() const { return fromQString(window->controls().statusLabel->text()); }

    // Reverse destruction takes the window down before the marketplace and the folder it uses.
    TemporaryFolder folder;
    DemoMarketplace marketplace;
    std::unique_ptr<MainWindow> window;
    std::vector<Text> messages;
};

inline std::vector<DemoDeal> someDeals()
{
    return {
        {"3001001", G("儿童雨靴 卡通款"), RatingRole::Seller, "20101", G("小雨"), "9001"},
        {"3001002-1", G("纯棉毛巾 三条装"), RatingRole::Seller, "20102", G("阿毛"), "9002"},
        {"3001003", G("保温杯 500ml"), RatingRole::Seller, "20103", G("杯子"), "9003"},
        {"4002001", G("二手 自行车"), RatingRole::Buyer, "30201", G("车行"), "9101"},
        {"4002002-7", G("旧书一批"), RatingRole::Buyer, "30202", G("书店"), "9102"},
    };
}

