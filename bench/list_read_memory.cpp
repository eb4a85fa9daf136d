// Prints what one read of a rating-list page costs in memory against the
// page's size: the sample list page with its first deal's title made
// MEGABYTES long (Chinese text, as a title is), loaded into a hidden
// browser and read as a rating pass reads it (outerHTML through WebPage,
// cut into deals). Figures: the renderer's peak resident size after the
// load and after the read (its high-water mark, so one page size per run),
// and the program's own peak. With "laid-out" the page is laid out, as a
// shown browser's is.
//   build/bin/list_read_memory MEGABYTES [laid-out]

#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>
#include <string>
#include <unistd.h>

#include "engine_test_support.h"
#include "page/web_page.h"
#include "platform/encoding.h"
#include "platform/file_io.h"
#include "platform_qt/browser_control.h"
#include "marketplace/pending_deals.h"
#include "marketplace/site_config.h"

namespace {

// The status line `field` (VmHWM, VmRSS) of a process, in KB.
long statusKb(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::atol(line.c_str() + field.size() + 1);
    return 0;
}

pid_t parentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip;
    pid_t parent = 0;
    stat >> skip >> skip >> skip >> parent;
    return parent;
}

// The renderer processes of this program: the engine forks them from its
// zygote, so they are the zygote's children (and keep its command line).
std::vector<pid_t> renderers()
{
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry.path().filename().c_str()));
        if (pid > 0 && parentOf(pid) > 0 && parentOf(parentOf(pid)) == getpid())
            found.push_back(pid);
    }
    return found;
}

long renderersKb(const std::string& field)
{
    long kb = 0;
    for (pid_t pid : renderers())
        kb += statusKb(pid, field);
    return kb;
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenBrowserApplication application(argc, argv);
    const double megabytes = argc > 1 ? std::atof(argv[1]) : 0;
    const auto sample = readFileBytes(std::filesystem::path(BULKRATE_SAMPLES) / "rating-list.html");
    if (!sample) {
        std::fprintf(stderr, "no sample list page\n");
        return 1;
    }
    QByteArray page = QByteArray::fromStdString(*sample);
    const QByteArray title = QByteArray::fromStdString(utf8ToGbk("宝宝纯棉连体衣 春秋款"));
    QByteArray longTitle;
    while (static_cast<double>(longTitle.size()) < megabytes * 1024 * 1024)
        longTitle += title;
    page.replace(title, longTitle);

    LoopbackServer server;
    server.serve("/list", page, "text/html; charset=gbk");
    // Hidden and without layout, as the run's list browser; "laid-out"
    // as a shown browser's page is.
    const bool laidOut = argc > 2 && std::string(argv[2]) == "laid-out";
    std::unique_ptr<BrowserControl> browser(laidOut ? new BrowserControl(nullptr, false)
                                                    : BrowserControl::withoutView(nullptr, BrowserControl::PageLife::Kept));
    if (!laidOut)
        browser->navigate("about:blank"); // a page without a view is made by a navigation
    if (!loadAndWait(*browser->page(), server.url("/list"), 300000)) {
        std::fprintf(stderr, "the page did not load\n");
        return 1;
    }
    pumpEvents(1000);
    const long loadedPeak = renderersKb("VmHWM");
    const long loadedNow = renderersKb("VmRSS");

    WebPage list;
    list.attach(std::nullopt, browser->nativeWindow());
    const std::optional<Text> html = list.readPageText("outerHTML");
    const std::size_t rows = html ? parsePendingDeals(*html, demoSiteConfig()).size() : 0;
    pumpEvents(1000);
    std::printf("%s page %6.1f MB (%zu bytes): rows %zu, read %zu bytes; renderer: after load %5ld MB (peak %5ld MB),"
                " peak after read %5ld MB; program peak %5ld MB\n",
                laidOut ? "laid out:  " : "no layout: ", static_cast<double>(page.size()) / 1048576, static_cast<std::size_t>(page.size()), rows,
                html ? html->size() : 0, loadedNow / 1024, loadedPeak / 1024, renderersKb("VmHWM") / 1024,
                statusKb(getpid(), "VmHWM") / 1024);
    return html ? 0 : 1;
}
