/*
 * Ties the window to one account: useAccounts() stores its name and where the others are, then
 * renews the titles, the tray and the menu, and accountHistories() later reads that stored state.
 */
#include "main_window.h"

// The window's account: the "账号" menu, the titles, and every account's
// history for the history window.

#include <QMenu>

#include "window/account_menu.h"
#include "window/window_title.h"

void MainWindow::useAccounts(std::string current, std::filesystem::path dataFolder, AccountFiles defaultFiles)
{
    account_ = std::move(current);
    // Copied here, because the menu's context below moves from both arguments.
    accounts_.emplace(dataFolder, defaultFiles);
    nameAccountInTitles(account_ == kDefaultAccountName ? QString() : QString::fromStdString(account_));
    setWindowTitle(ownWindowTitle());
    tray_->showRunning(run_->running());
    QMenu* accounts = makeAccountMenu(
        this, AccountMenuContext{account_, std::move(dataFolder), std::move(defaultFiles), [this] { return run_->running(); },
                                 [this](const std::string& account) {
                                     emit accountSwitchRequested(QString::fromStdString(account));
                                 }});
    addAction(accounts->menuAction());
    // Goes in before the tray menu's second entry; with fewer than two, value(1) is null and the
    // menu is appended.
    tray_->menu().insertMenu(tray_->menu().actions().value(1), accounts);
}

std::vector<AccountHistory> MainWindow::accountHistories(const std::filesystem::path& ownHistory) const
{
    std::vector<AccountHistory> histories;
    // Empty until useAccounts() has run.
    if (!accounts_)
        return histories;
    // The current account gets the caller's path, not the listed one.
    for (const AccountFiles& account : allAccounts(accounts_->first, accounts_->second))
        histories.push_back(
            {QString::fromStdString(account.name), account.name == account_ ? ownHistory : account.historyFile});
    return histories;
}
