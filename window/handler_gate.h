#pragma once
// The window's handlers one at a time: a click or a change that arrives
// while the program waits in a nested event loop (a tool or the run reading
// a page) is put off until the wait is over, instead of running inside it.

#include <functional>

class QObject;

// Runs `handler` now, or as soon as no wait is in progress; never once
// `context` is gone.
void runAsHandler(QObject* context, std::function<void()> handler);
