/*
 * Lets a second start of the program reach the instance that already holds the same browser data
 * folder, over a local socket whose name both sides derive from that folder. The asker sends one
 * request line and reads one answer line, blocking within its deadlines. The server answers from
 * its event loop, at once or, for a run, through a callback once the window has decided, and then
 * closes the connection.
 */
#include "instance_handover.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/local_peer.h"

namespace {

// Messages are compared whole, line break included, so both sides need the same constants. The
// exception is kRefusedAnswer, a prefix that the reason and a line break follow.
constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";
constexpr char kHeadlessAnswer[] = "headless\n";
constexpr char kRunAsBuyerRequest[] = "run buyer\n";
constexpr char kRunAsSellerRequest[] = "run seller\n";
constexpr char kStartedAnswer[] = "started\n";
constexpr char kRunningAnswer[] = "running\n";
constexpr char kRefusedAnswer[] = "refused ";

// The folder the channel's socket is made in: the user's runtime folder,
// which nobody else may enter, or the temporary folder where there is none.
QString channelFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    // A relative path would depend on each process's working directory, and the two sides would
    // not meet.
    if (!runtime.isEmpty() && QDir::isAbsolutePath(QFile::decodeName(runtime)) && isPrivateFolder(runtime.constData()))
        return QFile::decodeName(runtime);
    return QDir::tempPath();
}

} // namespace

QString handoverNameFor(const QString& browserDataFolder)
{
    // The canonical path resolves symbolic links, so two spellings of one folder give one name. It
    // is empty for a folder that does not exist; the cleaned absolute path stands in then.
    const QString canonical = QFileInfo(browserDataFolder).canonicalFilePath();
    const QString folder = canonical.isEmpty() ? QDir::cleanPath(QDir(browserDataFolder).absolutePath()) : canonical;
    // A digest cut to 24 hex digits keeps the name short however long the folder's path is, since
    // Unix socket paths have a small length limit.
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
    // Has to be set before listen(), which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Failing to listen does not throw: problem_ keeps the reason and listening() stays false.
    if (!server_->listen(name))
        problem_ = server_->errorString() + QStringLiteral(" (") + name + QLatin1Char(')');
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied here.
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            // Checked before readyRead is connected, so nothing another user sends is taken as a
            // request.
            if (!peerIsCurrentUser(static_cast<int>(peer->socketDescriptor()))) {
                peer->abort();
                peer->deleteLater();
                continue;
            }
            // A peer that says nothing is not waited for.
            auto* idle = new QTimer(peer);
            // The timer is the peer's child and goes with it. Arriving bytes do not restart it, so
            // it bounds the wait for the whole request line, not the gap between bytes.
            idle->setSingleShot(true);
            connect(idle, &QTimer::timeout, peer, [peer] {
                peer->abort();
                peer->deleteLater();
            });
            idle->start(kHandoverIdleMs);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer, idle] {
                if (!peer->canReadLine()) {
                    // An unfinished line may wait for its rest only up to this size; beyond it the
                    // peer is dropped.
                    if (peer->bytesAvailable() > kLongestHandoverRequest) {
                        peer->abort();
                        peer->deleteLater();
                    }
                    return;
                }
                // A line longer than the bound is cut here, loses its line break and so equals no
                // request.
                const QByteArray request = peer->readLine(kLongestHandoverRequest + 1);
                const bool runRequest = request == kRunAsBuyerRequest || request == kRunAsSellerRequest;
                if (request != kShowRequest && !runRequest) {
                    peer->disconnectFromServer();
                    return;
                }
                // Without a window, show and run requests get the same answer, and neither signal
                // is emitted.
                if (!showsWindow_) {
                    peer->write(kHeadlessAnswer);
                    peer->disconnectFromServer();
                    return;
                }
                if (!runRequest) {
                    emit windowRequested();
                    peer->write(kShownAnswer);
                    peer->disconnectFromServer();
                    return;
                }
                // The window may decide later (a handler of its own may be
                // waiting): the asker waits for the answer within its bound.
                idle->stop();
                // Further bytes from this peer are ignored from here on, so one connection asks
                // for one run at most.
                disconnect(peer, &QLocalSocket::readyRead, this, nullptr);
                // The decision may come after the asker has hung up and its socket was deleted;
                // the QPointer is null then and the answer is dropped.
                QPointer<QLocalSocket> asker(peer);
                emit runRequested(request == kRunAsBuyerRequest, [asker](RunDecision decision, const QString& reason) {
                    if (!asker)
                        return;
                    switch (decision) {
                    case RunDecision::Started: asker->write(kStartedAnswer); break;
                    case RunDecision::AlreadyRunning: asker->write(kRunningAnswer); break;
                    case RunDecision::Refused:
                        // simplified() turns line breaks inside the reason into spaces, which
                        // keeps the answer to one line: "a\nb" is sent as "refused a b\n".
                        asker->write(kRefusedAnswer + reason.simplified().toUtf8().left(kLongestHandoverRequest) + '\n');
                        break;
                    }
                    asker->disconnectFromServer();
                });
            });
        }
    });
}

bool HandoverServer::listening() const { return server_->isListening(); }

namespace {

// Sends `request` to the running instance and returns its answer line;
// nothing when nobody of this user listens or no whole line comes in time.
std::optional<QByteArray> askRunningInstanceFor(const QString& browserDataFolder, const char* request, int connectWaitMs,
                                                int answerWaitMs)
{
    // Bounds the connecting first; once connected, the same deadline is set anew for the answer.
    QDeadlineTimer deadline(connectWaitMs);
    const QString name = handoverNameFor(browserDataFolder);
    // The running instance may still be starting: it holds the lock before
    // it listens.
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(name);
        // One attempt waits a second at most, or less when less is left: with 300 ms remaining it
        // waits 300 ms. The pause after a failure keeps the loop from spinning when connecting
        // fails at once.
        if (!socket.waitForConnected(static_cast<int>(std::min<qint64>(deadline.remainingTime(), 1000)))) {
            QThread::msleep(100);
            continue;
        }
        // Whoever holds the name and is not this user is not asked anything.
        if (!peerIsCurrentUser(static_cast<int>(socket.socketDescriptor())))
            return std::nullopt;
        // Sending and reading share this time, so an answer arriving in pieces does not lengthen
        // the wait.
        deadline.setRemainingTime(answerWaitMs);
        socket.write(request);
        socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        QByteArray answer;
        // Ends at a line break, at too many bytes without one, or when the wait fails because time
        // ran out or the peer closed.
        while (!answer.endsWith('\n') && answer.size() <= 2 * kLongestHandoverRequest &&
               socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            answer += socket.readAll();
        if (!answer.endsWith('\n'))
            return std::nullopt;
        return answer;
    }
    return std::nullopt;
}

} // namespace

HandoverAnswer askRunningInstance(const QString& browserDataFolder, int waitMs)
{
    // waitMs is used for connecting and again for the answer, so the call can block for about
    // twice that long.
    const std::optional<QByteArray> answer = askRunningInstanceFor(browserDataFolder, kShowRequest, waitMs, waitMs);
    if (answer == kShownAnswer)
        return HandoverAnswer::WindowShown;
    if (answer == kHeadlessAnswer)
        return HandoverAnswer::Headless;
    // Covers a missing listener, a time-out, a peer of another user and an unknown answer alike.
    return HandoverAnswer::NoAnswer;
}

RunHandoverAnswer askRunningInstanceToRun(const QString& browserDataFolder, bool buyer, int connectWaitMs,
                                          int answerWaitMs)
{
    const std::optional<QByteArray> answer = askRunningInstanceFor(
        browserDataFolder, buyer ? kRunAsBuyerRequest : kRunAsSellerRequest, connectWaitMs, answerWaitMs);
    // The default kind is what the caller gets when no answer came or the answer matches none of
    // those below.
    RunHandoverAnswer told;
    if (!answer)
        return told;
    if (*answer == kStartedAnswer)
        told.kind = RunHandoverAnswer::Kind::Started;
    else if (*answer == kRunningAnswer)
        told.kind = RunHandoverAnswer::Kind::AlreadyRunning;
    else if (*answer == kHeadlessAnswer)
        told.kind = RunHandoverAnswer::Kind::Headless;
    else if (answer->startsWith(kRefusedAnswer)) {
        told.kind = RunHandoverAnswer::Kind::Refused;
        // Takes what follows the prefix, without the line break: "refused busy\n" gives "busy".
        told.reason = QString::fromUtf8(answer->mid(static_cast<qsizetype>(std::strlen(kRefusedAnswer)))).trimmed();
    }
    return told;
}
