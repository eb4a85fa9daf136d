#pragma once
// The program's icon in the desktop's tray: it shows whether a run is on,
// and its menu opens the window and the history and stops a run. A desktop
// without a tray has no icon; the menu is there all the same.

#include <QIcon>
#include <QObject>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The program's icon: the desktop theme's when the program is installed,
// else the one built into the program.
QIcon programIcon();

class RunTrayIcon final : public QObject {
    Q_OBJECT
public:
    explicit RunTrayIcon(QIcon icon, QObject* parent = nullptr);
    ~RunTrayIcon() override;

    // The tray's menu: 打开窗口, 打开评价记录, 定时评价..., 停止 (only while a
    // run is on), 关于, 退出.
    QMenu& menu() { return *menu_; }
    // Whether the desktop shows the icon (a tray was there at start).
    bool shown() const { return tray_ != nullptr; }
    // A run is on (or not): the icon, its tooltip and Stop say so.
    void showRunning(bool running);
    // The pass's progress in the tooltip; total 0: none.
    void showPassProgress(int done, int total);
    QString toolTip() const { return toolTip_; }

signals:
    void openWindowRequested();
    void openHistoryRequested();
    void scheduleRequested();
    void stopRequested();
    void quitRequested();
    void aboutRequested();

private:
    void setToolTip(const QString& text);

    QIcon idleIcon_;
    QIcon runningIcon_;
    std::unique_ptr<QMenu> menu_;
    QAction* stopAction_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
    QString toolTip_;
    bool running_ = false;
};
