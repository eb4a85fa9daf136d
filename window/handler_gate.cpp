/*
 * Runs a handler at once or, while a wait is on, asks again every 20 milliseconds through a timer
 * bound to `context`.
 */
#include "handler_gate.h"

#include <QTimer>

#include "platform/wait_scope.h"

namespace {

constexpr int kRetryMilliseconds = 20;

} // namespace

void runAsHandler(QObject* context, std::function<void()> handler)
{
    if (WaitScope::waiting()) {
        QTimer::singleShot(kRetryMilliseconds, context,
                           [context, handler = std::move(handler)]() mutable { runAsHandler(context, std::move(handler)); });
        return;
    }
    handler();
}
