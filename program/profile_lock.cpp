/*
 * Makes a lock file in the data folder and turns what QLockFile reports into one of the attempt's
 * outcomes. takeProfileLock creates the folder, tries the lock once, and tries once more after
 * removing a lock file whose owner cannot be read. takeOverProfileLock removes the file first and
 * then goes the same way, so both report alike.
 */
#include "profile_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>
#include <cerrno>
#include <cstring>

namespace {

// QLockFile writes its owner right after it creates the file: a lock that
// is this young may be one that another start is still writing.
constexpr qint64 kOwnerBeingWrittenMs = 1000;

bool ownerReadable(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host;
    QString application;
    return lock.getLockInfo(&pid, &host, &application);
}

// Negative for a file dated in the future, which takeProfileLock's wait does not count as young.
qint64 ageMs(const QString& file)
{
    return QFileInfo(file).lastModified().msecsTo(QDateTime::currentDateTime());
}

QString reasonOf(QLockFile::LockError error, int savedErrno)
{
    if (error == QLockFile::PermissionError)
        return QString::fromUtf8("没有写入权限");
    return QString::fromUtf8("无法创建锁文件：") + QString::fromLocal8Bit(std::strerror(savedErrno));
}

QString lockFileOf(const QString& folder) { return folder + QStringLiteral("/bulkrate.lock"); }

} // namespace

ProfileLockAttempt takeOverProfileLock(const QString& folder)
{
    QLockFile held(lockFileOf(folder));
    // The result is not looked at: if the file could not be removed, takeProfileLock meets it
    // again and reports that.
    held.removeStaleLockFile();
    return takeProfileLock(folder);
}

QString lockedOnAnotherHostMessage(const ProfileLockAttempt& attempt)
{
    // All four values go in by one arg call, so a "%1" inside a host name or path is not replaced
    // in turn.
    return QString::fromUtf8("浏览器数据文件夹已被另一台计算机上的批量评价助手锁定（主机名：%1，进程号：%2），"
                             "锁文件：%3。本机的主机名是%4。如果那台计算机就是改名之前的本机，或那里的程序已经退出，"
                             "删除这个锁文件即可释放文件夹；否则请先在那台计算机上退出程序。")
        .arg(attempt.ownerHost, QString::number(attempt.ownerPid), attempt.lockFile, QSysInfo::machineHostName());
}

ProfileLockAttempt takeProfileLock(const QString& folder)
{
    ProfileLockAttempt attempt;
    if (!QDir().mkpath(folder)) {
        attempt.reason = QString::fromUtf8("无法创建这个文件夹");
        return attempt;
    }
    const QString file = lockFileOf(folder);
    attempt.lockFile = file;
    attempt.lock = std::make_unique<QLockFile>(file);
    // Only a lock whose process is gone is stale, however old: an instance
    // may run for days.
    attempt.lock->setStaleLockTime(0);
    errno = 0;
    bool taken = attempt.lock->tryLock(0);
    if (!taken && attempt.lock->error() == QLockFile::LockFailedError && !ownerReadable(*attempt.lock)) {
        while (ageMs(file) >= 0 && ageMs(file) < kOwnerBeingWrittenMs && !ownerReadable(*attempt.lock))
            QThread::msleep(100);
        // The owner is read again after the wait: another start may have finished writing by now,
        // and its file must then stay.
        if (!ownerReadable(*attempt.lock) && attempt.lock->removeStaleLockFile()) {
            errno = 0;
            taken = attempt.lock->tryLock(0);
        }
    }
    // Copied before the calls below can change errno; reasonOf needs the value tryLock left.
    const int savedErrno = errno;
    if (taken) {
        attempt.outcome = ProfileLockAttempt::Outcome::Taken;
        return attempt;
    }
    QString application;
    if (attempt.lock->error() == QLockFile::LockFailedError &&
        attempt.lock->getLockInfo(&attempt.ownerPid, &attempt.ownerHost, &application)) {
        attempt.outcome = attempt.ownerHost == QSysInfo::machineHostName()
                              ? ProfileLockAttempt::Outcome::HeldByAnother
                              : ProfileLockAttempt::Outcome::HeldOnAnotherHost;
        // The lock object stays in the attempt without being locked, so a caller must judge by the
        // outcome and not by the pointer.
        return attempt;
    }
    attempt.reason = attempt.lock->error() == QLockFile::LockFailedError
                         ? QString::fromUtf8("锁文件无法读取，也无法删除")
                         : reasonOf(attempt.lock->error(), savedErrno);
    attempt.lock.reset();
    return attempt;
}
