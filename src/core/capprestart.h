#pragma once
// The one road by which the client restarts itself (log-out and lost link):
// save the configuration, give up the single-instance guard, start a new copy
// with this copy's arguments (without the program name, which the starter
// adds again) that inherits no descriptor but the standard streams, and quit
// the event loop. The start-up then stops the link and
// the pages, and the new copy opens at its login dialog. It runs at most once
// per process, so a second link-lost notice during the quit starts no second
// copy.
//
// A restart after a lost link tells the new copy why, so that its login
// dialog can say so: one argument "--link-lost-at=" + the moment in UTC
// (ISO 8601), and after a refused login "--link-lost-login=" + its status.
// The new copy reads them and does not hand them on: its own later restarts
// carry a fresh reason or none.
//
// The new copy is told which process started it (environment variable
// KORVANE_PREDECESSOR_PID), so that its single-instance guard waits for that
// copy to end when it still holds the lock instead of taking it for another
// copy: in a folder that became read-only the lock file outlives its release.
//
// Unlike the reason, "--settings-notice-given" is handed on to every later
// copy once this launch has told the operator that settings are not kept
// (an unwritable configuration folder, a failed save): once per launch is
// enough, not once after every log-out.
//
// GUI thread.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CAppRestart
{
public:
    using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;

    // The start-up arms the road once the main window runs; until then (and
    // in any other program that builds shell widgets, such as tests) a
    // restart request does nothing, so nothing starts copies of itself.
    static void arm();
    static bool isArmed();

    enum class Reason
    {
        None,     // log-out and the like: the new copy says nothing
        LinkLost, // the link to the manager was lost; the new copy says when
        // The login a connection made again starts with was refused: told as
        // a lost link, with the manager's reason (the login's status).
        LoginRefused,
    };

    // Restarts unless this process already did or the road is not armed;
    // false then, or when the new copy could not be started (the loop is
    // quit in both armed first-time cases).
    // `loginStatus`: the refused login's status (Reason::LoginRefused).
    static bool restart(Reason reason = Reason::None, int loginStatus = 0);
    static bool hasRestarted();

    // The arguments handed to the new copy: this copy's, without argv[0] and
    // without the reason this copy was started with, plus the new reason
    // (the moment of a lost link is now).
    static QStringList restartArguments(Reason reason = Reason::None, int loginStatus = 0);
    static QStringList restartArguments(const QStringList& ownArguments, Reason reason, const QDateTime& now,
                                        int loginStatus = 0);

    // When the link was lost, read from a start's arguments (argv[0]
    // included or not); invalid when no readable reason is among them.
    static QDateTime linkLostAt(const QStringList& arguments);
    static QString linkLostOption(); // "--link-lost-at="
    // The status of the refused login that ended the link, read the same
    // way; none when the link was lost otherwise.
    static std::optional<int> refusedLoginStatus(const QStringList& arguments);
    static QString refusedLoginOption(); // "--link-lost-login="

    // The process that started this copy by a restart, 0 for any other start.
    // Read once and removed from the environment, so that nothing this copy
    // starts inherits it.
    static qint64 takePredecessorPid();
    static const char* predecessorPidVariable(); // "KORVANE_PREDECESSOR_PID"

    // Whether the operator of this launch has been told that settings are
    // not kept: by this copy (marked when told) or by an earlier one (its
    // option among this copy's arguments, read by the start-up).
    static void markSettingsNoticeGiven();
    static bool isSettingsNoticeGiven();
    static bool settingsNoticeIn(const QStringList& arguments);
    static QString settingsNoticeOption(); // "--settings-notice-given"

    // Tests replace the starter (default QProcess::startDetached), which arms
    // the road; resetForTest clears the latch, disarms and puts the default
    // starter back.
    static void setStarter(Starter starter);
    static void resetForTest();
};
