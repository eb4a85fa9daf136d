#pragma once
// A WebPage bound to a browser control in a shown window, on pages served
// over loopback.

#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "page/web_page.h"
#include "platform_qt/browser_control.h"

class PageFixture : public ::testing::Test {
protected:
    explicit PageFixture(bool showsDialogs = false) : browser(new BrowserControl(&window, showsDialogs))
    {
        window.resize(480, 360);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser);
        window.show();
    }

    // Serves `html` at `path`, loads it and binds `page` to it.
    bool open(const QString& path, const QByteArray& html)
    {
        server.serve(path, html);
        return loadAndWait(*browser->page(), server.url(path)) && page.attach(std::nullopt, browser->nativeWindow());
    }

    // Runs `action` and waits for the load it starts to end; true when one
    // ended within the bound.
    template <typename Action>
    bool loadsAfter(Action action, int timeoutMs = 10000)
    {
        QEventLoop loop;
        bool finished = false;
        const auto connection = QObject::connect(browser->page(), &QWebEnginePage::loadFinished, &loop, [&] {
            finished = true;
            loop.quit();
        });
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        action();
        if (!finished)
            loop.exec();
        QObject::disconnect(connection);
        return finished;
    }

    QVariant js(const QString& script) { return evaluateScript(*browser->page(), script); }
    // In the program's own script world, where WebPage's calls run: what a
    // test puts there to watch those calls, the page's scripts cannot see.
    QVariant programJs(const QString& script) { return evaluateProgramScript(*browser->page(), script); }

    LoopbackServer server;
    QWidget window;
    BrowserControl* browser;
    WebPage page;
};

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
