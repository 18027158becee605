#pragma once
// Guard that lets only one copy of the client run per user. A lock file in
// the configuration folder, named after the application + "_KEY": the system
// releases it when the holder ends, so a crashed copy does not block later
// starts (a shared-memory segment could outlive it). Where the configuration
// folder takes no file (read-only, cannot be created) the lock goes to the
// user's runtime folder instead (XDG_RUNTIME_DIR, or Qt's owner-only folder
// below the temporary folder), so the guard holds there too.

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
    bool tryAcquire(const QString& folder, const QString& key);
    // Gives the guard up, e.g. before the program starts its own successor.
    void release();
    bool isHeld() const;
    // The lock file held, empty when none.
    QString lockPath() const;

private:
    CSingleInstance();
    ~CSingleInstance();

    enum class ETake { Held, HeldByOther, Unusable };
    ETake take(const QString& folder, const QString& key);

    std::unique_ptr<QLockFile> m_lock;
    QString m_lockPath;
};
