// The yardstick of the memory figures: a minimal program with one engine
// view, showing the demo marketplace's start page, set up as the tool sets
// up its browsers. Runs for the number of seconds given (default 15).

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>

#include "demo/demo_marketplace.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/browser_environment.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    QTemporaryDir profile;
    useBrowserProfileFolder(profile.path());
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 15;

    DemoMarketplace demo;
    if (!demo.start()) {
        std::fprintf(stderr, "one_view: no free port for the demo marketplace\n");
        return 1;
    }
    QWebEngineView view;
    view.setPage(new QWebEnginePage(sharedBrowserProfile(), &view));
    view.resize(1000, 700);
    view.show();
    view.load(addressUrl(demo.sites().accountBase + "/"));
    QTimer::singleShot(seconds * 1000, &application, &QApplication::quit);
    return application.exec();
}
