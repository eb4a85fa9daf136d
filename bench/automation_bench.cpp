// Prints the median time of one late-bound property read, against a bare
// runJavaScript round trip on the same page, and of reading a 1 MB list
// page's HTML through the bridge, in the real engine offscreen.

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine_test_support.h"
#include "page/web_page.h"
#include "platform/browser_control.h"
#include "platform/encoding.h"
#include "platform/web_engine_automation.h"
#include "rating/pending_deals.h"
#include "rating/site_config.h"

namespace {

// About 1 MB of rating-list rows, as the marketplace serves them.
QByteArray listPage(const SiteConfig& sites, int megabytes)
{
    std::string html = "<html><head><title>list</title></head><body><div class=\"sideT\">"
                       "<input type=\"hidden\" id=\"total\" value=\"0\"><table><tbody>";
    for (int i = 0; html.size() < static_cast<std::size_t>(megabytes) * 1024 * 1024; ++i) {
        const std::string id = std::to_string(100000 + i);
        html += "<tr><td class=\"tdSide\"><a href=\"" + sites.shopBase + "/item?id=" + id +
                "\" target=\"_blank\">宝贝 " + id + "</a> 一口价</td><td><div><a href=\"" + sites.accountBase +
                "/cgi-bin/rate?sDealID=" + id + "\">评价</a></div></td><td><a href=\"" + sites.shopBase +
                "/cgi-bin/user_info?uin=2" + id + "\" target=\"_blank\">买家</a></td></tr>\n";
    }
    html += "</tbody></table></div><div id=\"footV3\" class=\"m950\">foot</div></body></html>";
    return QByteArray::fromStdString(utf8ToGbk(html));
}

template <typename Work>
double medianMilliseconds(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenBrowserApplication application(argc, argv);

    const SiteConfig sites = demoSiteConfig();
    LoopbackServer server;
    const QByteArray page = listPage(sites, 1);
    server.serve("/list", page, "text/html; charset=gbk");
    BrowserControl browser(nullptr, false);
    if (!loadAndWait(*browser.page(), server.url("/list"), 30000)) {
        std::fprintf(stderr, "the list page did not load\n");
        return 1;
    }
    WebPage web;
    web.attach(std::nullopt, browser.nativeWindow());
    const AutoObject document = web.document();

    // Taken in turns, so that both see the same load of the machine.
    std::vector<double> reads, bares;
    for (int i = 0; i < 200; ++i) {
        reads.push_back(medianMilliseconds(1, [&] { (void)document.readText("title"); }));
        bares.push_back(
            medianMilliseconds(1, [&] { (void)evaluateScript(*browser.page(), QStringLiteral("document.title")); }));
    }
    std::sort(reads.begin(), reads.end());
    std::sort(bares.begin(), bares.end());
    const double read = reads[reads.size() / 2];
    const double bare = bares[bares.size() / 2];
    Text html;
    const double outer = medianMilliseconds(15, [&] { html = web.pageText("outerHTML"); });
    const double parse = medianMilliseconds(15, [&] { (void)parsePendingDeals(html, sites); });
    std::printf("list page served:            %zu bytes (GBK)\n", static_cast<std::size_t>(page.size()));
    std::printf("one late-bound read:         median %.3f ms\n", read);
    std::printf("bare runJavaScript:          median %.3f ms (same page, taken in turns)\n", bare);
    std::printf("read / bare round trip:      %.2f\n", read / bare);
    std::printf("pageText(\"outerHTML\"):       median %.1f ms for %zu bytes\n", outer, html.size());
    std::printf("parsePendingDeals on it:     median %.1f ms for %zu rows\n", parse,
                parsePendingDeals(html, sites).size());
    return 0;
}
