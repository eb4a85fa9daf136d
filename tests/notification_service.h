#pragma once
// A session bus of the test's own (dbus-daemon) and a notification service
// on it that keeps what it is told: the desktop's side of a notification.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QVariantMap>
#include <optional>
#include <vector>

inline bool dbusDaemonInstalled() { return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(); }

inline const char* const kNoDbusDaemon =
    "no dbus-daemon installed (Debian package dbus-daemon; scripts/install-deps installs it): "
    "notifications cannot be tried on a session bus";

// dbus-daemon started for the test, stopped with it.
class SessionBus {
public:
    SessionBus()
    {
        process_.start(QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")),
                       {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (process_.waitForReadyRead(10000))
            address_ = QString::fromUtf8(process_.readLine()).trimmed();
    }
    ~SessionBus()
    {
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;
    // Empty when the daemon did not start.
    const QString& address() const { return address_; }

private:
    QProcess process_;
    QString address_;
};

// Stands in for the desktop's notification service.
class NotificationService final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Notification {
        QString appName, icon, title, body;
        QVariantMap hints;
    };
    std::vector<Notification> received;

    // Serves on the bus at `address`; false when it could not.
    bool serveOn(const QString& address)
    {
        connection_ = QDBusConnection::connectToBus(address, QStringLiteral("notification-service"));
        return connection_->isConnected() &&
               connection_->registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                                           QDBusConnection::ExportAllSlots) &&
               connection_->registerService(QStringLiteral("org.freedesktop.Notifications"));
    }
    ~NotificationService() override
    {
        if (connection_)
            QDBusConnection::disconnectFromBus(connection_->name());
    }

    // Lets the bus deliver, until a notification is in or 5 s have passed.
    void waitForOne()
    {
        for (QDeadlineTimer deadline(5000); received.empty() && !deadline.hasExpired();)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }

public slots:
    uint Notify(const QString& appName, uint /*replacesId*/, const QString& icon, const QString& title,
                const QString& body, const QStringList& /*actions*/, const QVariantMap& hints, int /*timeout*/)
    {
        received.push_back({appName, icon, title, body, hints});
        return static_cast<uint>(received.size());
    }

private:
    std::optional<QDBusConnection> connection_;
};
