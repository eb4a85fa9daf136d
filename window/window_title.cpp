/*
 * Builds the titles around one account name shared by the whole process, so a title made before
 * nameAccountInTitles runs lacks it.
 */
#include "window_title.h"

namespace {
// One program runs on one account.
QString& shownAccount()
{
    static QString account;
    return account;
}
} // namespace

void nameAccountInTitles(const QString& account) { shownAccount() = account; }

QString accountInTitles() { return shownAccount().isEmpty() ? QString() : QString::fromUtf8(" - 账号：") + shownAccount(); }

QString ownWindowTitle() { return QString::fromUtf8("批量评价助手 V1.2（卖家买家都适用）") + accountInTitles(); }

QString passProgressTitle(int done, int total)
{
    // Also keeps a count such as 0/0 from being shown.
    if (total <= 0)
        return ownWindowTitle();
    return QString::fromUtf8("批量评价助手 - 正在评价 %1/%2").arg(done).arg(total) + accountInTitles();
}
