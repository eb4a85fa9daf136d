#pragma once
// The window's title, and the title that shows a pass's progress to a user
// who sees only the task bar.

#include <QString>

// The window's own title.
QString ownWindowTitle();
// "批量评价助手 - 正在评价 5/40" while a pass has rated `done` of `total`
// rows; the window's own title when `total` is 0 (no pass running).
QString passProgressTitle(int done, int total);
