/*
 * Builds the account menu and carries out what is chosen in it. makeAccountMenu fills the menu
 * whenever it is about to show: account entries lead to switchTo, and the three tasks ask their
 * questions in dialogs before calling the account functions. Renaming and removing both go through
 * chooseAnotherAccount, which offers the names from othersOf and turns down a choice that busy
 * gives a reason against. No account list is kept between these steps; they ask for the accounts
 * again.
 */
#include "account_menu.h"

#include <QInputDialog>
#include <QLockFile>
#include <QMenu>
#include <QMessageBox>

#include "desktop_session/schedule_command.h"
#include "platform/encoding.h"
#include "platform/stored_settings.h"

namespace {

QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

void tell(QWidget* window, const QString& text)
{
    QMessageBox::information(window, QString::fromUtf8("账号"), text);
}

// The accounts other than the window's own and the default one: those a
// window may rename or remove.
QStringList othersOf(const AccountMenuContext& context)
{
    QStringList names;
    for (const AccountFiles& account : allAccounts(context.dataFolder, context.defaultFiles))
        if (account.name != kDefaultAccountName && account.name != context.current)
            names << fromUtf8(account.name);
    return names;
}

// Why another account's files cannot be changed now: a window of its own
// runs on them, or its daily run is set.
std::optional<QString> busy(const AccountMenuContext& context, const std::string& name)
{
    const std::optional<AccountFiles> account = findAccount(name, context.dataFolder, context.defaultFiles);
    // The name comes from a list made before the dialog opened, so the account may have gone
    // since.
    if (!account)
        return QString::fromUtf8("没有这个账号");
    QLockFile lock(QString::fromStdString((account->browserData / "bulkrate.lock").string()));
    // The lock is tried without waiting, and failing to get it is taken to mean the account is in
    // use. The folder is checked first because a lock file cannot be created in a missing folder,
    // and that failure would read the same way. A lock obtained here is released when `lock` is
    // destroyed on return.
    if (std::filesystem::exists(account->browserData) && !lock.tryLock(0))
        return QString::fromUtf8("这个账号正在另一个批量评价助手窗口中使用，请先关闭那个窗口");
    if (scheduledTime(userUnitFolder(), scheduleUnitNamesFor(name)))
        return QString::fromUtf8("这个账号设有定时评价，请先在它的窗口里取消定时评价");
    return std::nullopt;
}

// Asks which of the other accounts `title` is for; nothing, after saying
// why (`noneText`, or `refusedPrefix` and the reason), when none may be.
std::optional<QString> chooseAnotherAccount(QWidget* window, const AccountMenuContext& context, const char* title,
                                            const char* noneText, const char* refusedPrefix)
{
    const QStringList others = othersOf(context);
    if (others.isEmpty()) {
        tell(window, QString::fromUtf8(noneText));
        return std::nullopt;
    }
    bool given = false;
    const QString name = QInputDialog::getItem(window, QString::fromUtf8(title), QString::fromUtf8("账号："), others, 0,
                                               false, &given);
    if (!given)
        return std::nullopt;
    // Only the chosen account is examined, so a busy one is still offered in the list and the user
    // learns why it is refused.
    if (const std::optional<QString> why = busy(context, name.toStdString())) {
        tell(window, QString::fromUtf8(refusedPrefix) + *why);
        return std::nullopt;
    }
    return name;
}

void addAccountFrom(QWidget* window, const AccountMenuContext& context)
{
    bool given = false;
    const QString name = QInputDialog::getText(window, QString::fromUtf8("添加账号"),
                                               QString::fromUtf8("账号名称（最多32个字，不能有“/”）："), QLineEdit::Normal,
                                               QString(), &given);
    if (!given)
        return;
    const QString qq = QInputDialog::getText(window, QString::fromUtf8("添加账号"), QString::fromUtf8("这个账号的QQ号码："),
                                             QLineEdit::Normal, QString(), &given);
    if (!given)
        return;
    // Nothing is added until both questions are answered, so Cancel at either one leaves no
    // account behind.
    const auto added = addAccount(name.trimmed().toStdString(), context.dataFolder);
    if (!added) {
        tell(window, QString::fromUtf8("账号没有添加：") + fromUtf8(added.error()));
        return;
    }
    // An empty number confirmed with OK is allowed: the account is added and no number is stored.
    // The number is stored as GBK, which the menu turns back into UTF-8.
    if (!qq.trimmed().isEmpty())
        storeQqNumber(added->settingsFile, utf8ToGbk(qq.trimmed().toStdString()));
    // Its window opens at the marketplace's start page: the login.
    context.switchTo(added->name);
}

void renameAccountFrom(QWidget* window, const AccountMenuContext& context)
{
    const std::optional<QString> name =
        chooseAnotherAccount(window, context, "重命名账号", "没有可以改名的账号：“默认”账号和本窗口的账号不能在这里改名。", "没有改名：");
    if (!name)
        return;
    bool given = false;
    const QString newName = QInputDialog::getText(window, QString::fromUtf8("重命名账号"), QString::fromUtf8("新的名称："),
                                                  QLineEdit::Normal, *name, &given);
    // Blanks around the new name are no change: " shop " typed for "shop" ends here without a
    // message.
    if (!given || newName.trimmed() == *name)
        return;
    const auto renamed = renameAccount(name->toStdString(), newName.trimmed().toStdString(), context.dataFolder);
    tell(window, renamed ? QString::fromUtf8("账号“%1”已改名为“%2”。").arg(*name, newName.trimmed())
                         : QString::fromUtf8("没有改名：") + fromUtf8(renamed.error()));
}

void removeAccountFrom(QWidget* window, const AccountMenuContext& context)
{
    const std::optional<QString> name = chooseAnotherAccount(
        window, context, "删除账号", "没有可以删除的账号：“默认”账号的文件从不删除，本窗口的账号不能在这里删除。", "没有删除：");
    if (!name)
        return;
    const std::optional<AccountFiles> account = findAccount(name->toStdString(), context.dataFolder, context.defaultFiles);
    // One arg call puts in both values, so a "%2" inside an account's name stays as text; chained
    // calls would replace it with the folder.
    const QString asked =
        QString::fromUtf8("删除账号“%1”？将删除文件夹 %2 和其中的一切：设置（QQ号码、评价内容、评价内容库、不评价名单）、"
                          "登录信息和浏览器数据、评价记录和运行记录。删除后不能恢复。")
            .arg(*name, QString::fromStdString(account ? account->folder.string() : std::string()));
    // Closing the box counts as No; only Yes goes on to the removal.
    if (QMessageBox::question(window, QString::fromUtf8("删除账号"), asked) != QMessageBox::Yes)
        return;
    const auto removed = removeAccount(name->toStdString(), context.dataFolder);
    tell(window, removed ? QString::fromUtf8("账号“%1”已删除。").arg(*name)
                         : QString::fromUtf8("没有删除：") + fromUtf8(removed.error()));
}

} // namespace

QMenu* makeAccountMenu(QWidget* window, AccountMenuContext context)
{
    auto* menu = new QMenu(QString::fromUtf8("账号"), window);
    menu->setObjectName(QStringLiteral("accountMenu"));
    // The handler holds its own copy of the context, so `current` stays as it was when the menu
    // was made, while the accounts and the run's state are asked for at each opening.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, window, context] {
        menu->clear();
        // A context without a `running` function counts as no run; calling an empty std::function
        // would throw.
        const bool running = context.running && context.running();
        for (const AccountFiles& account : allAccounts(context.dataFolder, context.defaultFiles)) {
            const Text qq = readStoredSettings(account.settingsFile).qq;
            QAction* entry = menu->addAction(fromUtf8(account.name) +
                                             (qq.empty() ? QString() : QString::fromUtf8("（QQ %1）").arg(fromUtf8(gbkToUtf8(qq)))));
            entry->setCheckable(true);
            entry->setChecked(account.name == context.current);
            // During a run the window's own entry stays enabled while the others are greyed;
            // choosing it does nothing.
            entry->setEnabled(!running || account.name == context.current);
            // Copied, because `account` refers into a list that is gone by the time the entry is
            // chosen.
            const std::string name = account.name;
            QObject::connect(entry, &QAction::triggered, window, [context, name] {
                // Asked again, since a run may have started after the menu was filled.
                if (name != context.current && !(context.running && context.running()))
                    context.switchTo(name);
            });
        }
        menu->addSeparator();
        const std::pair<const char*, void (*)(QWidget*, const AccountMenuContext&)> tasks[] = {
            {"添加账号...", addAccountFrom}, {"重命名账号...", renameAccountFrom}, {"删除账号...", removeAccountFrom}};
        for (const auto& [caption, task] : tasks) {
            QAction* action = menu->addAction(QString::fromUtf8(caption));
            action->setEnabled(!running);
            QObject::connect(action, &QAction::triggered, window, [window, context, task = task] { task(window, context); });
        }
        if (running)
            menu->addAction(QString::fromUtf8("（评价进行中，停止后才能切换或更改账号）"))->setEnabled(false);
    });
    return menu;
}
