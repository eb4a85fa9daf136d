// Prints the median time of one late-bound property read (against a bare
// runJavaScript round trip on the same page) and of reading a 1 MB list
// page's HTML through the bridge, in the real engine offscreen, with what
// that read is made of; then the list readers on that HTML, as a
// ratio to one memmem pass over it measured in the same run.

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebEnginePage>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine_test_support.h"
#include "page/web_page.h"
#include "platform_qt/browser_control.h"
#include "platform/encoding.h"
#include "platform_qt/legacy_html_reply.h"
#include "platform_qt/unicode_text.h"
#include "platform_qt/web_engine_automation.h"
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

// The median of `runs` timings of `expression` taken in the page, one run
// per call so that the page collects its garbage between them as it does
// between reads.
double medianInPage(QWebEnginePage& page, int runs, const char* expression)
{
    const QString script = QStringLiteral("(() => { const s = performance.now(); %1; return performance.now() - s; })()")
                               .arg(QLatin1String(expression));
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(evaluateScript(page, script, 60000).toDouble());
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// One pass of the C library's search over the whole page, counting rows.
std::size_t memmemPass(const Text& page)
{
    static const char marker[] = "<TD class=tdSide>";
    std::size_t count = 0;
    const char* at = page.data();
    const char* const end = page.data() + page.size();
    while ((at = static_cast<const char*>(memmem(at, static_cast<std::size_t>(end - at), marker, sizeof marker - 1)))) {
        ++count;
        at += sizeof marker - 1;
    }
    return count;
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenBrowserApplication application(argc, argv);

    const SiteConfig sites = demoSiteConfig();
    LoopbackServer server;
    const QByteArray page = listPage(sites, 1);
    server.serve("/list", page, "text/html; charset=gbk");
    // Shown, as the program's browsers are (its hidden ones stand outside
    // the window's visible area but are shown with it): the engine treats a
    // page that is not shown as in the background.
    BrowserControl browser(nullptr, false);
    browser.resize(930, 304);
    browser.show();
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
    // A pass reads its list page once, seconds after the last read: each
    // read here comes after the page has been left alone for half a second.
    // Reads back to back also pay for the garbage of the ones before.
    std::vector<double> atRest;
    for (int i = 0; i < 15; ++i) {
        pumpEvents(500);
        atRest.push_back(medianMilliseconds(1, [&] { html = web.pageText("outerHTML"); }));
    }
    std::sort(atRest.begin(), atRest.end());
    const double outer = atRest[atRest.size() / 2];
    const double backToBack = medianMilliseconds(15, [&] { html = web.pageText("outerHTML"); });

    // What the read is made of: the engine's own markup in the page; the
    // page's first answer (the first part of the markup with what the
    // writer needs beside it); the program's legacy-style writer on the
    // whole markup, into GBK. Beside them, the engine's own markup taken
    // out in one answer, the least any read that crosses it whole costs.
    QWebEnginePage& engine = *browser.page();
    const double markup = medianInPage(engine, 15, "document.documentElement.outerHTML");
    QVariant whole;
    const double crossedWhole =
        medianMilliseconds(15, [&] { whole = evaluateScript(engine, "document.documentElement.outerHTML"); });
    const QString answerScript =
        QStringLiteral("__bulkrateAutomation.markup(document, 'outer', %1)")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(rawTextNames())).toJson(QJsonDocument::Compact)));
    QVariant answer;
    const double firstAnswer = medianMilliseconds(15, [&] { answer = evaluateProgramScript(engine, answerScript); });
    QVariantMap wholeAnswer = answer.toMap();
    wholeAnswer.insert(QStringLiteral("m"), whole);
    const double writing = medianMilliseconds(15, [&] { (void)writtenLegacyHtml(wholeAnswer); });

    // The readers and one memmem pass over the same text, interleaved so
    // that a busy machine slows all of them alike.
    std::vector<double> scan, pending, region;
    std::size_t found = 0;
    for (int i = 0; i < 51; ++i) {
        scan.push_back(medianMilliseconds(1, [&] { found = memmemPass(html); }));
        pending.push_back(medianMilliseconds(1, [&] { (void)parsePendingDeals(html, sites); }));
        region.push_back(medianMilliseconds(1, [&] { (void)parseDealListRegion(html, sites); }));
    }
    auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };

    std::printf("list page served:              %zu bytes (GBK)\n", static_cast<std::size_t>(page.size()));
    std::printf("one late-bound read:           median %.3f ms\n", read);
    std::printf("bare runJavaScript:            median %.3f ms (same page, taken in turns)\n", bare);
    std::printf("read / bare round trip:        %.2f\n", read / bare);
    std::printf("pageText(\"outerHTML\"):         median %.1f ms for %zu bytes (max %.1f ms), page at rest\n", outer,
                html.size(), atRest.back());
    std::printf("  the same, reads back to back: median %.1f ms\n", backToBack);
    std::printf("  the engine's own markup:     median %.1f ms in the page\n", markup);
    std::printf("  the page's first answer:     median %.1f ms (bare runJavaScript)\n", firstAnswer);
    std::printf("  the legacy-style writer:     median %.1f ms (whole page, into GBK)\n", writing);
    std::printf("  for comparison, the engine's own markup crossed whole: median %.1f ms (bare runJavaScript)\n",
                crossedWhole);
    std::printf("one memmem pass over it:       median %.3f ms (%zu row markers)\n", median(scan), found);
    std::printf("parsePendingDeals on it:       median %.3f ms for %zu rows, %.1fx the memmem pass\n", median(pending),
                parsePendingDeals(html, sites).size(), median(pending) / median(scan));
    std::printf("parseDealListRegion on it:     median %.3f ms for %zu rows, %.1fx the memmem pass\n", median(region),
                parseDealListRegion(html, sites).rows.size(), median(region) / median(scan));
    return 0;
}
