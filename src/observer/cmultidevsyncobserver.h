#pragma once
// Turns the manager's sync push (21000), sent when any client changed the
// configuration, into one Qt signal per kind of change, and watches the
// logged-in user's own profile (10527) for changed module or screen-group
// rights. A link that came back after a loss counts as a change of
// everything: the pushes sent while it was down are lost.
//
// Runs on the socket thread; the signals reach the main window and the pages
// queued on the GUI thread (doc/threading.md). Process-wide: the main window
// registers it, other pages only connect to its signals.

#include <QObject>

#include "observer/iobserver.h"

struct KorvaneRights;

class CMultiDevSyncObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    static CMultiDevSyncObserver* getInstanceObject();

    void responseData(int cmd, void* pData, int res) override;

    // True when any of the eleven module rights differs.
    static bool moduleRightsDiffer(const KorvaneRights& a, const KorvaneRights& b);

signals:
    void sigUserSync();
    void sigScrnSync();
    void sigScrnWndSync(qint64 scrnID);
    void sigScrnOSDSync(qint64 scrnID);
    void sigScrnBackPicSync(qint64 scrnID);
    void SigScrnLoopSync(qint64 scrnID);
    void SigScrnSceneSync(qint64 scrnID, int cmd);
    void sigMatrixSync();
    void sigIPCSync();           // never emitted
    void sigSignalGroupSync();   // never emitted
    void sigAudioVideoBindSync();
    void sigKvmBindSync();         // never emitted
    void sigDeleteScrnSync();      // never emitted
    void sigCreateSaveScrnSSync(); // never emitted
    void sigSpliceSync();
    void sigSeatSync();
    void sigModuleRightsChange();
    // The link came back after a loss: pushes sent while it was down are
    // lost, so whatever the client shows is read again.
    void sigLinkRestored();

public slots:
    // GUI thread: the link came back after a loss (CTcpclient::sigLinkRestored,
    // connected by the main window).
    void linkRestored();

private:
    CMultiDevSyncObserver() = default;

    void onSync(int syncType, qint64 scrnID);
    void onUserProfile(const struct sUserAllProfile& profile);
};
