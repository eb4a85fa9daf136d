#pragma once
// --schedule HH:MM and --unschedule: the daily run's units, written or
// removed, and the user's service manager told when one runs.

#include "program/command_line.h"

int runSchedule(const CommandLine& options);
