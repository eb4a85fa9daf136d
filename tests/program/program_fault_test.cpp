// A fault of the program's own, thrown in a handler, does not unwind through
// the event loop: it is caught at its event, and the program ends as a quit
// signal ends it (a run stopped with its summary). Its own main(): the test
// holds the application object.

#include <QTimer>
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "program/program_application.h"
#include "platform_qt/quit_signals.h"

int main(int argc, char** argv)
{
    catchQuitSignals();
    ProgramApplication app(argc, argv);
    int quitSignal = 0;
    onQuitSignal(&app, [&quitSignal](int signal) {
        quitSignal = signal;
        QApplication::quit();
    });
    QTimer::singleShot(0, &app, [] { throw std::logic_error("no browser control named 网页浏览框13"); });
    QTimer::singleShot(10000, &app, [] { QApplication::exit(99); }); // the quit never came
    const int status = QApplication::exec();
    bool passed = true;
    const auto check = [&passed](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "FAILED: %s\n", what);
            passed = false;
        }
    };
    check(status == 0, "the event loop ended through the quit handler");
    check(quitSignal == SIGTERM, "the handler was told as of a SIGTERM");
    check(ProgramApplication::fault() == "no browser control named 网页浏览框13", "the fault is kept for the exit status");
    std::fprintf(stderr, passed ? "passed\n" : "");
    return passed ? 0 : 1;
}
