#include "quit_signals.h"

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

extern "C" void forwardSignal(int signal)
{
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(signalPipe[0], &byte, 1);
}

} // namespace

void onQuitSignal(QObject* context, std::function<void(int signal)> handler)
{
    if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
        char byte = 0;
        if (::read(signalPipe[1], &byte, 1) == 1)
            handler(byte);
    });
    struct sigaction action {};
    action.sa_handler = forwardSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // SIGHUP is the terminal closed, SIGQUIT a Ctrl+\ (which would otherwise
    // dump core): each ends the program as SIGTERM and SIGINT do, a run
    // stopped first with its summary and its outcomes told.
    for (const int signal : {SIGINT, SIGTERM, SIGQUIT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}
