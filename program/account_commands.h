#pragma once
// The account commands: --add-account NAME [--qq NUMBER] makes one,
// --accounts lists them.

#include "program/command_line.h"

int runAddAccount(const CommandLine& options);
int runListAccounts();
