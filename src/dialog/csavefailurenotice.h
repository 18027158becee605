#pragma once
// Tells the operator, once per launch, that a file of the client's own
// (config.json, flag.json) could not be saved: settings and remembered
// accounts changed now will not be there at the next start. The
// configuration store reports every failed save through its handler; the
// first one becomes a toast over the main window (held until the main window
// is up, so that it is not hidden behind it), later ones only the log's
// warning. A notice given earlier in the launch (the start-up's box about an
// unwritable folder, or a copy before a restart) counts: nothing more is shown.
//
// GUI thread; the store's handler may be called on any thread and is queued
// to it, so a save at quit shows nothing.

#include <QObject>
#include <QString>

class CSaveFailureNotice : public QObject
{
    Q_OBJECT
public:
    // Installs the store's handler (start-up, once).
    static void install();
    // The main window is up: a failure held until now is shown.
    static void mainWindowShown();
    // What the operator reads for a failed save of path.
    static QString text(const QString& path, const QString& reason);

private:
    CSaveFailureNotice() = default;
    static CSaveFailureNotice* instance();
    void failed(const QString& path, const QString& reason);
    void show(const QString& path, const QString& reason);

    QString m_pendingPath;
    QString m_pendingReason;
};
