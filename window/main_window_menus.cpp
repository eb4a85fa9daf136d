/*
 * Turns a set of callbacks into actions that the window owns. Each action is added to the window
 * itself, which makes its shortcut work and, under the policy set at the end of addWindowMenu,
 * puts it in the right-click menu in the order of the calls.
 */
#include "main_window_menus.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

namespace {

QAction* addEntry(QWidget& window, const char* name, const std::function<void()>& handler)
{
    auto* action = new QAction(QString::fromUtf8(name), &window);
    // The connection keeps its own copy of the handler, so the struct of handlers need not outlive
    // addWindowMenu; the window as context ends the connection with it.
    QObject::connect(action, &QAction::triggered, &window, handler);
    window.addAction(action);
    return action;
}

void withShortcut(QAction* action, const QKeySequence& keys)
{
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
}

} // namespace

void addWindowMenu(QWidget& window, const WindowMenuHandlers& handlers)
{
    // The history's own window: a desktop without a program for CSV files
    // still shows it, and its buttons hand it on.
    withShortcut(addEntry(window, "打开评价记录", handlers.openHistory), QKeySequence(QStringLiteral("Ctrl+H")));
    withShortcut(addEntry(window, "手动评价工具", handlers.openTools), QKeySequence(QStringLiteral("Ctrl+T")));
    addEntry(window, "评价内容库...", handlers.editRatingTexts);
    addEntry(window, "不评价名单...", handlers.editSkipList);
    addEntry(window, "定时评价...", handlers.openSchedule);
    addEntry(window, "站点设置...", handlers.openSiteSettings);
    withShortcut(addEntry(window, "关于", handlers.showAbout), QKeySequence::HelpContents);
    // Without this policy the shortcuts would still work, but a right click would not list the
    // actions.
    window.setContextMenuPolicy(Qt::ActionsContextMenu);
    window.setToolTip(QString::fromUtf8("右键单击窗口（网页框以外）：打开评价记录（Ctrl+H）、手动评价工具（Ctrl+T）、"
                                        "评价内容库、不评价名单、定时评价、站点设置、关于（F1）"));
}
