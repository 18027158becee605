#pragma once
// What an operator is told when another client changed what a page shows
// (the manager's sync push): a short tip toast in the page's own words. The
// re-read that a late answer to this client's own command brings comes
// through the same sync signals (CMultiDevSyncObserver::lateAnswer); it only
// shows what the operator's command did, so then nothing is said of another
// client, and the "not answered yet" tip of that command stays readable.
// Every page that tells of another client's change tells it through here,
// from the slot of the sync signal (GUI thread, within its emission).

#include <QString>

class CSyncChangeTip
{
public:
    // Shows `text` unless the sync signal being delivered stands only for
    // late answers to this client's own requests.
    static void show(const QString& text);
};
