#pragma once
// The desktop's handler for web and mail addresses, through Qt's desktop
// services: the program's shell opener.

#include "platform/shell_open.h"

ShellOpener& desktopShellOpener();
