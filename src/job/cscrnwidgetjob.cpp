/*
 * Turns the workspace's edits into requests: it gathers what a request needs from the arguments
 * and the model, calls the sender and converts the result with dealRes or handedOver. Changes of a
 * window's signal, lock, ratio or layer and of the guide lines are noted in the model first;
 * noteSent then binds the note to the request's serial or drops it. Recalling or overwriting a
 * preset and starting a loop check the model's lists beforehand. A loop save replaces the wall's
 * whole list, so setLoop records when it was answered and saveLoopsWithout refuses to send back an
 * older list.
 */
#include "cscrnwidgetjob.h"

#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "idgen/idgenerator.h"
#include "logger/clogger.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "sender/csender.h"
#include "utils.h"

#include <algorithm>

namespace {

CSender& sender()
{
    return CSender::getInstance();
}

} // namespace

CScrnWidgetJob::CScrnWidgetJob(CScrnWidgetData* pScrnData)
    : m_pScrnData(pScrnData)
{
}

CScrnWidgetJob::~CScrnWidgetJob() = default;

// The window must already be in the model under wndID, since its place, signal, layer and index
// are all read from there. The serial is cleared before the model check, so the unsent path
// reports 0 as well.
COutcome CScrnWidgetJob::createWnd(qint64 wndID, quint64* requestSerial)
{
    startOperation();
    if (requestSerial)
        *requestSerial = 0;
    if (!m_pScrnData)
        return COutcome::notSent();
    // Read once and used for both the lookups and the request, so that the window's data and the
    // wall it is created on belong together.
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    sScrnWndInfo info;
    {
        // One consistent view of the window while the socket thread may refill it.
        auto lock = m_pScrnData->lockBatch();
        info.wndID = wndID;
        info.bLocked = m_pScrnData->isScrnWndLock(scrnID, wndID);
        info.position = rectF2Pos(m_pScrnData->getScrnWndPos(scrnID, wndID));
        info.signalID = m_pScrnData->getSignalID(scrnID, wndID);
        info.wndLayer = m_pScrnData->getWndLayer(scrnID, wndID);
        info.index = m_pScrnData->getWndIndex(scrnID, wndID);
    }
    // Sent after the lock's block has ended: the call may wait for its answer, and the socket
    // thread must be able to refill the model meanwhile.
    const COutcome created = dealRes(sender().createScrnWnd(scrnID, info));
    // An unanswered request gets its serial too, since its late answer is recognised by it. The
    // sender call has no serial parameter, so the last serial is fetched here, before anything
    // else is sent.
    if (requestSerial && created.kind() != COutcome::EKind::NotSent)
        *requestSerial = CAutoSync::getInstance().lastSerial();
    return created;
}

bool CScrnWidgetJob::deleteWnd(qint64 wndID, quint64* requestSerial)
{
    startOperation();
    if (requestSerial)
        *requestSerial = 0;
    if (!m_pScrnData)
        return false;
    // The other overload sends the request. It needs no model, which is why only this one has to
    // refuse when there is none.
    return deleteWnd(m_pScrnData->getCurScrnID(), wndID, requestSerial);
}

bool CScrnWidgetJob::deleteWnd(qint64 scrnID, qint64 wndID, quint64* requestSerial)
{
    startOperation();
    sDeleteWndInfo info;
    info.scrnID = scrnID;
    info.wndID = wndID;
    return dealRes(sender().deleteScrnWnd(info, requestSerial));
}

// Sends the position the model holds now, so the page has to write the new rectangle into the
// model before calling this.
bool CScrnWidgetJob::moveWnd(qint64 wndID, quint64* requestSerial)
{
    startOperation();
    if (requestSerial)
        *requestSerial = 0;
    if (!m_pScrnData)
        return false;
    sMoveWndInfo info;
    info.scrnID = m_pScrnData->getCurScrnID();
    info.wndID = wndID;
    // Edges round to whole pixels, as the canvas draws them.
    info.postion = rectF2Pos(m_pScrnData->getScrnWndPos(info.scrnID, wndID));
    return dealRes(sender().moveScrnWnd(info, requestSerial));
}

bool CScrnWidgetJob::replaceSignal(qint64 wndID, qint64 signalID)
{
    startOperation();
    if (!m_pScrnData)
        return false;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const QList<sScrnWnd> windows = m_pScrnData->getScrnWnd(scrnID);
    // Both ids must match in the same window: the signal being shown in another window of the wall
    // does not stop the request.
    const bool alreadyShown = std::any_of(windows.begin(), windows.end(), [&](const sScrnWnd& wnd) {
        return wnd.wndID == wndID && wnd.signalID == signalID;
    });
    if (alreadyShown)
        return false;
    // Noted before the send, so that a description arriving in between already meets the asked
    // signal. From here on the note has to reach noteSent, which binds or drops it.
    const quint64 noteId =
        m_pScrnData->noteWndLookAsked(scrnID, wndID, CScrnWidgetData::EWndLook::Signal, signalID);
    quint64 requestSerial = 0;
    const int res = sender().replaceSignal(scrnID, wndID, signalID, &requestSerial);
    return noteSent(noteId, res, requestSerial);
}

// Sends the stacking the model holds at the time of the call, so the page reorders the windows
// there first. A wall without windows still sends an empty list.
bool CScrnWidgetJob::setWndLayer()
{
    startOperation();
    if (!m_pScrnData)
        return false;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // The same pairs in two forms, layers for the request and stacking for the model's note. Both
    // are filled from one reading, so what is noted is exactly what is sent: window 7 on layer 1
    // and window 9 on layer 2 give (7, 1), (9, 2) in each.
    std::vector<sWndLayer> layers;
    std::vector<std::pair<qint64, int>> stacking;
    for (const sScrnWnd& wnd : m_pScrnData->getScrnWnd(scrnID)) {
        layers.push_back(sWndLayer{wnd.wndID, wnd.layer});
        stacking.emplace_back(wnd.wndID, wnd.layer);
    }
    // A description read before the manager took it does not draw the
    // old stacking back (CScrnWidgetData::overlayWndAsks).
    const quint64 noteId = m_pScrnData->noteWndLayersAsked(scrnID, stacking);
    quint64 requestSerial = 0;
    const int res = sender().setScrnWndLayer(scrnID, layers, &requestSerial);
    return noteSent(noteId, res, requestSerial);
}

// Last step of every change noted in the model; it runs after the send because the serial is known
// only then. If request 52 went out, the note is bound to 52. If the send failed, it is bound to
// 0, which makes the model forget it; otherwise the wall would go on showing a change nobody was
// asked for.
bool CScrnWidgetJob::noteSent(quint64 noteId, int res, quint64 requestSerial)
{
    const bool sent = dealRes(res);
    if (m_pScrnData)
        m_pScrnData->bindWndAsk(noteId, sent ? requestSerial : 0);
    return sent;
}

bool CScrnWidgetJob::setWndLock(qint64 wndID, bool bLock)
{
    startOperation();
    // As for every change of the wall: shown as asked until a read that
    // shows what became of it. The request names no wall: sent without a
    // model too.
    const quint64 noteId = m_pScrnData ? m_pScrnData->noteWndLookAsked(m_pScrnData->getCurScrnID(), wndID,
                                                                       CScrnWidgetData::EWndLook::Lock, bLock ? 1 : 0)
                                       : 0;
    quint64 requestSerial = 0;
    const int res = sender().setScrnWndLock(wndID, bLock, &requestSerial);
    // Without a model noteId is 0, which does no harm: noteSent then skips the binding and only
    // converts the result.
    return noteSent(noteId, res, requestSerial);
}

bool CScrnWidgetJob::SetWndWHRatio(qint64 scrnID, qint64 wndID, bool bWHRatioLock)
{
    startOperation();
    // The wall comes from the caller here, not from the model's current one, so the note and the
    // request both name scrnID even when another wall is shown.
    const quint64 noteId =
        m_pScrnData ? m_pScrnData->noteWndLookAsked(scrnID, wndID, CScrnWidgetData::EWndLook::KeepRatio,
                                                    bWHRatioLock ? 1 : 0)
                    : 0;
    quint64 requestSerial = 0;
    const int res = sender().SetScrnWndWHRatioLock(scrnID, wndID, bWHRatioLock, &requestSerial);
    return noteSent(noteId, res, requestSerial);
}

bool CScrnWidgetJob::SetAudioOutput(qint64 scrnID, qint64 wndID)
{
    startOperation();
    return dealRes(sender().SetAudioOutput(scrnID, wndID));
}

bool CScrnWidgetJob::SetVideoSvep(qint64 scrnID, qint64 wndID, bool isVideoSvep, bool contrastLine)
{
    startOperation();
    return dealRes(sender().SetVideoSvep(scrnID, wndID, isVideoSvep, contrastLine));
}

bool CScrnWidgetJob::setScrnSplitLine(qint64 scrnID)
{
    startOperation();
    if (!m_pScrnData)
        return false;
    // The request carries the complete set of lines the model holds, not a difference, and an
    // empty set is sent as well.
    sScrnSpliteline lines;
    m_pScrnData->getScrnSpliteline(scrnID, lines);
    sSplitLineInfo info;
    info.scrnID = scrnID;
    info.type = 0;
    // Horizontal lines go in first, then vertical ones, each with its direction. Horizontal 540
    // and vertical 960 and 1920 become three entries in that order.
    for (const int pos : lines.vHoriPos)
        info.customLine.push_back(sCusSplitLine{e_direct_hori, pos});
    for (const int pos : lines.vVertiPos)
        info.customLine.push_back(sCusSplitLine{e_direct_vert, pos});
    // The note takes the lines in the model's own form, before they were merged into one list.
    const quint64 noteId = m_pScrnData->noteLinesAsked(scrnID, lines);
    quint64 requestSerial = 0;
    const int res = sender().setScrnSplitLine(info, &requestSerial);
    return noteSent(noteId, res, requestSerial);
}

// Stores the current wall's content as the model holds it. The id is not checked against the
// wall's presets, unlike in replaceSaveScene, because a new preset is not among them yet.
COutcome CScrnWidgetJob::saveScene(qint64 sceneID, const QString& sceneName, bool isSaveOsd, bool isSavePic)
{
    startOperation();
    if (!m_pScrnData)
        return COutcome::notSent();
    sScrnScene scene = m_pScrnData->genCurScrnScene(sceneID, sceneName);
    scene.isSaveOsd = isSaveOsd;
    scene.isSavePic = isSavePic;
    return dealRes(sender().saveScene(m_pScrnData->getCurScrnID(), scene));
}

// Callers check the model for null first, since it is used here without a test.
bool CScrnWidgetJob::holdsScene(qint64 scrnID, qint64 sceneID, const char* what) const
{
    // Doubt is checked before membership: in a list that may belong to another wall, finding the
    // id would prove nothing.
    if (listInDoubt(host_get_scrn_scenelist, scrnID)) {
        LOG_OUTPUT(3, "%s of preset %lld refused: wall %lld's preset list may be another wall's", what,
                   static_cast<long long>(sceneID), static_cast<long long>(scrnID));
        return false;
    }
    if (m_pScrnData->holdsScene(scrnID, sceneID))
        return true;
    LOG_OUTPUT(3, "%s of preset %lld refused: it is not one of wall %lld's presets", what,
               static_cast<long long>(sceneID), static_cast<long long>(scrnID));
    return false;
}

COutcome CScrnWidgetJob::replaceSaveScene(qint64 sceneID)
{
    startOperation();
    if (!m_pScrnData)
        return COutcome::notSent();
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (!holdsScene(scrnID, sceneID, "overwrite"))
        return COutcome::notSent();
    // The overwrite keeps the preset's id and its name from the model; only the content is taken
    // anew from the wall. The OSD and picture flags stay as genCurScrnScene sets them.
    const QString name = m_pScrnData->getOneScrnSceneName(scrnID, sceneID);
    return dealRes(sender().saveScene(scrnID, m_pScrnData->genCurScrnScene(sceneID, name)));
}

COutcome CScrnWidgetJob::openScene(qint64 sceneID)
{
    startOperation();
    if (!m_pScrnData)
        return COutcome::notSent();
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (!holdsScene(scrnID, sceneID, "recall"))
        return COutcome::notSent();
    return dealRes(sender().openScene(scrnID, sceneID));
}

// vLoop becomes the wall's whole loop list, so a loop missing from it is lost. After the send the
// model is told how the save ended, which later decides whether a held list may be sent back.
COutcome CScrnWidgetJob::setLoop(qint64 scrnID, const std::vector<sSceneLoop>& vLoop, bool quietGiveUp)
{
    startOperation();
    const COutcome saved = dealRes(sender().setScrnLoop(scrnID, vLoop));
    // A loop list read before the save's answer may lack what it saved; one
    // sent back must be read after it (the loop editor, the clean-ups).
    if (m_pScrnData) {
        switch (saved.kind()) {
        case COutcome::EKind::Done:
        case COutcome::EKind::Refused: // an answer that cannot be read may hide a save carried out
            // The next read's serial is the boundary for a fresh list. If it is 41, a list read as
            // 40 may lack what was saved, while one read as 41 or later was asked for after the
            // answer.
            m_pScrnData->noteLoopSave(scrnID, CReadWatch::getInstance()->nextSerial());
            break;
        case COutcome::EKind::Unanswered:
            // The manager may carry it out later, after reads sent meanwhile
            // were answered: no list is known to hold it until its answer
            // comes, or the sender no longer looks for one.
            // Its late answer names its serial (CScrnWidgetObserver); one
            // never answered is told when given up (the page).
            m_pScrnData->noteLoopSaveUnanswered(
                scrnID, m_pScrnData->saveClockNow() + std::chrono::milliseconds(COpenRequests::kLateAnswerKeepMs),
                CAutoSync::getInstance().lastSerial(), quietGiveUp);
            break;
        case COutcome::EKind::NotSent:
            // Nothing reached the manager, so whatever the model noted about earlier saves still
            // holds.
            break;
        }
    }
    return saved;
}

quint64 CScrnWidgetJob::nextReadSerial()
{
    return CReadWatch::getInstance()->nextSerial();
}

std::vector<qint64> CScrnWidgetJob::settleLoopSaves(CScrnWidgetData& model)
{
    // The sender holds every loop save until its answer comes or it is
    // given up: with none open, every unanswered one has been settled one
    // way or the other, and a read made from now on comes after it.
    const bool answered = COpenRequests::getInstance().openCount(host_set_scrnLoop) == 0;
    return model.settleLoopSaves(answered, model.saveClockNow(), CReadWatch::getInstance()->nextSerial());
}

COutcome CScrnWidgetJob::getScrnLoopList(qint64 scrnID, bool sync)
{
    startOperation();
    // The read watch pairs the list with this wall (CScrnWidgetObserver).
    return dealRes(sender().getScrnLoop(scrnID, sync));
}

// Only a start is checked, and only when there is a model. A stop goes out unchecked, so a running
// loop can be ended even if the wall's list has not come.
bool CScrnWidgetJob::setStartOpenLoop(qint64 scrnID, qint64 loopID, bool open, quint64* watchSerial)
{
    startOperation();
    // A loop started is one of the wall's own; a stop names the loop the
    // wall's description says runs.
    if (open && m_pScrnData) {
        // The test for a positive id comes first, so 0 or a negative id is refused whatever
        // getLoop returns for it.
        const bool held = loopID > 0 && m_pScrnData->getLoop(scrnID, loopID).loopID == loopID;
        if (!held) {
            LOG_OUTPUT(3, "start of loop %lld refused: it is not one of wall %lld's loops",
                       static_cast<long long>(loopID), static_cast<long long>(scrnID));
            return false;
        }
        if (listInDoubt(host_get_scrn_looplist, scrnID)) {
            LOG_OUTPUT(3, "start of loop %lld refused: wall %lld's loop list may be another wall's",
                       static_cast<long long>(loopID), static_cast<long long>(scrnID));
            return false;
        }
    }
    return dealRes(sender().setStartOpenLoop(scrnID, loopID, open, watchSerial));
}

bool CScrnWidgetJob::getScrnSceneList(qint64 scrnID)
{
    startOperation();
    return dealRes(sender().getScrnSceneList(scrnID));
}

COutcome CScrnWidgetJob::newSceneGroup(const QString& sceneGroupName)
{
    startOperation();
    if (!m_pScrnData)
        return COutcome::notSent();
    // The group's id is generated here and not handed back; the page learns it when the groups are
    // read again.
    return dealRes(sender().createScrnGroup(m_pScrnData->getCurScrnID(), NextId(), sceneGroupName.toStdString()));
}

COutcome CScrnWidgetJob::deleteSceneGroup(qint64 groupID)
{
    startOperation();
    return dealRes(sender().deleteSceneGroup(groupID));
}

COutcome CScrnWidgetJob::renameSceneGroup(qint64 groupID, const QString& name)
{
    startOperation();
    return dealRes(sender().renameSceneGroup(groupID, name.toStdString()));
}

// Loops with a step of this preset are not changed by this request; deleteLoopsUsing is the call
// that takes them out.
COutcome CScrnWidgetJob::deleteScene(qint64 sceneID)
{
    startOperation();
    return dealRes(sender().deleteScene(sceneID));
}

COutcome CScrnWidgetJob::DeleteContainThisSceneLoop(qint64 sceneID)
{
    startOperation();
    if (!m_pScrnData)
        return COutcome::notSent();
    return deleteLoopsUsing(m_pScrnData->getCurScrnID(), {sceneID});
}

COutcome CScrnWidgetJob::deleteLoopsUsing(qint64 scrnID, const std::vector<qint64>& sceneIDs)
{
    startOperation();
    // The lambda may hold sceneIDs by reference because saveLoopsWithout uses it only before
    // returning.
    return saveLoopsWithout(scrnID, [&sceneIDs](const sSceneLoop& loop) { return usesAny(loop, sceneIDs); }, false);
}

COutcome CScrnWidgetJob::deleteLoopsUsing(qint64 scrnID, const std::vector<qint64>& sceneIDs,
                                          const std::vector<qint64>& loopIDs)
{
    startOperation();
    return saveLoopsWithout(
        scrnID,
        [&sceneIDs, &loopIDs](const sSceneLoop& loop) {
            // Both conditions must hold. With presets {5} and loop ids {1}, loop 1 using preset 5
            // is dropped, while loop 3 using it too stays, as does loop 1 if it no longer uses
            // preset 5.
            return usesAny(loop, sceneIDs) && std::find(loopIDs.begin(), loopIDs.end(), loop.loopID) != loopIDs.end();
        },
        true);
}

bool CScrnWidgetJob::usesAny(const sSceneLoop& loop, const std::vector<qint64>& sceneIDs)
{
    // find_first_of returns the end of the loop's steps when nothing matches, so a loop without
    // steps or an empty preset list gives false.
    return std::find_first_of(loop.vSceneID.begin(), loop.vSceneID.end(), sceneIDs.begin(), sceneIDs.end())
           != loop.vSceneID.end();
}

// Takes a copy of the model's loops, removes those drop accepts and saves the rest through
// setLoop. The checks before the copy matter because the list sent overwrites the manager's: an
// incomplete or outdated one would delete loops.
COutcome CScrnWidgetJob::saveLoopsWithout(qint64 scrnID, const std::function<bool(const sSceneLoop&)>& drop,
                                          bool quietGiveUp)
{
    if (!m_pScrnData)
        return COutcome::notSent();
    if (listInDoubt(host_get_scrn_looplist, scrnID)) {
        LOG_OUTPUT(3, "loops of wall %lld not sent: its loop list may be another wall's", static_cast<long long>(scrnID));
        return COutcome::notSent();
    }
    std::vector<sSceneLoop> loops;
    {
        // The list sent replaces all the wall's loops: only one read from
        // the manager is sent back, never the empty one of a list not come.
        auto lock = m_pScrnData->lockBatch();
        // Both checks and the copy share one lock, so the list that passed them is the one copied,
        // even if a read is answered meanwhile.
        if (!m_pScrnData->holdsLoopList(scrnID)) {
            LOG_OUTPUT(3, "loops of wall %lld not sent: its loop list has not come", static_cast<long long>(scrnID));
            return COutcome::notSent();
        }
        if (!m_pScrnData->loopListReadAfterLastSave(scrnID)) {
            LOG_OUTPUT(3, "loops of wall %lld not sent: its loop list was read before the last loop save's answer",
                       static_cast<long long>(scrnID));
            return COutcome::notSent();
        }
        loops = m_pScrnData->getScrnLoop(scrnID);
    }
    // Works on the copy after the lock is released, and the model keeps its loops. The order of
    // the remaining ones is kept. If none is dropped, the unchanged list is still sent.
    loops.erase(std::remove_if(loops.begin(), loops.end(), drop), loops.end());
    return setLoop(scrnID, loops, quietGiveUp);
}

COutcome CScrnWidgetJob::renameScene(qint64 sceneID, const QString& name)
{
    startOperation();
    return dealRes(sender().renameScene(sceneID, name.toStdString()));
}

COutcome CScrnWidgetJob::addSceneToGroup(qint64 sceneID, qint64 groupID)
{
    startOperation();
    return dealRes(sender().addSceneToGroup(sceneID, groupID));
}

COutcome CScrnWidgetJob::removeScenefromGroup(qint64 sceneID, qint64 groupID)
{
    startOperation();
    return dealRes(sender().removeScenefromGroup(sceneID, groupID));
}

COutcome CScrnWidgetJob::clearScrn(qint64 scrnID)
{
    startOperation();
    return dealRes(sender().clearScrn(scrnID));
}

void CScrnWidgetJob::wallShown(qint64 scrnID)
{
    CReadWatch::getInstance()->wallShown(scrnID);
}

bool CScrnWidgetJob::isScrnReadRetryPending(qint64 scrnID)
{
    // Asks about the wall's description only; a pending retry of its preset or loop list does not
    // count.
    return CReadWatch::getInstance()->isRetryPending(host_get_onescrn, scrnID);
}

bool CScrnWidgetJob::listInDoubt(int requestCode, qint64 scrnID)
{
    return CReadWatch::getInstance()->listInDoubt(requestCode, scrnID);
}

COutcome CScrnWidgetJob::getSingleScrnInfo(qint64 scrnID, bool sync)
{
    startOperation();
    return dealRes(sender().getOneScrn(CConfig::getInstance()->getUserID(), scrnID, sync));
}

bool CScrnWidgetJob::GetSigSrcGroupInfo()
{
    startOperation();
    // The false means the read is not waited for, so the answer says only whether it was handed
    // over, not whether the groups came.
    return handedOver(sender().getSignalGroupInfo(CConfig::getInstance()->getUserID(), false));
}
