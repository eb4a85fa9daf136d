/*
 * Sends desktop notifications over D-Bus as one-way calls. notify() takes its connection from
 * bus(), which opens the session bus at first use unless the constructor was given another. Its
 * result says only whether the message could be sent, not whether anything was shown.
 */
#include "desktop_notifications.h"

#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kServerDecidesExpiry = -1;
constexpr uchar kNormalUrgency = 1;

} // namespace

DesktopNotifier::DesktopNotifier(QString appName, QString iconName, QString desktopEntry)
    : appName_(std::move(appName)), iconName_(std::move(iconName)), desktopEntry_(std::move(desktopEntry))
{
}

DesktopNotifier::DesktopNotifier(QString appName, QString iconName, QString desktopEntry, QDBusConnection bus)
    : appName_(std::move(appName)),
      iconName_(std::move(iconName)),
      desktopEntry_(std::move(desktopEntry)),
      bus_(std::move(bus))
{
}

QDBusConnection& DesktopNotifier::bus()
{
    if (!bus_)
        bus_ = QDBusConnection::sessionBus();
    return *bus_;
}

bool DesktopNotifier::notify(const QString& title, const QString& body)
{
    if (!bus().isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), desktopEntry_);
    // The uchar matters: it travels as a D-Bus byte, the type the urgency hint has, where a plain
    // int would travel as another.
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue(kNormalUrgency));
    // Notify fixes both order and types: 0u must stay unsigned and replaces no earlier
    // notification, and the empty list offers no buttons.
    call << appName_ << 0u << iconName_ << title << body << QStringList() << hints << kServerDecidesExpiry;
    // Sent without waiting for the answer: a missing service is an error
    // reply that nobody waits for.
    return bus().send(call);
}
