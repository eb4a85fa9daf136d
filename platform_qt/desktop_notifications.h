#pragma once
// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications) on the session bus. A notification is sent
// and forgotten: nothing waits for the service's answer, so a desktop
// without the service, or without a session bus, costs nothing and fails
// nothing.

#include <QDBusConnection>
#include <QString>
#include <optional>

class DesktopNotifier {
public:
    // `iconName` and `desktopEntry` name the program's icon and menu entry,
    // by which the desktop shows whose notification it is.
    DesktopNotifier(QString appName, QString iconName, QString desktopEntry);
    // On `bus` instead of the session bus.
    DesktopNotifier(QString appName, QString iconName, QString desktopEntry, QDBusConnection bus);

    // Sends the notification without waiting; false when there is no bus to
    // send it on.
    bool notify(const QString& title, const QString& body);

private:
    QDBusConnection& bus();

    QString appName_;
    QString iconName_;
    QString desktopEntry_;
    // Reached at the first notification, not at start: most runs tell nothing.
    std::optional<QDBusConnection> bus_;
};
