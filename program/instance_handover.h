#pragma once
// A second start on the same browser data hands over to the instance that
// runs: it asks that one to bring its window forward and ends, instead of
// refusing. The two meet on a local socket named after the folder.

#include <QObject>
#include <QString>

class QLocalServer;

// The local socket's path for a browser data folder: one per folder, the
// same for every start that names the folder, however it is spelt; in the
// user's runtime folder (XDG_RUNTIME_DIR, the user's own), in the temporary
// folder only where there is none. Each side talks only to the same user.
QString handoverNameFor(const QString& browserDataFolder);

// A request is one short line: a longer one drops the connection, and so
// does a peer that says nothing for this long.
inline constexpr qint64 kLongestHandoverRequest = 1024;
inline constexpr int kHandoverIdleMs = 5000;

// The running instance's side.
class HandoverServer final : public QObject {
    Q_OBJECT
public:
    // `showsWindow`: a window to bring forward; else the running instance is
    // headless and a second start is told so.
    HandoverServer(const QString& browserDataFolder, bool showsWindow, QObject* parent = nullptr);
    // False when the socket could not be made (a second start is then
    // refused as before); problem() says why.
    bool listening() const;
    QString problem() const { return problem_; }

signals:
    // A second start asked for the window.
    void windowRequested();

private:
    QLocalServer* server_;
    bool showsWindow_;
    QString problem_;
};

// The second start's side: what the running instance answered.
enum class HandoverAnswer {
    WindowShown,  // it brought its window forward
    Headless,     // it runs without a window
    NoAnswer,     // nobody listens, or no answer within `waitMs`
};
HandoverAnswer askRunningInstance(const QString& browserDataFolder, int waitMs);
