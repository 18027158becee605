#pragma once
// Application-wide relay of two widget events: widgets connect their own
// signals to these and listen to them, so that senders and listeners do not
// need to know each other.

#include <QObject>

class AppEvent : public QObject
{
    Q_OBJECT
public:
    static AppEvent* getInstance();

signals:
    // A mouse release outside the wall canvas (title bar, control page):
    // the workspace refreshes which windows are selected.
    void SigScrnExternalMouseRelease();
    // The tool bar asks the workspace to clear the painting of its windows.
    void SigClearScrnWndPaint();

private:
    AppEvent() = default;
};
