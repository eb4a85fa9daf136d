#pragma once
// Whether the program is waiting in a nested event loop: a page read through
// the bridge, a pause that lets the window repaint. Timers, page events and
// queued clicks run inside such a wait; none of them may start another of
// the program's handlers there. Each wait holds a WaitScope; a timer tick
// that finds one does nothing that time, and a click or change is put off
// until the wait is over. A handler's own direct consequences (a text it
// sets raises the box's change event) are no wait and run at once.

class WaitScope {
public:
    WaitScope() { ++depth(); }
    ~WaitScope() { --depth(); }
    WaitScope(const WaitScope&) = delete;
    WaitScope& operator=(const WaitScope&) = delete;

    static bool waiting() { return depth() > 0; }

private:
    static int& depth()
    {
        static int waits = 0;
        return waits;
    }
};
