#include "csingleinstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>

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
    const QString path = QDir(folder).absoluteFilePath(key + QStringLiteral(".lock"));
    auto lock = std::make_unique<QLockFile>(path);
    // Only a dead holder makes the lock stale: the default age limit would
    // let a second copy take the lock from a first one running for a while.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError) {
            return false; // a live copy holds it
        }
        // The folder is not usable (rights, disk): run unguarded rather than
        // refuse to start as if another copy were running.
        qWarning("single-instance lock %s unusable (error %d)", qPrintable(path),
                 static_cast<int>(lock->error()));
        return true;
    }
    // The lock file names this host and the process: its owner's only, like
    // the rest of the configuration folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_lock = std::move(lock);
    return true;
}

void CSingleInstance::release()
{
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
}

bool CSingleInstance::isHeld() const
{
    return m_lock && m_lock->isLocked();
}
