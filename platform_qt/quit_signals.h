#pragma once
// SIGINT, SIGTERM, SIGQUIT and SIGHUP as an ordinary event: the handler runs in the event
// loop like a click, so it may stop a run and close windows safely.

#include <functional>

class QObject;

// Catches the quit signals from now on, before there is an event loop to
// tell: the program's start-up takes seconds, and a signal that comes
// meanwhile is kept and told to the first handler. Call once, early.
void catchQuitSignals();

// Calls `handler` in the event loop for every SIGINT, SIGTERM, SIGQUIT or
// SIGHUP that arrives while `context` lives, and for one that came before
// (see catchQuitSignals). A later call replaces the handler: one handler
// for the program at a time. Needs the application object.
void onQuitSignal(QObject* context, std::function<void(int signal)> handler);

// Ends the program as a SIGTERM would, through the handler: a fault the
// program found in itself stops a run with its summary, as a signal does.
void quitAsIfSignalled();
