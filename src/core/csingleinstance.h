#pragma once
// Guard that lets only one copy of the client run per user. A lock file in
// the configuration folder, named after the application + "_KEY": the system
// releases it when the holder ends, so a crashed copy does not block later
// starts (a shared-memory segment could outlive it).

#include <QString>

#include <memory>

class QLockFile;

class CSingleInstance
{
public:
    static CSingleInstance* getInstance();

    // Takes the guard named key in folder; false only when another live
    // process holds it (an unusable folder runs unguarded). Calling it again
    // while held returns true.
    bool tryAcquire(const QString& folder, const QString& key);
    // Gives the guard up, e.g. before the program starts its own successor.
    void release();
    bool isHeld() const;

private:
    CSingleInstance();
    ~CSingleInstance();

    std::unique_ptr<QLockFile> m_lock;
};
