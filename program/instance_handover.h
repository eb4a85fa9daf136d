#pragma once
// A second start on the same browser data hands over to the instance that
// runs: it asks that one to bring its window forward and ends, instead of
// refusing; a scheduled run asks the window to run in its place. The two
// meet on a local socket named after the folder.

#include <QObject>
#include <QString>
#include <functional>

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

    // What the window did with a request to run.
    enum class RunDecision { Started, AlreadyRunning, Refused };
    using RunReply = std::function<void(RunDecision decision, const QString& reason)>;

signals:
    // A second start asked for the window.
    void windowRequested();
    // A scheduled run asked the window to run as `buyer` (else as the
    // seller). `reply` tells the asker what came of it, once, whenever the
    // window has decided; a reply after the asker has gone is dropped.
    void runRequested(bool buyer, const RunReply& reply);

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

// A scheduled run's side: what came of asking the running instance to run.
struct RunHandoverAnswer {
    enum class Kind {
        Started,        // the window began the run
        AlreadyRunning, // a run was already going there
        Refused,        // the window would not start: `reason` says why
        Headless,       // the running instance has no window (and runs)
        NoAnswer,       // nobody listens, or no answer within the wait
    };
    Kind kind = Kind::NoAnswer;
    QString reason;
};
// The instance is looked for as long as `connectWaitMs`; once found, its
// answer is waited for as long as `answerWaitMs`.
RunHandoverAnswer askRunningInstanceToRun(const QString& browserDataFolder, bool buyer, int connectWaitMs,
                                          int answerWaitMs);
