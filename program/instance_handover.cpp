#include "instance_handover.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "platform/local_peer.h"

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";
constexpr char kHeadlessAnswer[] = "headless\n";

// The folder the channel's socket is made in: the user's runtime folder,
// which nobody else may enter, or the temporary folder where there is none.
QString channelFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QFile::decodeName(runtime)) && isPrivateFolder(runtime.constData()))
        return QFile::decodeName(runtime);
    return QDir::tempPath();
}

} // namespace

QString handoverNameFor(const QString& browserDataFolder)
{
    const QString canonical = QFileInfo(browserDataFolder).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(QDir(browserDataFolder).absolutePath()) : canonical;
    const QByteArray digest = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    return channelFolder() + QStringLiteral("/bulkrate-") + QString::fromLatin1(digest);
}

HandoverServer::HandoverServer(const QString& browserDataFolder, bool showsWindow, QObject* parent)
    : QObject(parent), server_(new QLocalServer(this)), showsWindow_(showsWindow)
{
    const QString name = handoverNameFor(browserDataFolder);
    // Only the holder of the folder's lock gets here: a socket left by an
    // instance that died is its own to clear. One of another user's stays,
    // and the channel is not had.
    QLocalServer::removeServer(name);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name))
        problem_ = server_->errorString() + QStringLiteral(" (") + name + QLatin1Char(')');
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            if (!peerIsCurrentUser(static_cast<int>(peer->socketDescriptor()))) {
                peer->abort();
                peer->deleteLater();
                continue;
            }
            // A peer that says nothing is not waited for.
            auto* idle = new QTimer(peer);
            idle->setSingleShot(true);
            connect(idle, &QTimer::timeout, peer, [peer] {
                peer->abort();
                peer->deleteLater();
            });
            idle->start(kHandoverIdleMs);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                if (!peer->canReadLine()) {
                    if (peer->bytesAvailable() > kLongestHandoverRequest) {
                        peer->abort();
                        peer->deleteLater();
                    }
                    return;
                }
                if (peer->readLine(kLongestHandoverRequest + 1) != kShowRequest) {
                    peer->disconnectFromServer();
                    return;
                }
                if (showsWindow_)
                    emit windowRequested();
                peer->write(showsWindow_ ? kShownAnswer : kHeadlessAnswer);
                peer->disconnectFromServer();
            });
        }
    });
}

bool HandoverServer::listening() const { return server_->isListening(); }

HandoverAnswer askRunningInstance(const QString& browserDataFolder, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    const QString name = handoverNameFor(browserDataFolder);
    // The running instance may still be starting: it holds the lock before
    // it listens.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)))) {
            QThread::msleep(100);
            continue;
        }
        // Whoever holds the name and is not this user is not asked anything.
        if (!peerIsCurrentUser(static_cast<int>(socket.socketDescriptor())))
            return HandoverAnswer::NoAnswer;
        socket.write(kShowRequest);
        socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        QByteArray answer;
        while (!answer.endsWith('\n') && socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            answer += socket.readAll();
        if (answer == kShownAnswer)
            return HandoverAnswer::WindowShown;
        if (answer == kHeadlessAnswer)
            return HandoverAnswer::Headless;
        return HandoverAnswer::NoAnswer;
    }
    return HandoverAnswer::NoAnswer;
}
