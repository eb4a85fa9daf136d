// A whole demo run in the window, as a user makes it: the window shown
// (offscreen), the start page loaded, the QQ number, a rating text and an
// interval typed, Start pressed; the program ends when Start is enabled
// again. What bench/memory_figures measures as the window run.
//   build/bin/window_run

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "window/main_window.h"
#include "demo/demo_marketplace.h"
#include "platform_qt/elided_label.h"
#include "platform_qt/browser_control.h"
#include "platform_qt/browser_environment.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareBrowserEnvironment();
    QApplication application(argc, argv);
    QTemporaryDir folder;
    useBrowserProfileFolder(folder.filePath(QStringLiteral("browser")));

    DemoMarketplace demo;
    if (!demo.start()) {
        std::fprintf(stderr, "window_run: no free port for the demo marketplace\n");
        return 1;
    }
    MainWindow window(demo.sites(), folder.filePath(QStringLiteral("sys.ini")).toStdString());
    window.ratingRun().pageDumpFile = folder.filePath(QStringLiteral("infomation.txt")).toStdString();
    QEventLoop loop;
    QObject::connect(window.browser(1), &BrowserControl::loadFinished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    window.show();
    loop.exec();

    const MainWindowControls& controls = window.controls();
    controls.qqBox->setText(QString::fromStdString(demo.userUin()));
    controls.ratingTextBox->setPlainText(QStringLiteral("x"));
    controls.intervalBox->setText(QStringLiteral("8"));
    controls.startButton->click();
    if (controls.startButton->isEnabled()) {
        std::fprintf(stderr, "window_run: the run did not start\n");
        return 1;
    }
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &application, [&] {
        if (controls.startButton->isEnabled())
            application.quit();
    });
    poll.start(200);
    QTimer::singleShot(600000, &application, &QApplication::quit);
    application.exec();
    std::fprintf(stderr, "window_run: %s\n", controls.statusLabel->text().toStdString().c_str());
    return 0;
}
