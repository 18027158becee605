#pragma once
// What an operator is told when a command's told outcome turns out to have
// come from another answer than its own (a copy of an earlier answer, or one
// sent unasked, was taken by it; its own came later with nothing of its code
// in flight, COpenRequests::outcomeInDoubt): the "done" or "failed" shown for
// it may be wrong. The page is read again as well (the stray's road), so it
// shows what the manager holds; the tip says so.

#include <QObject>
#include <QString>

class COutcomeDoubtTip : public QObject
{
    Q_OBJECT
public:
    static QString text();
    // A warning toast with that text.
    static void show();
};
