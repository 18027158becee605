#pragma once
// Debug-level trace of the start-up and the login: each step is logged with
// the milliseconds since the process started (loading included) and since
// the step before, so a slow start can be read from the log. Steps marked before the
// log runs are kept and written as soon as it does (the logger drops what
// comes before it is started).
//
// GUI thread only: the start-up and the login run there.

#include <QObject>

class CStartupTrace : public QObject
{
    Q_OBJECT
public:
    // Starts the clock; called first thing in main.
    static void start();
    // Logs "start-up: <step>" with the times (debug level, 1).
    static void mark(const char* step);
    // Marks `step` once, right after the first paint of `window` has been
    // handled (the first picture is on screen then), and forgets the window.
    static void markAfterFirstPaint(QObject* window, const char* step);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CStartupTrace(QObject* window, const char* step);
    const char* m_step;
};
