#pragma once
// What an operator is told when trying to change a wall the account may
// only look at: recalling a preset, starting or stopping a loop. The refused
// action itself stays without effect; the tip only says why nothing happened.

#include <QObject>

class CViewOnlyTip : public QObject
{
    Q_OBJECT
public:
    // A short tip toast; safe to call on every refused attempt.
    static void show();
};
