#pragma once
// What an operator is told when the manager refuses a command after its wait
// had run out (the page said then that the manager had not answered yet):
// a failure naming what failed. The page is read again as well
// (CMultiDevSyncObserver::lateRefusal), so it shows what the manager holds.

#include <QObject>
#include <QString>

class CLateRefusalTip : public QObject
{
    Q_OBJECT
public:
    // The failure text of that request code (CRequestTable's row); empty for
    // a request whose refusal is never told late (a read, a command not
    // waited for).
    static QString textFor(int requestCode);
    // An error toast with that text, if any. None for a request told by
    // signal (CRequestTable::isTold): the page its answers are told to
    // tells its late refusal too, naming what was asked, with this text
    // only when that is in doubt.
    static void show(int requestCode);
};
