#pragma once
// The application object of the program: an exception that a handler lets
// out (a fault of the program's own) must not unwind through the toolkit's
// event loop, where nothing can catch it soundly. It is caught at the event
// it came from, told on the terminal, and the program ends as a quit signal
// ends it: a run stops with its summary, its outcomes recorded. The exit
// status then says that the program failed.

#include <QApplication>
#include <string>

class ProgramApplication final : public QApplication {
public:
    ProgramApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;

    // What the first fault said, or empty when there was none.
    static const std::string& fault();
};
