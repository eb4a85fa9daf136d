#pragma once
// SIGINT, SIGTERM, SIGQUIT and SIGHUP as an ordinary event: the handler runs in the event
// loop like a click, so it may stop a run and close windows safely.

#include <functional>

class QObject;

// Calls `handler` in the event loop for every SIGINT, SIGTERM, SIGQUIT or
// SIGHUP that arrives while `context` lives. One handler for the program.
void onQuitSignal(QObject* context, std::function<void(int signal)> handler);
