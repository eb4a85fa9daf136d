#pragma once
// One instance per browser data folder: two would share the engine's
// profile and both rate every deal. The lock is a file in the folder; a lock
// whose owner is gone, or cannot be read (empty, garbage), is taken over.

#include <QLockFile>
#include <QString>
#include <memory>

struct ProfileLockAttempt {
    enum class Outcome { Taken, HeldByAnother, Failed };
    Outcome outcome = Outcome::Failed;
    // Held while the program runs: release it only after the browser
    // profile is gone.
    std::unique_ptr<QLockFile> lock;
    QString reason; // Failed: why, for the user
};

ProfileLockAttempt takeProfileLock(const QString& browserDataFolder);
