#include "quit_signals.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is written by the signal handler, [1] read by the event loop.
int signalSocket[2] = {-1, -1};

struct Listener {
    QPointer<QObject> context;
    std::function<void(int)> handler;
    QPointer<QSocketNotifier> notifier;
};

Listener& listener()
{
    static Listener current;
    return current;
}

extern "C" void forwardSignal(int signal)
{
    // Runs in the middle of whatever the program was doing: errno is that
    // code's, and a full socket (signals nobody has read yet) must not hold
    // the handler, which would hold the program.
    const int savedErrno = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t ignored = ::write(signalSocket[0], &byte, 1);
    errno = savedErrno;
}

void deliverPending()
{
    char byte = 0;
    while (::read(signalSocket[1], &byte, 1) == 1) {
        Listener& current = listener();
        if (current.context && current.handler)
            current.handler(byte);
    }
}

} // namespace

void catchQuitSignals()
{
    if (signalSocket[0] >= 0)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalSocket) != 0)
        return;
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

void onQuitSignal(QObject* context, std::function<void(int signal)> handler)
{
    catchQuitSignals();
    if (signalSocket[1] < 0)
        return;
    Listener& current = listener();
    current.context = context;
    current.handler = std::move(handler);
    if (!current.notifier) {
        current.notifier = new QSocketNotifier(signalSocket[1], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(current.notifier, &QSocketNotifier::activated, current.notifier, deliverPending);
    }
}

void quitAsIfSignalled() { forwardSignal(SIGTERM); }
