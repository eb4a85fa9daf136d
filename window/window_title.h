#pragma once
// The window's title, and the title that shows a pass's progress to a user
// who sees only the task bar.

#include <QString>

// The window's own title.
QString ownWindowTitle();
// "批量评价助手 - 正在评价 5/40" while a run has rated `done` of the
// `total` deals it has met; the window's own title when `total` is 0 (no run).
QString passProgressTitle(int done, int total);

// The account the program runs on, named in the titles and the tray's
// tooltip; empty for the default account, whose titles stay as they were.
void nameAccountInTitles(const QString& account);
// " - 账号：店铺A", or nothing for the default account.
QString accountInTitles();
