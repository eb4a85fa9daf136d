// The example of WebPage in docs/webpage.md, run as it stands against the demo
// marketplace: one deal rated through its own rating form.

#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "demo/demo_marketplace.h"
#include "page/web_page.h"
#include "platform_qt/browser_control.h"
#include "platform/encoding.h"

TEST(ReadmeExample, rates_one_deal_of_the_demo_marketplace_through_its_form)
{
    // --- as in docs/webpage.md ---
    DemoMarketplace demo;
    demo.start();
    const Text account = demo.sites().accountBase;
    const Text deal = demo.pendingDeals(RatingRole::Seller).front().dealId;

    BrowserControl browser;
    // Runs `step` and waits, at most 10 s, for the page load it starts.
    auto loading = [&](auto step) {
        bool ended = false;
        QEventLoop loop;
        QObject::connect(&browser, &BrowserControl::loadFinished, &loop, [&] { ended = true; loop.quit(); });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        step();
        if (!ended)
            loop.exec();
    };
    loading([&] { browser.navigate(account + "/"); }); // the start page signs the visitor in
    loading([&] { browser.navigate(account + "/cgi-bin/rate?sDealID=" + deal); });

    WebPage page;
    page.attach(std::nullopt, browser.nativeWindow());
    page.fireEvent(page.findElement("level3", 0), "onclick"); // the positive rating
    page.setFieldValue("ratecontent", 1, gbk("好评，谢谢！"));
    loading([&] { page.submitForm("rateForm", 0); });
    // --- end of the example ---

    ASSERT_EQ(demo.records().size(), 1u);
    EXPECT_EQ(demo.records().front().dealId, deal);
    EXPECT_EQ(demo.records().front().level, 3);
    EXPECT_EQ(demo.records().front().textUtf8, "好评，谢谢！");
    EXPECT_EQ(demo.records().front().channel, RatingChannel::RatingForm);
}
