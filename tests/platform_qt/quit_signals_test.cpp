#include "platform_qt/quit_signals.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(quit_signals, a_flood_of_signals_that_nobody_reads_neither_blocks_nor_changes_errno)
{
    // Signals that arrive while the event loop is busy queue up unread. The
    // handler runs in the middle of whatever the program was doing: it may
    // not wait for room in its socket, nor leave errno other than it was.
    catchQuitSignals();
    alarm(60); // a handler that blocks ends the test here
    for (int i = 0; i < 20000; ++i) {
        errno = EDOM;
        ASSERT_EQ(raise(SIGHUP), 0);
        ASSERT_EQ(errno, EDOM) << "after signal " << i;
    }
    alarm(0);
}
