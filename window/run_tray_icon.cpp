/*
 * Puts the run's state and the program's main commands in the desktop's tray. Menu choices and
 * clicks on the icon are only passed on as signals; whoever owns this object acts on them. State
 * comes in through showRunning and showPassProgress, and both end in setToolTip. Everything but
 * the icon itself works without a tray.
 */
#include "run_tray_icon.h"

#include "window/window_title.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>

#include "desktop_session/run_end_notification.h"

namespace {

// The program's icon with a green dot in its corner: a run is on.
QIcon withRunningMark(const QIcon& icon)
{
    QPixmap pixmap = icon.pixmap(64, 64);
    // An icon without any picture gives a null pixmap, which cannot be painted on; the dot is then
    // drawn on an empty square.
    if (pixmap.isNull()) {
        pixmap = QPixmap(64, 64);
        pixmap.fill(Qt::transparent);
    }
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3));
    painter.setBrush(QColor(0x2e, 0xb8, 0x4b));
    // The dot spans 36 to 62 and its 3 wide outline adds 1.5 on each side, so it ends at 63.5,
    // just inside the 64 square.
    painter.drawEllipse(QRectF(36, 36, 26, 26));
    return QIcon(pixmap);
}

} // namespace

QIcon programIcon()
{
    return QIcon::fromTheme(QString::fromLatin1(kDesktopId), QIcon(QStringLiteral(":/bulkrate/app-icon.png")));
}

// idleIcon_ is declared before runningIcon_, so it already holds the icon when the marked copy is
// made from it. The menu has no parent; menu_ alone owns it.
RunTrayIcon::RunTrayIcon(QIcon icon, QObject* parent)
    : QObject(parent), idleIcon_(std::move(icon)), runningIcon_(withRunningMark(idleIcon_)),
      menu_(std::make_unique<QMenu>())
{
    connect(menu_->addAction(QString::fromUtf8("打开窗口")), &QAction::triggered, this,
            &RunTrayIcon::openWindowRequested);
    connect(menu_->addAction(QString::fromUtf8("打开评价记录")), &QAction::triggered, this,
            &RunTrayIcon::openHistoryRequested);
    connect(menu_->addAction(QString::fromUtf8("定时评价...")), &QAction::triggered, this,
            &RunTrayIcon::scheduleRequested);
    menu_->addSeparator();
    stopAction_ = menu_->addAction(QString::fromUtf8("停止"));
    connect(stopAction_, &QAction::triggered, this, &RunTrayIcon::stopRequested);
    menu_->addSeparator();
    connect(menu_->addAction(QString::fromUtf8("关于")), &QAction::triggered, this, &RunTrayIcon::aboutRequested);
    connect(menu_->addAction(QString::fromUtf8("退出")), &QAction::triggered, this, &RunTrayIcon::quitRequested);

    // Asked once, at start: a desktop without a tray (a bare X server, no
    // display at all) simply has no icon.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(idleIcon_, this);
        // The tray icon does not take ownership of the menu.
        tray_->setContextMenu(menu_.get());
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                emit openWindowRequested();
        });
    }
    // Sets the icon, the tooltip and Stop before the icon is first shown.
    showRunning(false);
    if (tray_)
        tray_->show();
}

// Members are destroyed before QObject deletes its children, so without this delete menu_ would go
// first. Without a tray the pointer is null and nothing happens.
RunTrayIcon::~RunTrayIcon()
{
    // The icon goes before the menu it shows.
    delete tray_;
}

void RunTrayIcon::showRunning(bool running)
{
    // Remembered for showPassProgress, which returns to this state's words when there is no total.
    running_ = running;
    stopAction_->setEnabled(running);
    if (tray_)
        tray_->setIcon(running ? runningIcon_ : idleIcon_);
    setToolTip(QString::fromUtf8(running ? "批量评价助手 - 正在评价" : "批量评价助手 - 没有在评价"));
}

// Changes the tooltip only; the icon and Stop follow showRunning.
void RunTrayIcon::showPassProgress(int done, int total)
{
    if (total <= 0) {
        showRunning(running_);
        return;
    }
    setToolTip(QString::fromUtf8("批量评价助手 - 正在评价 %1/%2").arg(done).arg(total));
}

void RunTrayIcon::setToolTip(const QString& words)
{
    const QString text = words + accountInTitles();
    // Kept here as well, so toolTip() answers on a desktop without a tray.
    toolTip_ = text;
    if (tray_)
        tray_->setToolTip(text);
}
