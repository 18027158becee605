#pragma once
// The requests of the screen-wall workspace: windows, presets, preset
// groups, loops, guide lines and screens. Each operation gathers what its
// request needs from the arguments and the workspace model, calls one sender
// operation and answers by the job result rule. The job never writes the
// model: the page edits it before the call, the observers when replies come.
// GUI thread only; operations that need the model answer false without
// sending when the job has none.

#include "cjobbase.h"
#include "cprotocoldata.h"

#include <QString>

#include <functional>
#include <vector>

class CScrnWidgetData;

class CScrnWidgetJob : public CJobBase
{
public:
    explicit CScrnWidgetJob(CScrnWidgetData* pScrnData);
    ~CScrnWidgetJob() override;

    // Windows of the current screen.
    // 1522, acknowledged; `requestSerial` receives its serial in the book of
    // open requests (0: not sent), by which its late answer is known.
    COutcome createWnd(qint64 wndID, quint64* requestSerial = nullptr);
    // `requestSerial`, when given, receives the request's serial (0: not sent).
    bool deleteWnd(qint64 wndID, quint64* requestSerial = nullptr); // 1523
    bool deleteWnd(qint64 scrnID, qint64 wndID, quint64* requestSerial = nullptr); // 1523 for a window of any screen
    bool moveWnd(qint64 wndID, quint64* requestSerial = nullptr); // 1524
    bool replaceSignal(qint64 wndID, qint64 signalID); // 1550; false when already shown
    bool setWndLayer();             // 1525, every window in list order
    bool setWndLock(qint64 wndID, bool bLock); // 1526
    bool SetWndWHRatio(qint64 scrnID, qint64 wndID, bool bWHRatioLock); // 1551
    bool SetAudioOutput(qint64 scrnID, qint64 wndID); // 3048
    bool SetVideoSvep(qint64 scrnID, qint64 wndID, bool isVideoSvep, bool contrastLine); // 1555
    bool setScrnSplitLine(qint64 scrnID); // 1530

    // Presets, groups and loops. A recall, an overwrite or a loop start of a
    // preset or loop that the model does not hold for the wall is refused
    // unsent: it could be another wall's.
    COutcome saveScene(qint64 sceneID, const QString& sceneName, bool isSaveOsd, bool isSavePic); // 1506
    COutcome replaceSaveScene(qint64 sceneID);      // 1506
    COutcome openScene(qint64 sceneID);             // 1505
    // 1534; noted in the model by its answer (CScrnWidgetData::noteLoopSave,
    // noteLoopSaveUnanswered). `quietGiveUp`: the caller tells itself what
    // the save left unanswered may leave, so its give-up is not told again.
    COutcome setLoop(qint64 scrnID, const std::vector<sSceneLoop>& vLoop, bool quietGiveUp = false);
    // Settles the model's loop saves that went unanswered and since were
    // answered or given up (CScrnWidgetData::settleLoopSaves): the walls
    // whose loop list read from now on holds every save of theirs.
    static std::vector<qint64> settleLoopSaves(CScrnWidgetData& model);
    // The read watch's serial of the next read made: a list whose read
    // serial (CScrnWidgetData::loopListReadSerial) is not below it was read
    // after now.
    static quint64 nextReadSerial();
    COutcome getScrnLoopList(qint64 scrnID, bool sync); // 1504
    // 1546; `watchSerial` receives the serial its answer will be paired by.
    bool setStartOpenLoop(qint64 scrnID, qint64 loopID, bool open, quint64* watchSerial = nullptr);
    bool getScrnSceneList(qint64 scrnID);       // 1503
    COutcome newSceneGroup(const QString& sceneGroupName); // 1531
    COutcome deleteSceneGroup(qint64 groupID);      // 1510
    COutcome renameSceneGroup(qint64 groupID, const QString& name); // 1512
    COutcome deleteScene(qint64 sceneID);           // 1508
    // 1534: the current wall's loop list without the loops using the preset.
    COutcome DeleteContainThisSceneLoop(qint64 sceneID);
    // 1534: the wall's loop list without the loops using any of the presets;
    // refused unsent while the model holds no loop list of the wall, one
    // that may be another wall's (listInDoubt), or one not read after the
    // wall's last loop save (CScrnWidgetData::loopListReadAfterLastSave).
    COutcome deleteLoopsUsing(qint64 scrnID, const std::vector<qint64>& sceneIDs);
    // The same, but only the loops of `loopIDs` are left out (those the
    // operator confirmed): a loop using one of the presets that is not
    // named stays. Its save given up unanswered is not told again (the
    // caller tells a clean-up left unanswered).
    COutcome deleteLoopsUsing(qint64 scrnID, const std::vector<qint64>& sceneIDs, const std::vector<qint64>& loopIDs);
    // Whether the loop has a step of one of the presets.
    static bool usesAny(const sSceneLoop& loop, const std::vector<qint64>& sceneIDs);
    COutcome renameScene(qint64 sceneID, const QString& name); // 1511
    COutcome addSceneToGroup(qint64 sceneID, qint64 groupID); // 1507
    COutcome removeScenefromGroup(qint64 sceneID, qint64 groupID); // 1545

    // Screens and signals.
    COutcome clearScrn(qint64 scrnID);              // 1515
    COutcome getSingleScrnInfo(qint64 scrnID, bool sync); // 1502
    // The manager refused the wall's description (or sent one that cannot
    // be read) and the read watch reads it again after its back-off.
    // The wall page shows that wall now: failed reads of the walls left
    // are no longer made again.
    static void wallShown(qint64 scrnID);
    static bool isScrnReadRetryPending(qint64 scrnID);
    // The wall's preset (1503) or loop list (1504) may be another wall's: a
    // list in doubt gives no id to a command and is saved back by nobody
    // until a read of the wall made since is answered.
    static bool listInDoubt(int requestCode, qint64 scrnID);
    bool GetSigSrcGroupInfo();                  // 3002, never waits

private:
    // 1534: the wall's loop list without the loops `drop` names (see
    // deleteLoopsUsing for when it is refused unsent).
    COutcome saveLoopsWithout(qint64 scrnID, const std::function<bool(const sSceneLoop&)>& drop, bool quietGiveUp);
    // The model holds preset `sceneID` for the wall; logs the refused `what` when not.
    bool holdsScene(qint64 scrnID, qint64 sceneID, const char* what) const;
    // The change noted in the model as `noteId` went out as `requestSerial`
    // (res 0), or was not sent and is forgotten; true when sent.
    bool noteSent(quint64 noteId, int res, quint64 requestSerial);

    CScrnWidgetData* m_pScrnData; // not owned, may be null
};
