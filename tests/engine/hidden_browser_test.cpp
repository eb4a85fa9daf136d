// Browsers the program only reads, in the real engine: they hold no view,
// and no page until a navigation needs one; a rating browser lets its page
// go once its load has ended, keeping the outcome; the window tree still
// finds their document windows and the documents they hold.

#include <QEventLoop>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "page/web_page.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/widget_window_tree.h"
#include "test_support.h"

namespace {

using Life = BrowserControl::PageLife;

class HiddenBrowserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.serve("/list", "<html><head><title>List</title></head><body><p id=row>row one</p></body></html>");
        window.resize(300, 200);
        window.show();
    }

    // Navigates and waits, at most 10 s, for the end of the load.
    LoadStatus load(BrowserControl& browser, const QString& path)
    {
        QEventLoop loop;
        const auto connection = QObject::connect(&browser, &BrowserControl::loadFinished, &loop, &QEventLoop::quit);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        browser.navigate(server.url(path).toString().toStdString());
        loop.exec();
        QObject::disconnect(connection);
        pumpEvents(50); // whatever the control does once the load has been told
        return browser.loadStatus();
    }

    LoopbackServer server;
    QWidget window;
};

TEST_F(HiddenBrowserTest, holds_no_view_and_no_page_until_it_navigates)
{
    for (const Life life : {Life::Kept, Life::ReleasedWhenAnswered}) {
        BrowserControl* browser = BrowserControl::withoutView(&window, life);
        EXPECT_EQ(browser->view(), nullptr);
        EXPECT_EQ(browser->page(), nullptr);
        EXPECT_EQ(browser->loadStatus().state, LoadStatus::State::None);
        // Its document window is there, of the document class, and gives no document yet.
        WebPage page;
        EXPECT_EQ(page.findBrowserWindow(browser->nativeWindow()), windowHandleOf(browser->documentWindow()));
        EXPECT_FALSE(page.attach(std::nullopt, browser->nativeWindow()));
    }
}

TEST_F(HiddenBrowserTest, the_list_browser_keeps_its_page_which_is_read_and_not_laid_out)
{
    BrowserControl* browser = BrowserControl::withoutView(&window, Life::Kept);
    ASSERT_EQ(load(*browser, "/list").state, LoadStatus::State::Loaded);
    ASSERT_NE(browser->page(), nullptr);
    WebPage page;
    ASSERT_TRUE(page.attach(std::nullopt, browser->nativeWindow()));
    EXPECT_EQ(page.innerText(page.findElement("row", FindBy::Id)), "row one");
    EXPECT_NE(page.pageText("outerHTML").find("<P id=row>row one</P>"), Text::npos);
    // The root is not displayed: nothing of the page is laid out.
    EXPECT_EQ(evaluateScript(*browser->page(), "getComputedStyle(document.documentElement).display").toString(), "none");
    QWebEnginePage* first = browser->page();
    ASSERT_EQ(load(*browser, "/list").state, LoadStatus::State::Loaded);
    EXPECT_EQ(browser->page(), first);
}

TEST_F(HiddenBrowserTest, a_rating_browser_lets_its_page_go_once_answered_and_keeps_the_outcome)
{
    BrowserControl* browser = BrowserControl::withoutView(&window, Life::ReleasedWhenAnswered);
    EXPECT_EQ(load(*browser, "/list"), (LoadStatus{LoadStatus::State::Loaded, {}}));
    EXPECT_EQ(browser->page(), nullptr);
    WebPage page;
    EXPECT_EQ(page.findBrowserWindow(browser->nativeWindow()), windowHandleOf(browser->documentWindow()));
    EXPECT_FALSE(page.attach(std::nullopt, browser->nativeWindow()));
    // A refused request is told as any failed load, and the next one gets a page of its own.
    EXPECT_EQ(load(*browser, "/missing"), (LoadStatus{LoadStatus::State::Failed, G("网页不存在，HTTP 404")}));
    EXPECT_EQ(browser->page(), nullptr);
    EXPECT_EQ(load(*browser, "/list").state, LoadStatus::State::Loaded);
}

TEST_F(HiddenBrowserTest, a_navigation_that_replaces_a_loading_one_is_the_one_told)
{
    BrowserControl* browser = BrowserControl::withoutView(&window, Life::ReleasedWhenAnswered);
    browser->navigate(server.url("/missing").toString().toStdString());
    EXPECT_EQ(load(*browser, "/list"), (LoadStatus{LoadStatus::State::Loaded, {}}));
    pumpEvents(300); // the first page's load, had it gone on, would have ended by now
    EXPECT_EQ(browser->loadStatus(), (LoadStatus{LoadStatus::State::Loaded, {}}));
}

TEST_F(HiddenBrowserTest, a_stopped_rating_request_goes_with_its_page)
{
    BrowserControl* browser = BrowserControl::withoutView(&window, Life::ReleasedWhenAnswered);
    browser->navigate(server.url("/list").toString().toStdString());
    browser->stop(G("超时"));
    EXPECT_EQ(browser->loadStatus(), (LoadStatus{LoadStatus::State::Failed, G("超时")}));
    pumpEvents(300);
    EXPECT_EQ(browser->page(), nullptr);
    EXPECT_EQ(browser->loadStatus(), (LoadStatus{LoadStatus::State::Failed, G("超时")}));
}

} // namespace

// The engine stops giving a kept page's new documents the program's scripts
// once a few hundred pages came and went beside it in the same renderer; a
// run lets a page go for every rating it sends.
TEST_F(HiddenBrowserTest, the_list_browser_reads_every_new_document_while_hundreds_of_rating_pages_come_and_go)
{
    BrowserControl* list = BrowserControl::withoutView(&window, Life::Kept);
    BrowserControl* rating = BrowserControl::withoutView(&window, Life::ReleasedWhenAnswered);
    for (int pass = 0; pass < 40; ++pass) {
        for (int sent = 0; sent < 10; ++sent)
            ASSERT_EQ(load(*rating, "/list").state, LoadStatus::State::Loaded);
        ASSERT_EQ(load(*list, "/list").state, LoadStatus::State::Loaded) << "pass " << pass;
        list->beginHtmlRead();
        QElapsedTimer waited;
        waited.start();
        while (list->htmlRead().state == HtmlRead::State::Reading && waited.elapsed() < 25000)
            pumpEvents(5);
        ASSERT_EQ(list->htmlRead().state, HtmlRead::State::Read) << "pass " << pass;
        EXPECT_NE(list->htmlRead().html.find("<P id=row>row one</P>"), Text::npos);
        // Read as a hidden page's document: not laid out.
        EXPECT_EQ(evaluateScript(*list->page(), "getComputedStyle(document.documentElement).display").toString(), "none")
            << "pass " << pass;
    }
}

TEST_F(HiddenBrowserTest, a_rating_browser_tells_what_the_answering_page_s_forms_hold_even_when_its_scripts_stand_in)
{
    server.serve("/password", "<html><head><title>Shop</title></head><body><form action='/cgi-bin/session'>"
                              "<input name=u><input type=PASSWORD name=p></form></body></html>");
    // Controls named as the members a reader would use shadow them in every world.
    server.serve("/login-form", "<html><body><form action='/cgi-bin/Login?from=rate'><input name=action>"
                                "<input name=getAttribute></form><form id=querySelector></form>"
                                "<script>document.querySelector = () => null;</script></body></html>");
    struct Case {
        const char* path;
        PageForms forms;
    };
    const QString base = server.url("/").toString();
    for (const Case& c : {Case{"/list", {}},
                          Case{"/password", {true, {(base + "cgi-bin/session").toStdString()}}},
                          Case{"/login-form", {false, {(base + "cgi-bin/Login?from=rate").toStdString(), (base + "login-form").toStdString()}}}}) {
        SCOPED_TRACE(c.path);
        BrowserControl* browser = BrowserControl::withoutView(&window, Life::ReleasedWhenAnswered);
        ASSERT_EQ(load(*browser, c.path).state, LoadStatus::State::Loaded);
        EXPECT_EQ(browser->page(), nullptr); // let go, its forms kept
        EXPECT_EQ(browser->pageForms(), c.forms);
    }
}
