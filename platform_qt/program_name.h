#pragma once
// The program's name as a person reads it: the title of its message boxes
// and notifications. The binary's name ("bulkrate") names its folders and
// its menu entry's file, never a window.

#include <QString>

inline QString programDisplayName() { return QString::fromUtf8("批量评价助手"); }
