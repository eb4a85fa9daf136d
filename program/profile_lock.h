#pragma once
// One instance per browser data folder: two would share the engine's
// profile and both rate every deal. The lock is a file in the folder; a lock
// whose owner is gone, or cannot be read (empty, garbage), is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

struct ProfileLockAttempt {
    enum class Outcome {
        Taken,
        HeldByAnother,
        // Held in the name of another computer: its process cannot be
        // looked at from here, so the lock is never stale. A machine that
        // was renamed leaves such a lock behind.
        HeldOnAnotherHost,
        Failed,
    };
    Outcome outcome = Outcome::Failed;
    // Held while the program runs: release it only after the browser
    // profile is gone.
    std::unique_ptr<QLockFile> lock;
    QString reason; // Failed: why, for the user
    // The lock file, and its owner as the file names it.
    QString lockFile;
    qint64 ownerPid = 0;
    QString ownerHost;
};

ProfileLockAttempt takeProfileLock(const QString& browserDataFolder);
// Removes a lock held on another host and takes it: only after the user
// said the owner is gone.
ProfileLockAttempt takeOverProfileLock(const QString& browserDataFolder);
// What a start refused by a lock held on another host tells: the lock file,
// its owner, and how to free the folder.
QString lockedOnAnotherHostMessage(const ProfileLockAttempt& attempt);
