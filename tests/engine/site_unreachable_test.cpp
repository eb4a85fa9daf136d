// A first start without a reachable marketplace, in the real window: the
// window's own page over the visible browser and its ways forward, the
// site dialog, the demo marketplace for the session, and no engine error
// page in any browser.

#include <QAction>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

#include "window/main_window.h"
#include "window/site_settings_dialog.h"
#include "window/site_unreachable_page.h"
#include "demo/demo_marketplace.h"
#include "engine_test_support.h"
#include "typing.h"
#include "platform/profile_store.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/unicode_text.h"
#include "test_support.h"
#include "text/text_services.h"

namespace {

// A loopback port nothing listens on.
quint16 closedPort()
{
    // Port 0 lets the system pick a free port. Once the server is closed, a connection to that
    // number is refused at once, so the tests need not sit through a time-out.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// `ms` bounds the time spent pumping events, not the time the condition itself takes: 15000 allows
// at most 300 rounds of 50. The condition is asked once more at the end, so a success in the last
// round counts.
bool waitFor(const std::function<bool()>& condition, int ms = 15000)
{
    for (int waited = 0; waited < ms && !condition(); waited += 50)
        pumpEvents(50);
    return condition();
}

// Selects all of a box and types `text` over it, as a user would.
void typeOver(QLineEdit* box, const QString& text)
{
    // The key presses need the focus and the selection first, or they would add to the old text.
    // An empty `text` sends no key after Ctrl+A and leaves the old text in place.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

// Gives each test a window whose addresses lead to a closed port and which already shows its own
// page over the browser. The settings file does not exist at the start, so its presence and
// content tell what a test has saved. Tests act through mouse and keys, then read the outcome from
// the page, the browsers, the log or that file.
class SiteUnreachable : public ::testing::Test {
protected:
    void SetUp() override
    {
        unreachable = demoSiteConfig(closedPort());
        window = std::make_unique<MainWindow>(unreachable, folder / "sys.ini");
        // Set before the window is shown, so that a message raised by the first load lands in the
        // list and not in a box that waits for an answer.
        window->messages().printInstead = [this](const Text& text) { messages.push_back(text); };
        window->show();
        // A fatal failure in SetUp keeps the test's body from running, so the tests may rely on
        // the page being visible.
        ASSERT_TRUE(waitFor([&] { return page().isVisible(); })) << "the window's own page did not show";
    }

    SiteUnreachablePage& page() { return window->siteUnreachablePage(); }
    QString shownInBrowser(BrowserControl* browser)
    {
        // Asks the loaded document itself, whether or not the browser is covered or hidden. A
        // document without a root element gives an empty text.
        return evaluateScript(*browser->page(), QStringLiteral("document.documentElement ? document.documentElement.innerText : ''"))
            .toString();
    }
    // Looks only at actions attached to the window itself and wants the whole text, the trailing
    // dots included. Null means there is no such action.
    QAction* action(const char* textUtf8)
    {
        for (QAction* candidate : window->actions())
            if (candidate->text() == QString::fromUtf8(textUtf8))
                return candidate;
        return nullptr;
    }
    // The click returns only if the dialog opens without blocking. The dialog is then found as a
    // child of the window, and null means that none was opened.
    SiteSettingsDialog* openDialogFromThePage()
    {
        QTest::mouseClick(page().siteSettingsButton(), Qt::LeftButton);
        return window->findChild<SiteSettingsDialog*>();
    }

    // Declared before the window and so destroyed after it: the folder with the settings file
    // outlasts the window that uses it.
    TemporaryFolder folder;
    SiteConfig unreachable;
    std::unique_ptr<MainWindow> window;
    std::vector<Text> messages;
};

} // namespace

TEST_F(SiteUnreachable, the_page_says_what_happened_and_what_to_do_and_keeps_the_particulars_behind_details)
{
    const QString told = page().message();
    EXPECT_NE(told.indexOf(QString::fromUtf8("对方拒绝连接，没有打开市场的网页")), -1) << told.toStdString();
    // The address is the account base with the path of the start page added, so the user sees
    // exactly what could not be opened.
    EXPECT_NE(told.indexOf(toQString(unreachable.accountBase + "/cgi-bin/mypaipai/index")), -1) << told.toStdString();
    EXPECT_NE(told.indexOf(QString::fromUtf8("检查网络连接，再点“重试”")), -1) << told.toStdString();
    // The body speaks to a person: no engine numbers, sections or options.
    for (const char* particular : {"ERR_", "错误 -", "-102", "[站点]", "--account-base", "accountBase"})
        EXPECT_EQ(told.indexOf(QString::fromUtf8(particular)), -1) << particular << ": " << told.toStdString();
    // The page takes exactly the place of browser 1, so no strip of that browser shows beside it.
    EXPECT_EQ(page().geometry(), window->browser(1)->geometry());
    EXPECT_EQ(page().siteSettingsButton()->text(), QString::fromUtf8("站点设置..."));
    EXPECT_EQ(page().demoButton()->text(), QString::fromUtf8("试用演示市场"));
    ASSERT_NE(action("站点设置..."), nullptr);

    EXPECT_FALSE(page().detailsShown());
    EXPECT_EQ(page().detailsButton()->text(), QString::fromUtf8("详细"));
    QTest::mouseClick(page().detailsButton(), Qt::LeftButton);
    ASSERT_TRUE(page().detailsShown());
    // Particulars kept out of the message have to turn up here: the section, the option and the
    // engine's error with its number. The path of the settings file is added, so the user knows
    // which file is meant.
    const QString details = page().details();
    EXPECT_NE(details.indexOf(QStringLiteral("[站点]")), -1) << details.toStdString();
    EXPECT_NE(details.indexOf(QStringLiteral("--account-base")), -1) << details.toStdString();
    EXPECT_NE(details.indexOf(QString::fromStdString((folder / "sys.ini").string())), -1) << details.toStdString();
    EXPECT_NE(details.indexOf(QString::fromUtf8("net::ERR_CONNECTION_REFUSED（-102）")), -1) << details.toStdString();
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        EXPECT_TRUE(window->grab().save(QString::fromUtf8(shots) + "/site-unreachable-details.png"));
    }
    QTest::mouseClick(page().detailsButton(), Qt::LeftButton);
    EXPECT_FALSE(page().detailsShown());
    if (const char* shots = std::getenv("BULKRATE_SCREENSHOTS")) {
        EXPECT_TRUE(window->grab().save(QString::fromUtf8(shots) + "/site-unreachable.png"));
    }
}

TEST_F(SiteUnreachable, no_browser_shows_the_engine_s_own_error_page_and_a_hidden_one_still_reports_its_failure)
{
    // The engine's own page for this error says that the host refused to connect, so that word in
    // the document would give it away.
    EXPECT_EQ(shownInBrowser(window->browser(1)).indexOf(QStringLiteral("refused")), -1)
        << shownInBrowser(window->browser(1)).toStdString();
    // The list browser keeps its page after a load; a rating browser lets
    // its page go once the load has ended.
    BrowserControl* hidden = window->browser(2);
    hidden->navigate(unreachable.accountBase + "/cgi-bin/rating");
    // The wait ends on any state but Loading, and the next check tells a failure from a success.
    ASSERT_TRUE(waitFor([&] { return hidden->loadStatus().state != LoadStatus::State::Loading; }));
    EXPECT_EQ(hidden->loadStatus().state, LoadStatus::State::Failed);
    EXPECT_EQ(hidden->loadStatus().problem, G("对方拒绝连接")) << hidden->loadStatus().problem;
    ASSERT_NE(hidden->page(), nullptr);
    const QString shown = shownInBrowser(hidden);
    EXPECT_EQ(shown.indexOf(QStringLiteral("refused")), -1) << shown.toStdString();
    EXPECT_EQ(shown.indexOf(QStringLiteral("ERR_")), -1) << shown.toStdString();
}

TEST_F(SiteUnreachable, the_site_dialog_checks_saves_and_applies_the_addresses_without_a_restart)
{
    SiteSettingsDialog* dialog = openDialogFromThePage();
    ASSERT_NE(dialog, nullptr);
    // With nothing saved yet, the box offers the address demoSiteConfig() gives by default, not
    // the one with the closed port that the window was started with.
    EXPECT_EQ(dialog->baseBox("accountBase")->text(), toQString(demoSiteConfig().accountBase));
    QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);

    // Checked by the rule a start checks them by; nothing saved meanwhile.
    typeOver(dialog->baseBox("accountBase"), QStringLiteral("http://site.example/cgi-bin"));
    // The first address has a scheme but also a path, and this one has no scheme. Both faults must
    // be listed after a single click on OK, so the check may not stop at the first.
    typeOver(dialog->baseBox("chatBase"), QStringLiteral("chat.example"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    const QString faults = dialog->problems()->text();
    EXPECT_NE(faults.indexOf(QString::fromUtf8("accountBase：")), -1) << faults.toStdString();
    EXPECT_NE(faults.indexOf(QString::fromUtf8("chatBase：缺少 http:// 或 https:// 开头")), -1) << faults.toStdString();
    EXPECT_FALSE(std::filesystem::exists(folder / "sys.ini"));

    // A marketplace that really answers is needed from here on, since the window's page goes away
    // only if the new addresses can be opened.
    DemoMarketplace site;
    ASSERT_TRUE(site.start());
    const SiteConfig bases = site.sites();
    // A "/" at the end, as an address copied from a browser has, is dropped.
    typeOver(dialog->baseBox("accountBase"), toQString(bases.accountBase) + QStringLiteral("/"));
    typeOver(dialog->baseBox("shopBase"), toQString(bases.shopBase));
    typeOver(dialog->baseBox("chatBase"), toQString(bases.chatBase));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());

    // A store opened afresh on the same file shows that the addresses were written there and not
    // just taken over by the window.
    const ProfileStore store(folder / "sys.ini");
    EXPECT_EQ(store.read(G("站点"), "accountBase"), bases.accountBase);
    EXPECT_EQ(store.read(G("站点"), "shopBase"), bases.shopBase);
    EXPECT_EQ(store.read(G("站点"), "chatBase"), bases.chatBase);
    EXPECT_EQ(window->sites().accountBase, bases.accountBase);
    // No click on the retry button comes before this: accepting the dialog has to load the new
    // address by itself.
    ASSERT_TRUE(waitFor([&] { return !page().isVisible(); }));
    EXPECT_TRUE(window->browser(1)->page()->url().toString().startsWith(toQString(bases.accountBase)));
    // The whole exchange, the refused input included, has to pass without a message from the
    // window.
    EXPECT_TRUE(messages.empty());
}

TEST_F(SiteUnreachable, the_demo_marketplace_starts_for_the_session_and_a_run_rates_there)
{
    QTest::mouseClick(page().demoButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !page().isVisible(); }));
    // The session now uses another address than the one with the closed port, although nothing was
    // typed in the site dialog.
    EXPECT_NE(window->sites().accountBase, unreachable.accountBase);
    const QString log = window->controls().logBox->toPlainText();
    EXPECT_NE(log.indexOf(QString::fromUtf8("演示市场已启动")), -1) << log.toStdString();
    EXPECT_NE(log.indexOf(QString::fromUtf8("演示账号QQ：10001")), -1) << log.toStdString();
    // The session's settings file keeps the bases it had: none.
    EXPECT_EQ(ProfileStore(folder / "sys.ini").read(G("站点"), "accountBase"), "");

    // The run goes to the demo, not to the address that failed.
    const MainWindowControls& c = window->controls();
    // This is the account that the log has just announced for the demo marketplace.
    QTest::keyClicks(c.qqBox, QStringLiteral("10001"));
    // Selected first, so that the typed text replaces whatever the box holds.
    c.ratingTextBox->selectAll();
    typeText(c.ratingTextBox, QString::fromUtf8("好"));
    std::optional<RunEnd> end;
    QObject::connect(window.get(), &MainWindow::runFinished, window.get(), [&](RunEnd how) { end = how; });
    // A tick of 100 ms keeps the run's own waiting short enough for the 60 seconds allowed below.
    // It is set before the run starts.
    window->ratingRun().tickMilliseconds = 100;
    QTest::mouseClick(c.startButton, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return end.has_value(); }, 60000));
    EXPECT_EQ(*end, RunEnd::Completed) << window->controls().logBox->toPlainText().toStdString();
    // The end alone does not show that anything was rated, so the log must also hold a rating's
    // line.
    EXPECT_NE(window->controls().logBox->toPlainText().indexOf(QString::fromUtf8("评价：")), -1);
}
