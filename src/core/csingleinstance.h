#pragma once
// Guard that lets only one copy of the client run per user. A lock file in
// the configuration folder, named after the application + "_KEY": the system
// releases it when the holder ends, so a crashed copy does not block later
// starts (a shared-memory segment could outlive it). Where the configuration
// folder takes no file (read-only, cannot be created) the lock goes to the
// user's runtime folder instead (XDG_RUNTIME_DIR, or Qt's owner-only folder
// below the temporary folder), so the guard holds there too. So does a folder
// that keeps a lock of an ended copy it no longer lets anyone remove (it
// became read-only): a dead holder never blocks a start.

#include <QString>

#include <memory>

class QLockFile;

class CSingleInstance
{
public:
    static CSingleInstance* getInstance();

    // Takes the guard named key in folder, or in the runtime folder when
    // folder is unusable; false only when another live process holds it.
    // When neither folder is usable the program runs unguarded (true,
    // isHeld() false). Calling it again while held returns true.
    // predecessorPid names the copy that started this one by a restart: when
    // it still holds the lock (its file could not be removed), this copy
    // waits up to kPredecessorEndWaitMs for it to end instead of taking it
    // for another copy.
    bool tryAcquire(const QString& folder, const QString& key, qint64 predecessorPid = 0);
    // Gives the guard up, e.g. before the program starts its own successor.
    void release();
    bool isHeld() const;
    // The lock file held, empty when none.
    QString lockPath() const;

    // Ceiling of the wait for a restarting predecessor: its shut-down takes
    // about a second; only a hung predecessor reaches this.
    static constexpr int kPredecessorEndWaitMs = 10000;

private:
    CSingleInstance();
    ~CSingleInstance();

    enum class ETake { Held, HeldByOther, Unusable };
    ETake take(const QString& folder, const QString& key, qint64 predecessorPid);

    std::unique_ptr<QLockFile> m_lock;
    QString m_lockPath;
};
