// Whole runs in the real window against the demo marketplace while the user
// and the pages do things in the middle of them: the run sends what it was
// started with, and records only what the marketplace shows.

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QWebEnginePage>
#include <gtest/gtest.h>
#include <functional>
#include <map>

#include "window/tool_panel.h"
#include "engine_test_support.h"
#include "window_fixture.h"

namespace {

// Starts a run through the window's own boxes and button, lets events flow while the test
// interferes, and compares the marketplace's records with one rating for each sold deal. `end`
// stays empty until the window reports how the run finished. A test therefore sets its deals and
// faults first, calls start once, and waits for `end` before it judges the result. The waiting
// runs a nested event loop, so the window, its browsers and the timers go on working meanwhile.
class run_on_evidence : public WindowFixture {
protected:
    void start(bool buyer)
    {
        window->settings().qqBox.setText(marketplace.userUin());
        window->settings().ratingTextBox.setText(G("宝贝很好 谢谢！"));
        window->settings().intervalBox.setText("8");
        // Clicked only when the state differs, because a click toggles: with `buyer` false and the
        // box unchecked, a click would choose the wrong role.
        if (window->controls().buyerBox->isChecked() != buyer)
            window->controls().buyerBox->click();
        // Connected before the start button is clicked, so that even a run that ends at once is
        // noticed.
        QObject::connect(window.get(), &MainWindow::runFinished, window.get(), [this](RunEnd how) { end = how; });
        window->controls().startButton->click();
    }
    // Lets the window work until `done` or `seconds` have passed.
    bool waitUntil(const std::function<bool()>& done, int seconds)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(50);
        // The loop is the receiver, so a time-out still pending when this method returns is
        // dropped together with the loop.
        QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
        // A condition that already holds must not enter the loop, which would wait for the next
        // poll for nothing.
        if (!done())
            loop.exec();
        // The loop also ends on the time-out, so the condition itself gives the answer.
        return done();
    }
    // Counted by deal and not in total: two records for one deal and none for another would also
    // make three, but differ from eachSoldDealOnce.
    std::map<Text, int> recordsPerDeal() const
    {
        std::map<Text, int> counts;
        for (const RatingRecord& record : marketplace.records())
            ++counts[record.dealId];
        return counts;
    }
    bool logHas(std::string_view utf8) const { return window->logBox().text().find(G(utf8)) != Text::npos; }

    std::optional<RunEnd> end;
};

// What a complete run as the seller leaves behind for someDeals(). Each test here ends up
// comparing its records with this map.
const std::map<Text, int> eachSoldDealOnce = {{"3001001", 1}, {"3001002-1", 1}, {"3001003", 1}};

} // namespace

TEST_F(run_on_evidence, the_tool_panel_the_boxes_and_the_role_cannot_change_a_run_in_progress)
{
    marketplace.setDeals(someDeals());
    start(false);
    // Waiting for the first record makes sure that the run is under way before the test starts to
    // interfere.
    ASSERT_TRUE(waitUntil([&] { return !marketplace.records().empty(); }, 30));

    const MainWindowControls& c = window->controls();
    window->openToolPanel();
    auto* panel = c.listDealsButton->window()->findChild<ToolPanel*>();
    ASSERT_NE(panel, nullptr);
    QAbstractButton* listDeals = panel->toolFor("按钮2");
    // Listing deals shows its summary in the panel: the text the run sends
    // stays as it is.
    const QString sending = c.ratingTextBox->toPlainText();
    EXPECT_TRUE(listDeals->isEnabled());
    listDeals->click();
    EXPECT_EQ(c.ratingTextBox->toPlainText(), sending);
    EXPECT_TRUE(c.ratingTextBox->isReadOnly());
    EXPECT_TRUE(c.qqBox->isReadOnly());
    EXPECT_FALSE(c.buyerBox->isEnabled());
    c.buyerBox->click();           // would rate the rest as the buyer
    // A disabled button ignores click(), so the role stays the seller's.
    EXPECT_FALSE(c.buyerBox->isChecked());

    ASSERT_TRUE(waitUntil([&] { return end.has_value(); }, 90));
    EXPECT_EQ(*end, RunEnd::Completed);
    EXPECT_EQ(recordsPerDeal(), eachSoldDealOnce);
    // Every record is checked, since those sent after the interference are the ones that could
    // carry another text or role.
    for (const RatingRecord& record : marketplace.records()) {
        EXPECT_EQ(record.textUtf8, "宝贝很好 谢谢！") << gbkToUtf8(record.dealId);
        EXPECT_EQ(record.role, RatingRole::Seller);
    }
    EXPECT_FALSE(logHas("需要评价的交易数量"));
    // Once the run is over, the tools and boxes are the user's again.
    EXPECT_TRUE(listDeals->isEnabled());
    EXPECT_FALSE(c.ratingTextBox->isReadOnly());
    EXPECT_TRUE(c.buyerBox->isEnabled());
}

TEST_F(run_on_evidence, ratings_answered_after_the_next_list_is_due_are_never_called_refused)
{
    marketplace.setDeals(someDeals());
    DemoFaults faults;
    // An answer takes 9 seconds, longer than the interval of 8 that start() enters, so the next
    // list falls due before the rating is answered.
    faults.ratingDelayMs = 9000;
    marketplace.setFaults(faults);
    start(false);
    ASSERT_TRUE(waitUntil([&] { return end.has_value(); }, 120));
    EXPECT_EQ(*end, RunEnd::Completed);
    EXPECT_EQ(recordsPerDeal(), eachSoldDealOnce);
    // A late answer still counts: the log may not call a deal unaccepted, and it has to report all
    // 3 as accepted.
    EXPECT_FALSE(logHas("未被接受："));
    EXPECT_TRUE(logHas("被接受3笔"));
}

TEST_F(run_on_evidence, a_deal_listed_twice_and_a_title_that_reads_like_a_user_link)
{
    marketplace.setDeals(someDeals());
    DemoFaults faults;
    faults.duplicateDeal = true;
    faults.userLinkTitle = true;
    marketplace.setFaults(faults);
    start(false);
    ASSERT_TRUE(waitUntil([&] { return end.has_value(); }, 90));
    EXPECT_EQ(*end, RunEnd::Completed);
    EXPECT_EQ(recordsPerDeal(), eachSoldDealOnce);
    // The buyer's number has to come from the deal itself, not from a title that looks like a link
    // to a user.
    for (const RatingRecord& record : marketplace.records())
        EXPECT_NE(record.buyerUin, "99999") << gbkToUtf8(record.dealId);
}

TEST_F(run_on_evidence, a_list_of_several_pages_is_rated_whole)
{
    marketplace.setDeals(someDeals());
    DemoFaults faults;
    // With two deals to a page, the three sold deals cannot all stand on the first, so the run
    // must turn pages to reach its 3 records.
    faults.dealsPerPage = 2;
    marketplace.setFaults(faults);
    start(false);
    ASSERT_TRUE(waitUntil([&] { return end.has_value(); }, 90));
    EXPECT_EQ(*end, RunEnd::Completed);
    EXPECT_EQ(recordsPerDeal(), eachSoldDealOnce);
    EXPECT_TRUE(logHas("被接受3笔"));
}

TEST_F(run_on_evidence, an_alert_in_the_visible_browser_does_not_hold_the_pass)
{
    marketplace.setDeals(someDeals());
    start(false);
    ASSERT_TRUE(waitUntil([&] { return !marketplace.records().empty(); }, 30));
    // The alert's box stays open until the run has ended (or, should the run
    // be held, a minute): the run must end while it is still open.
    bool alertOpen = false;
    bool openAtTheEnd = false;
    int polls = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box == nullptr || !box->isVisible())
                continue;
            alertOpen = true;
            // At one poll every 100 ms, 600 polls make the minute. Closing the box then frees a
            // held run within the 90 seconds allowed below, and the test fails on openAtTheEnd
            // instead of hanging.
            if (++polls > 600)
                box->done(QMessageBox::Ok);
        }
    });
    closer.start(100);
    // The alert comes from a timer in the page, so the script handed over here has finished before
    // the box opens.
    window->browser(1)->page()->runJavaScript(QStringLiteral("setTimeout(function () { alert('hello'); }, 10);"));
    ASSERT_TRUE(waitUntil([&] { return end.has_value(); }, 90));
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box != nullptr && box->isVisible()) {
            openAtTheEnd = true;
            // The box is closed here so that it does not outlive the test.
            box->done(QMessageBox::Ok);
        }
    }
    // Tells an alert that never showed from one that was closed before the run ended.
    EXPECT_TRUE(alertOpen);
    EXPECT_TRUE(openAtTheEnd);
    EXPECT_EQ(*end, RunEnd::Completed);
    EXPECT_EQ(recordsPerDeal(), eachSoldDealOnce);
}
