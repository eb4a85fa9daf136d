// Prints, over five runs, the median time of one late-bound property read
// against a bare runJavaScript round trip on the same page, and of reading a
// 1 MB list page's HTML through the bridge against the engine's own markup
// taken out whole (and beside it the same markup's parts taken as a read
// takes them, not written), each run's ratios and their median; then what that read
// is made of, in the real engine offscreen, and the list readers on that
// HTML, as a ratio to one memmem pass over it measured in the same run.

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
#include "marketplace/pending_deals.h"
#include "marketplace/site_config.h"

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

void printGuard(const char* figure, double ratio, double guard)
{
    std::printf("guard: %-46s %.2f, at most %.2f: %s\n", figure, ratio, guard,
                ratio <= guard ? "kept" : "REGRESSED");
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

    QWebEnginePage& engine = *browser.page();
    const QString answerScript =
        QStringLiteral("__bulkrateAutomation.markup(document, 'outer', %1)")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(rawTextNames())).toJson(QJsonDocument::Compact)));
    // The same answers as a read's, the first and then every other part,
    // taken and not written: what any read that crosses the markup in parts
    // costs before a byte is written.
    auto markupInParts = [&] {
        const QVariantMap first = evaluateProgramScript(engine, answerScript).toMap();
        const int parts = first.value(QStringLiteral("p")).toInt();
        const qlonglong number = first.value(QStringLiteral("r")).toLongLong();
        int unanswered = parts - 1;
        QEventLoop loop;
        for (int part = 1; part < parts; ++part)
            engine.runJavaScript(QStringLiteral("__bulkrateAutomation.markupPart(%1, %2)").arg(number).arg(part),
                                 kProgramScriptWorld, [&](const QVariant&) {
                                     if (--unanswered == 0)
                                         loop.quit();
                                 });
        if (unanswered > 0)
            loop.exec();
    };

    // Five runs, each a read against its reference taken in turns, so that
    // both see the same load of the machine; each run's ratio is printed,
    // then the median ratio of the five.
    constexpr int kRuns = 5;
    std::vector<double> readRatios, htmlRatios, partsRatios;
    Text html;
    QVariant whole;
    double read = 0, bare = 0, outer = 0, crossedWhole = 0;
    for (int run = 1; run <= kRuns; ++run) {
        std::vector<double> reads, bares;
        for (int i = 0; i < 200; ++i) {
            reads.push_back(medianMilliseconds(1, [&] { (void)document.readText("title"); }));
            bares.push_back(
                medianMilliseconds(1, [&] { (void)evaluateScript(engine, QStringLiteral("document.title")); }));
        }
        std::sort(reads.begin(), reads.end());
        std::sort(bares.begin(), bares.end());
        read = reads[reads.size() / 2];
        bare = bares[bares.size() / 2];
        // A pass reads its list page once, seconds after the last read: each
        // read here, and each whole markup taken out beside it, comes after
        // the page has been left alone for half a second.
        std::vector<double> htmlReads, wholes, inParts;
        for (int i = 0; i < 7; ++i) {
            pumpEvents(500);
            htmlReads.push_back(medianMilliseconds(1, [&] { html = web.pageText("outerHTML"); }));
            pumpEvents(500);
            wholes.push_back(
                medianMilliseconds(1, [&] { whole = evaluateScript(engine, "document.documentElement.outerHTML"); }));
            pumpEvents(500);
            inParts.push_back(medianMilliseconds(1, markupInParts));
        }
        std::sort(htmlReads.begin(), htmlReads.end());
        std::sort(wholes.begin(), wholes.end());
        std::sort(inParts.begin(), inParts.end());
        outer = htmlReads[htmlReads.size() / 2];
        crossedWhole = wholes[wholes.size() / 2];
        const double partsUnwritten = inParts[inParts.size() / 2];
        readRatios.push_back(read / bare);
        htmlRatios.push_back(outer / crossedWhole);
        partsRatios.push_back(partsUnwritten / crossedWhole);
        std::printf("run %d: one late-bound read %.3f ms / bare runJavaScript %.3f ms = %.2f;"
                    " pageText(\"outerHTML\") %.1f ms / the engine's own markup crossed whole %.1f ms = %.2f"
                    " (its parts taken unwritten %.1f ms = %.2f)\n",
                    run, read, bare, read / bare, outer, crossedWhole, outer / crossedWhole, partsUnwritten,
                    partsUnwritten / crossedWhole);
        std::fflush(stdout);
    }
    const double backToBack = medianMilliseconds(15, [&] { html = web.pageText("outerHTML"); });
    // The bridge answers a read with one string ("s" and the text); beside
    // it, the same answer as an object of two members, taken in turns.
    std::vector<double> asString, asObject;
    for (int i = 0; i < 400; ++i) {
        asString.push_back(medianMilliseconds(1, [&] { (void)evaluateProgramScript(engine, "'s' + document.title"); }));
        asObject.push_back(
            medianMilliseconds(1, [&] { (void)evaluateProgramScript(engine, "({t: 's', v: document.title})"); }));
    }
    auto medianOf = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };

    // What the read is made of: the engine's own markup in the page; the
    // page's first answer (the first part of the markup with what the
    // writer needs beside it); the program's legacy-style writer on the
    // whole markup, into GBK. Beside them, the engine's own markup taken
    // out in one answer, the least any read that crosses it whole costs.
    const double markup = medianInPage(engine, 15, "document.documentElement.outerHTML");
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
    std::printf("read / bare round trip:        median of %d runs %.2f (%.2f to %.2f)\n", kRuns, medianOf(readRatios),
                *std::min_element(readRatios.begin(), readRatios.end()),
                *std::max_element(readRatios.begin(), readRatios.end()));
    std::printf("pageText(\"outerHTML\") / the engine's own markup crossed whole: median of %d runs %.2f (%.2f to %.2f)\n",
                kRuns, medianOf(htmlRatios), *std::min_element(htmlRatios.begin(), htmlRatios.end()),
                *std::max_element(htmlRatios.begin(), htmlRatios.end()));
    std::printf("the same markup's parts taken unwritten / crossed whole: median of %d runs %.2f (%.2f to %.2f)\n",
                kRuns, medianOf(partsRatios), *std::min_element(partsRatios.begin(), partsRatios.end()),
                *std::max_element(partsRatios.begin(), partsRatios.end()));
    std::printf("an answer as one string:       median %.3f ms; as an object of two members %.3f ms (%.2f)\n",
                medianOf(asString), medianOf(asObject), medianOf(asString) / medianOf(asObject));
    std::printf("pageText(\"outerHTML\"), last run: median %.1f ms for %zu bytes, page at rest\n", outer, html.size());
    std::printf("  the same, reads back to back: median %.1f ms\n", backToBack);
    std::printf("  the engine's own markup:     median %.1f ms in the page\n", markup);
    std::printf("  the page's first answer:     median %.1f ms (bare runJavaScript)\n", firstAnswer);
    std::printf("  the legacy-style writer:     median %.1f ms (whole page, into GBK)\n", writing);
    std::printf("  the engine's own markup crossed whole, last run: median %.1f ms (bare runJavaScript)\n",
                crossedWhole);
    std::printf("one memmem pass over it:       median %.3f ms (%zu row markers)\n", median(scan), found);
    std::printf("parsePendingDeals on it:       median %.3f ms for %zu rows, %.1fx the memmem pass\n", median(pending),
                parsePendingDeals(html, sites).size(), median(pending) / median(scan));
    std::printf("parseDealListRegion on it:     median %.3f ms for %zu rows, %.1fx the memmem pass\n", median(region),
                parseDealListRegion(html, sites).rows.size(), median(region) / median(scan));
    // What the reads were brought to, kept: a median past its guard means a
    // change made them dearer again.
    printGuard("read / bare round trip", medianOf(readRatios), 1.20);
    printGuard("pageText(\"outerHTML\") / markup crossed whole", medianOf(htmlRatios), 1.35);
    return 0;
}
