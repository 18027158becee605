#include "csingleinstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QStandardPaths>

CSingleInstance::CSingleInstance() = default;
CSingleInstance::~CSingleInstance() = default;

CSingleInstance* CSingleInstance::getInstance()
{
    static CSingleInstance* const instance = new CSingleInstance();
    return instance;
}

bool CSingleInstance::tryAcquire(const QString& folder, const QString& key)
{
    if (isHeld()) {
        return true;
    }
    switch (take(folder, key)) {
    case ETake::Held:
        return true;
    case ETake::HeldByOther:
        return false;
    case ETake::Unusable:
        break;
    }
    // Asked only now: Qt creates the runtime folder when it is missing.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && take(runtime, key) == ETake::HeldByOther) {
        return false;
    }
    // Neither folder takes the lock: run unguarded rather than refuse to
    // start as if another copy were running.
    return true;
}

CSingleInstance::ETake CSingleInstance::take(const QString& folder, const QString& key)
{
    const QString path = QDir(folder).absoluteFilePath(key + QStringLiteral(".lock"));
    auto lock = std::make_unique<QLockFile>(path);
    // Only a dead holder makes the lock stale: the default age limit would
    // let a second copy take the lock from a first one running for a while.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) {
            return ETake::HeldByOther; // a live copy holds it
        }
        qWarning("single-instance lock %s unusable (error %d)", qPrintable(path), static_cast<int>(lock->error()));
        return ETake::Unusable;
    }
    // The lock file names this host and the process: its owner's only, like
    // the rest of the configuration folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_lock = std::move(lock);
    m_lockPath = path;
    return ETake::Held;
}

void CSingleInstance::release()
{
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    m_lockPath.clear();
}

bool CSingleInstance::isHeld() const
{
    return m_lock && m_lock->isLocked();
}

QString CSingleInstance::lockPath() const
{
    return isHeld() ? m_lockPath : QString();
}
