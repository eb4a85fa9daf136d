// Prints what each further browser costs in memory: browsers are added one
// at a time, each loading the demo marketplace's start page, and after each
// the own memory (see process_memory.h) of the program, of the renderer and
// of the engine's other processes is printed.
//   build/bin/page_costs [view|page] [COUNT]
// view: a browser control as the window's hidden ones are (a view in a
//       shown window, pages not laid out); page: a page without a view.

#include <QApplication>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "demo/demo_marketplace.h"
#include "engine_test_support.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/browser_environment.h"
#include "process_memory.h"

namespace {

void printFigures(int browsers)
{
    pumpEvents(1500); // the engine settles: frames drawn, garbage collected
    const auto tree = processTreeMemory(getpid());
    const long all = treeOwnKb(tree);
    const long program = treeOwnKb(tree, "program");
    const long renderer = treeOwnKb(tree, "renderer");
    std::printf("%2d browsers: own %4ld MB: program %4ld MB, renderer %4ld MB, other engine processes %4ld MB"
                " (%zu processes)\n",
                browsers, all / 1024, program / 1024, renderer / 1024, (all - program - renderer) / 1024, tree.size());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    OffscreenBrowserApplication application(argc, argv);
    const std::string kind = argc > 1 ? argv[1] : "view";
    const int count = argc > 2 ? std::atoi(argv[2]) : 12;
    DemoMarketplace demo;
    if (!demo.start())
        return 1;
    const QUrl start = addressUrl(demo.sites().accountBase + "/");
    QWidget window;
    window.resize(930, 526);
    window.show();
    printFigures(0);
    std::vector<std::unique_ptr<QWebEnginePage>> pages;
    for (int i = 1; i <= count; ++i) {
        QWebEnginePage* page = nullptr;
        if (kind == "page") {
            pages.push_back(std::make_unique<AutomationPage>(sharedBrowserProfile(), false));
            page = pages.back().get();
        } else {
            auto* browser = new BrowserControl(&window, false);
            browser->setGeometry(960, 40 * i, 32, 32);
            browser->leavePagesUnlaidOut();
            browser->show();
            page = browser->page();
        }
        if (!loadAndWait(*page, start, 30000))
            std::fprintf(stderr, "browser %d: the start page did not load\n", i);
        if (i <= 2 || i % 4 == 0 || i == count)
            printFigures(i);
    }
    return 0;
}
