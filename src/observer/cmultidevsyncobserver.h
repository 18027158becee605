#pragma once
// Turns the manager's sync push (21000), sent when any client changed the
// configuration, into one Qt signal per kind of change, and watches the
// logged-in user's own profile (10527) for changed module or screen-group
// rights. A link that came back after a loss counts as a change of
// everything: the pushes sent while it was down are lost.
//
// Runs on the socket thread; the signals are emitted on the GUI thread
// (doc/threading.md). Process-wide: the main window registers it, other pages
// only connect to its signals.
//
// Pushes are coalesced: each signal stands for one re-read of a kind of data
// (and wall). A push whose re-read is still queued for the GUI thread adds
// nothing; once the signal is emitted, the next push queues one more. However
// many pushes come at once, the pages read each kind at most twice and end on
// the latest state, and the GUI thread never works through a queue of
// identical re-reads.

#include <QObject>

#include "observer/iobserver.h"

#include <map>
#include <mutex>
#include <tuple>
#include <utility>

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
    // The next three and sigCenterCtrlSync: only after a change of this
    // client answered late (lateAnswer); the manager pushes none of them.
    void sigIPCSync();
    void sigSignalGroupSync();
    void sigAudioVideoBindSync();
    void sigKvmBindSync();
    void sigDeleteScrnSync();      // never emitted
    void sigCreateSaveScrnSSync(); // never emitted
    void sigSpliceSync();
    void sigSeatSync();
    void sigModuleRightsChange();
    void sigCenterCtrlSync();
    // The link came back after a loss: pushes sent while it was down are
    // lost, so whatever the client shows is read again.
    void sigLinkRestored();
    // The connection was made anew on purpose (a request passed by stuck
    // behind it), with no loss: the requests of the old one were given up.
    // The page shown reads again what it shows, in place, as after its own
    // answer: nothing it shows goes away meanwhile.
    void sigLinkRenewed();
    // A read to do again (CReadWatch): left unanswered past its wait and the
    // manager answers again, or refused and its back-off has passed.
    // `requestCode` names the read, `scrnID` its wall (0 for none).
    void sigReadAgain(int requestCode, qint64 scrnID);
    // The manager refused a read, or answered it with a body that cannot be
    // read; it is read again after a back-off (sigReadAgain).
    void sigReadRefused(int requestCode, qint64 scrnID);
    // A request of this client whose wait had run out was refused by the
    // manager after all (lateRefusal): the main window tells the operator,
    // unless the dialog that asked request `serial` is open and tells it
    // itself (CLateRefusalTip::leaveTo).
    void sigLateRefusal(int requestCode, qint64 scrnID, quint64 serial);

public:
    // Any thread: queues sigReadAgain unless that read of that wall is
    // queued already.
    void readAgain(int requestCode, qint64 scrnID);
    // Any thread: the same for sigReadRefused.
    void readRefused(int requestCode, qint64 scrnID);
    // Any thread: a request of this client whose wait ran out was carried
    // out after all (COpenRequests' late answer), or its wait ran out with no
    // answer, when the manager may have carried it out all the same (what
    // answer is paired with it later). The manager pushes a change
    // only to the other clients, so the re-read a push of that request
    // would bring (the request table's, CRequestTable::reread) is queued
    // here, for the wall the request named (0: the request named none; the
    // pages take the wall they show).
    void lateAnswer(int requestCode, qint64 scrnID);
    // Any thread: an answer of that request came with nothing of its code in
    // flight (COpenRequests::strayAnswer), so one of its answers was taken
    // by a request it did not answer: what the last answered one named is
    // read again, a command's as its late answer's re-read, a read as the
    // read itself (for wall `scrnID`). Nothing is told.
    void strayAnswer(int requestCode, qint64 scrnID);
    // Any thread: the same request (its serial `serial`) refused after all
    // (COpenRequests' late answer): told (sigLateRefusal), and what it would
    // have changed is read again as lateAnswer does, so that the page shows
    // what the manager holds.
    void lateRefusal(int requestCode, qint64 scrnID, quint64 serial);
    // GUI thread, while a signal is emitted: true when the re-read it stands
    // for was asked only by late answers to this client's own requests (no
    // push of another client's change among them). Such a re-read shows what
    // the operator's command did; it is not another client's change.
    bool deliversOwnAnswer() const { return m_deliveringOwnAnswer; }

public slots:
    // GUI thread: the link came back after a loss (CTcpclient::sigLinkRestored,
    // connected by the main window).
    void linkRestored();
    // GUI thread: the connection was made anew (CTcpclient::sigLinkRenewed).
    void linkRenewed();

private:
    // One per signal.
    enum ESyncKind
    {
        e_kind_user,
        e_kind_scrn,
        e_kind_scrnWnd,
        e_kind_osd,
        e_kind_backPic,
        e_kind_loop,
        e_kind_scene,
        e_kind_matrix,
        e_kind_avBind,
        e_kind_ipc,
        e_kind_signalGroup,
        e_kind_kvmBind,
        e_kind_centerCtrl,
        e_kind_splice,
        e_kind_seat,
        e_kind_rights,
        e_kind_link,
        e_kind_renewed,
        e_kind_read,
        e_kind_refused,
    };

    CMultiDevSyncObserver() = default;

    void onSync(int syncType, qint64 scrnID);
    // Queues the re-read that a change of this sync type asks for.
    void postSync(int syncType, qint64 scrnID);
    // Queues the re-read that the request table names for a change of that
    // code (pushed, or the client's own answered late).
    void reread(int requestCode, qint64 scrnID);
    void onUserProfile(const struct sUserAllProfile& profile);
    // Any thread: queues the kind's signal for the GUI thread unless it is
    // queued already for that wall (0: no wall) and read (e_kind_read and
    // e_kind_refused only).
    void post(ESyncKind kind, qint64 scrnID = 0, int syncType = 0, int requestCode = 0);
    // GUI thread: takes the queued entry and emits its signal.
    void deliver(ESyncKind kind, int requestCode, qint64 scrnID);
    void emitKind(ESyncKind kind, int requestCode, qint64 scrnID, int syncType);

    struct Pending
    {
        int syncType = 0;    // the sync type handed on
        bool pushed = false; // a push asked for it, not only late answers
    };

    std::mutex m_pendingMutex; // guards m_pending; never held while emitting
    // (kind, read, wall) -> what is handed on, for each signal queued.
    std::map<std::tuple<int, int, qint64>, Pending> m_pending;
    bool m_deliveringOwnAnswer = false; // GUI thread
};
