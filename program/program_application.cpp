#include "program_application.h"

#include <exception>
#include <iostream>

#include "platform_qt/quit_signals.h"

namespace {

std::string& firstFault()
{
    static std::string what;
    return what;
}

void noteFault(const std::string& what)
{
    std::cerr << "bulkrate: 程序内部出错：" << what << std::endl;
    if (!firstFault().empty())
        return;
    firstFault() = what.empty() ? std::string("unknown") : what;
    quitAsIfSignalled();
}

} // namespace

bool ProgramApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        noteFault(error.what());
    } catch (...) {
        noteFault("an exception of unknown type");
    }
    return false;
}

const std::string& ProgramApplication::fault() { return firstFault(); }
