// The visible browser in the real window shows a page as wide as the
// marketplace's (950 pixels, wider than the browser) without a horizontal
// scroll bar, at the designed size, at the 2x screen's size and at the
// smallest; a page that fits is shown as it is.

#include <QTest>
#include <QWebEnginePage>
#include <functional>
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "window_fixture.h"

namespace {

bool waitFor(const std::function<bool()>& condition, int ms = 10000)
{
    for (int waited = 0; waited < ms && !condition(); waited += 50)
        pumpEvents(50);
    return condition();
}

class BrowserWidth : public WindowFixture {
protected:
    QWebEnginePage& page() { return *window->browser(1)->page(); }
    // The document's width beyond what the browser shows of it, in the
    // page's pixels: 0 when no horizontal scroll bar is needed.
    int overflow()
    {
        const QVariant sizes = evaluateScript(page(), QStringLiteral(
            "(() => { const e = document.scrollingElement || document.documentElement;"
            " return e.scrollWidth - e.clientWidth; })()"));
        return sizes.isValid() ? sizes.toInt() : -1;
    }
    void show(const QUrl& address)
    {
        window->browser(1)->navigate(address.toString().toStdString());
        ASSERT_TRUE(waitFor([&] { return window->browser(1)->loadStatus().state == LoadStatus::State::Loaded; }));
    }
};

} // namespace

TEST_F(BrowserWidth, a_page_as_wide_as_the_marketplaces_fits_the_browser_at_every_window_size_without_a_scroll_bar)
{
    marketplace.setDeals(someDeals());
    const std::string account = marketplace.sites().accountBase;
    const QUrl pages[] = {QUrl(QString::fromStdString(account + "/cgi-bin/mypaipai/index")),
                          QUrl(QString::fromStdString(account + "/cgi-bin/rating?page=0&total=0&type=1"))};
    const QSize sizes[] = {{kClientWidth, kClientHeight}, {792, 434}, {kSmallestClientWidth, kSmallestClientHeight},
                           {1200, 800}};
    for (const QUrl& address : pages) {
        SCOPED_TRACE(address.toString().toStdString());
        show(address);
        for (const QSize size : sizes) {
            SCOPED_TRACE(size.width());
            window->resize(size);
            EXPECT_TRUE(waitFor([&] { return overflow() == 0; })) << overflow();
            // Shown as small as it must be, no smaller: at 1200 the page fits as it is.
            if (size.width() > 950 + 20)
                EXPECT_TRUE(waitFor([&] { return page().zoomFactor() == 1.0; })) << page().zoomFactor();
            else
                EXPECT_GT(page().zoomFactor(), (size.width() - 20) / 950.0 - 0.02);
        }
        window->resize(kClientWidth, kClientHeight);
    }
}

TEST_F(BrowserWidth, a_page_that_fits_is_shown_as_it_is_after_a_wide_one)
{
    LoopbackServer server;
    server.serve(QStringLiteral("/wide"), QByteArray("<html><body><div style=\"width:950px\">wide</div></body></html>"));
    server.serve(QStringLiteral("/narrow"), QByteArray("<html><body><p>一行字</p></body></html>"));
    show(server.url(QStringLiteral("/wide")));
    EXPECT_TRUE(waitFor([&] { return overflow() == 0; })) << overflow();
    EXPECT_LT(page().zoomFactor(), 1.0);
    show(server.url(QStringLiteral("/narrow")));
    EXPECT_TRUE(waitFor([&] { return page().zoomFactor() == 1.0; })) << page().zoomFactor();
    EXPECT_EQ(overflow(), 0);
}
