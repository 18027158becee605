#include "cmultidevsyncobserver.h"

#include "core/cconfig.h"
#include "core/cscrnrightsdata.h"
#include "crequesttable.h"
#include "logger/clogger.h"
#include "net/parse/replyrecord.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Set while a late answer to this client's own request queues its re-read
// (on the thread that hands it on), so that post() can tell it from a push.
thread_local bool t_postingOwnAnswer = false;

struct OwnAnswerScope
{
    OwnAnswerScope() { t_postingOwnAnswer = true; }
    ~OwnAnswerScope() { t_postingOwnAnswer = false; }
    OwnAnswerScope(const OwnAnswerScope&) = delete;
    OwnAnswerScope& operator=(const OwnAnswerScope&) = delete;
};

} // namespace

CMultiDevSyncObserver* CMultiDevSyncObserver::getInstanceObject()
{
    static CMultiDevSyncObserver* instance = [] {
        auto* observer = new CMultiDevSyncObserver; // never destroyed
        // Its signals are delivered to the pages through the GUI thread's
        // event loop, whichever thread asked first.
        if (QCoreApplication* app = QCoreApplication::instance())
            observer->moveToThread(app->thread());
        // Called on the socket or GUI thread; both slots only queue.
        QObject::connect(CReadWatch::getInstance(), &CReadWatch::readDue, observer, &CMultiDevSyncObserver::readAgain,
                         Qt::DirectConnection);
        QObject::connect(CReadWatch::getInstance(), &CReadWatch::readRefused, observer,
                         &CMultiDevSyncObserver::readRefused, Qt::DirectConnection);
        // Called on the socket thread; only queues.
        QObject::connect(&COpenRequests::getInstance(), &COpenRequests::strayAnswer, observer,
                         [observer](int requestCode, qint64 scrnID, qint64) { observer->strayAnswer(requestCode, scrnID); },
                         Qt::DirectConnection);
        // Called on the socket thread; only queues. A push first taken for
        // a command of this client was another client's change: told as a
        // push is.
        QObject::connect(&COpenRequests::getInstance(), &COpenRequests::pushNotOwn, observer,
                         [observer](int requestCode, qint64 scrnID) { observer->postSync(requestCode, scrnID); },
                         Qt::DirectConnection);
        // Called on the socket thread, or the thread whose wait ran out; only
        // queues. An answer that cannot be read, or none within the wait,
        // says nothing of what was done: the page reads it again.
        COpenRequests::getInstance().setLateAnswerHandler([observer](const COpenRequests::sLateAnswer& late) {
            if (late.answered && late.res != 0 && !late.unreadable)
                observer->lateRefusal(late.requestCode, late.scrnID, late.serial);
            else
                observer->lateAnswer(late.requestCode, late.scrnID);
        });
        return observer;
    }();
    return instance;
}

void CMultiDevSyncObserver::responseData(int cmd, void* pData, int res)
{
    Q_UNUSED(res);
    if (const auto* push = recordOf<server_send2host_syncCommand>(cmd, pData))
        onSync(push->syncType, push->scrnID);
    else if (const auto* profile = recordOf<server_send2host_getSingleUserInfo>(cmd, pData))
        onUserProfile(*profile);
}

void CMultiDevSyncObserver::linkRestored()
{
    post(e_kind_link);
}

void CMultiDevSyncObserver::linkRenewed()
{
    // Asked by the client itself: the pages read again quietly, in place.
    const OwnAnswerScope own;
    post(e_kind_renewed);
}

void CMultiDevSyncObserver::readAgain(int requestCode, qint64 scrnID)
{
    post(e_kind_read, scrnID, 0, requestCode);
}

void CMultiDevSyncObserver::readRefused(int requestCode, qint64 scrnID)
{
    post(e_kind_refused, scrnID, 0, requestCode);
}

void CMultiDevSyncObserver::post(ESyncKind kind, qint64 scrnID, int syncType, int requestCode)
{
    const bool pushed = !t_postingOwnAnswer;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        const auto [it, added] =
            m_pending.emplace(std::make_tuple(int(kind), requestCode, scrnID), Pending{syncType, pushed});
        if (!added) {
            // Already queued: the re-read to come covers this push too. An
            // applied preset also redraws the wall, so it wins over the rest.
            if (syncType == host_apply_scrn_scene)
                it->second.syncType = syncType;
            it->second.pushed = it->second.pushed || pushed;
            return;
        }
    }
    QMetaObject::invokeMethod(
        this, [this, kind, requestCode, scrnID] { deliver(kind, requestCode, scrnID); }, Qt::QueuedConnection);
}

void CMultiDevSyncObserver::deliver(ESyncKind kind, int requestCode, qint64 scrnID)
{
    int syncType = 0;
    bool pushed = false;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        const auto it = m_pending.find(std::make_tuple(int(kind), requestCode, scrnID));
        if (it == m_pending.end())
            return;
        syncType = it->second.syncType;
        pushed = it->second.pushed;
        // From here on a push asks for one more re-read, after this one.
        m_pending.erase(it);
    }
    // Slots run directly, within the emit.
    const bool outer = m_deliveringOwnAnswer;
    m_deliveringOwnAnswer = !pushed;
    emitKind(kind, requestCode, scrnID, syncType);
    m_deliveringOwnAnswer = outer;
}

void CMultiDevSyncObserver::emitKind(ESyncKind kind, int requestCode, qint64 scrnID, int syncType)
{
    switch (kind) {
    case e_kind_user:
        emit sigUserSync();
        break;
    case e_kind_scrn:
        emit sigScrnSync();
        break;
    case e_kind_scrnWnd:
        emit sigScrnWndSync(scrnID);
        break;
    case e_kind_osd:
        emit sigScrnOSDSync(scrnID);
        break;
    case e_kind_backPic:
        emit sigScrnBackPicSync(scrnID);
        break;
    case e_kind_loop:
        emit SigScrnLoopSync(scrnID);
        break;
    case e_kind_scene:
        emit SigScrnSceneSync(scrnID, syncType);
        break;
    case e_kind_matrix:
        emit sigMatrixSync();
        break;
    case e_kind_avBind:
        emit sigAudioVideoBindSync();
        break;
    case e_kind_ipc:
        emit sigIPCSync();
        break;
    case e_kind_signalGroup:
        emit sigSignalGroupSync();
        break;
    case e_kind_kvmBind:
        emit sigKvmBindSync();
        break;
    case e_kind_centerCtrl:
        emit sigCenterCtrlSync();
        break;
    case e_kind_splice:
        emit sigSpliceSync();
        break;
    case e_kind_seat:
        emit sigSeatSync();
        break;
    case e_kind_rights:
        emit sigModuleRightsChange();
        break;
    case e_kind_link:
        emit sigLinkRestored();
        break;
    case e_kind_renewed:
        emit sigLinkRenewed();
        break;
    case e_kind_read:
        emit sigReadAgain(requestCode, scrnID);
        break;
    case e_kind_refused:
        emit sigReadRefused(requestCode, scrnID);
        break;
    }
}

void CMultiDevSyncObserver::lateRefusal(int requestCode, qint64 scrnID, quint64 serial)
{
    QMetaObject::invokeMethod(
        this, [this, requestCode, scrnID, serial] { emit sigLateRefusal(requestCode, scrnID, serial); },
        Qt::QueuedConnection);
    lateAnswer(requestCode, scrnID);
}

void CMultiDevSyncObserver::lateAnswer(int requestCode, qint64 scrnID)
{
    const OwnAnswerScope own;
    reread(requestCode, scrnID);
}

void CMultiDevSyncObserver::strayAnswer(int requestCode, qint64 scrnID)
{
    if (CRequestTable::reread(requestCode) == CRequestTable::e_reread_nothing) {
        // The read watch judges a stray preset or loop list by what it says
        // (CReadWatch: one that differs from the shown wall's has it read
        // again, a copy asks for nothing).
        if (requestCode == host_get_scrn_scenelist || requestCode == host_get_scrn_looplist)
            return;
        // A read: the page that shows it reads it again (a wall it shows).
        readAgain(requestCode, scrnID);
        return;
    }
    // Asked by the client itself: the pages read again quietly, in place.
    const OwnAnswerScope own;
    reread(requestCode, scrnID);
}

void CMultiDevSyncObserver::reread(int requestCode, qint64 scrnID)
{
    // Which re-read is the request table's: the one a push of the change
    // brings, or, for a change the manager pushes to nobody, the one of the
    // page that shows it.
    switch (CRequestTable::reread(requestCode)) {
    case CRequestTable::e_reread_nothing:
        break;
    case CRequestTable::e_reread_users:
        post(e_kind_user);
        break;
    case CRequestTable::e_reread_walls:
        post(e_kind_scrn);
        break;
    case CRequestTable::e_reread_wall:
        post(e_kind_scrnWnd, scrnID);
        break;
    case CRequestTable::e_reread_wall_presets:
        // The panel tells the request apart (an applied preset also redraws the wall).
        post(e_kind_scene, scrnID, requestCode);
        break;
    case CRequestTable::e_reread_wall_loops:
        post(e_kind_loop, scrnID);
        break;
    case CRequestTable::e_reread_wall_osd:
        post(e_kind_osd, scrnID);
        break;
    case CRequestTable::e_reread_wall_background:
        post(e_kind_backPic, scrnID);
        break;
    case CRequestTable::e_reread_wall_settings:
        post(e_kind_splice);
        break;
    case CRequestTable::e_reread_matrix:
        post(e_kind_matrix);
        break;
    case CRequestTable::e_reread_av_binds:
        post(e_kind_avBind);
        break;
    case CRequestTable::e_reread_cameras:
        post(e_kind_ipc);
        break;
    case CRequestTable::e_reread_signal_groups:
        post(e_kind_signalGroup);
        break;
    case CRequestTable::e_reread_kvm_binds:
        post(e_kind_kvmBind);
        break;
    case CRequestTable::e_reread_central_control:
        post(e_kind_centerCtrl);
        break;
    case CRequestTable::e_reread_seats:
        post(e_kind_seat);
        break;
    }
}

void CMultiDevSyncObserver::onSync(int syncType, qint64 scrnID)
{
    LOG_OUTPUT(2, "Mutil Client Sync, cmd = %d", syncType);
    if (COpenRequests::getInstance().takeOwnChange(syncType, scrnID)) {
        // The manager carried out a command of this client given up with
        // its connection (a renewal): the operator's own, read again
        // quietly, as its late answer would be.
        LOG_OUTPUT(2, "the change %d of wall %lld is this client's own, given up with its connection", syncType,
                   static_cast<long long>(scrnID));
        const OwnAnswerScope own;
        postSync(syncType, scrnID);
        return;
    }
    postSync(syncType, scrnID);
}

void CMultiDevSyncObserver::postSync(int syncType, qint64 scrnID)
{
    // A change of another client is read again as the client's own late
    // answer of that change would be.
    if (CRequestTable::followsPush(syncType))
        reread(syncType, scrnID);
}

bool CMultiDevSyncObserver::moduleRightsDiffer(const KorvaneRights& a, const KorvaneRights& b)
{
    return a.scrnRights != b.scrnRights || a.matrixRights != b.matrixRights
           || a.centerCtrlRights != b.centerCtrlRights || a.ipcCtrlRights != b.ipcCtrlRights
           || a.signalRights != b.signalRights || a.IPCRights != b.IPCRights
           || a.scrnCtrlRights != b.scrnCtrlRights || a.kvmCtrlRights != b.kvmCtrlRights
           || a.permissionRights != b.permissionRights || a.deviceStatusRights != b.deviceStatusRights
           || a.loginRights != b.loginRights;
}

void CMultiDevSyncObserver::onUserProfile(const sUserAllProfile& profile)
{
    // The users page asks for single accounts too: only the operator's own
    // profile may change the operator's rights.
    CConfig* config = CConfig::getInstance();
    if (profile.basicInfo.userID != config->getUserID())
        return;
    if (moduleRightsDiffer(profile.managerRights, config->getModuleRights())) {
        config->setModuleRights(profile.managerRights);
        post(e_kind_rights);
    }
    if (CScrnRightsData::getInstance()->scrnRightsChange(profile.vScrnRights))
        post(e_kind_scrn);
}
