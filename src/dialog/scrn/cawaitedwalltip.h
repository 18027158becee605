#pragma once
// What an operator is told when trying to change a wall whose description is
// still awaited from the manager (chosen in the switch bar, its reply not yet
// come): whatever the account's rights, nothing may be changed on a layout
// the manager may have changed meanwhile. The refused action itself stays
// without effect; the tip only says why nothing happened.

#include <QObject>

class CAwaitedWallTip : public QObject
{
    Q_OBJECT
public:
    // A short tip toast; safe to call on every refused attempt.
    static void show();
};
