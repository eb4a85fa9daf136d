#pragma once
// The "账号" menu of the window and the tray: the accounts with their QQ
// numbers, the window's own ticked; switching to another (a window of that
// account takes this one's place), adding one, renaming or removing
// another. Nothing of it while a run is on.

#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/accounts.h"

class QMenu;
class QWidget;

struct AccountMenuContext {
    std::string current;              // the window's account, kDefaultAccountName for the default one
    std::filesystem::path dataFolder; // where the accounts' folders are
    AccountFiles defaultFiles;
    std::function<bool()> running;
    // Opens the account's window in this one's place.
    std::function<void(const std::string& account)> switchTo;
};

// Made afresh each time it opens, so it lists the accounts as they are.
QMenu* makeAccountMenu(QWidget* window, AccountMenuContext context);
