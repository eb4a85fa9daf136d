#pragma once
// The window takes the run the schedule would have made: the scheduled start
// found the window running on its browser data and handed the run over.

#include <functional>

#include "rating/run_controls_view.h"

class MainWindow;

// Begins the run as Start would, with what the boxes hold and as the role
// the schedule gives, once no other handler of the window is waiting; the
// log says that the schedule began it, or why it did not. `decided` is told
// what came of it.
void startScheduledRun(MainWindow& window, bool buyer, std::function<void(const ScheduledStartResult&)> decided);
