#pragma once
// What an operator is told when an action on a window (from the tool bar,
// the window menu, the window-property dialog, or a drag let go) finds that
// a read of the wall took the window away meanwhile: the window left the
// manager's wall, and nothing was sent for it, nor for any other window.

#include <QObject>

class CWndGoneTip : public QObject
{
    Q_OBJECT
public:
    // A short tip toast; safe to call on every refused attempt.
    static void show();
};
