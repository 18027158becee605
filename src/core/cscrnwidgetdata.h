#pragma once
// The model of the screen-wall workspace: the screen groups the operator may
// see, the windows on each with their stacking layers, display scales, guide
// lines, presets, preset groups, loops, and the OSD and background picture in
// use. A cache of what the manager holds: the workspace observers rebuild it
// from replies, the page edits it optimistically between replies.
//
// Threads: the observers write it on the socket thread, pages read and edit
// it on the GUI thread. One lock guards everything and every accessor hands
// out values, never pointers into the tables. A sequence of calls that must
// not be interleaved with the other thread (rebuilding the screen list from a
// reply, numbering and adding a window) holds lockBatch() around the calls;
// the lock is recursive for that reason. Nothing calls out of the model while
// the lock is held (the signal look-ups copy the id first, then ask the
// stores).

#include "cprotocoldata.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// One screen of the screen list.
struct sScrnBasicInfo
{
    qint64 scrnID = 0;
    QString name;
    int rights = e_all_right; // ERights
    int width = 1920;
    int height = 1080;
    int horiSpace = 0;
    int vertSpace = 0;
    bool bgpicEnable = false;
    bool osdEnable = false;
    qint64 curOSDID = 0;
    qint64 loopID = 0; // 0 = no loop running
    // The wall's own description has come at least once; until then only
    // the list's id, name and right are known, and the rest are defaults.
    bool described = false;
};

// One entry of the screen switch bar.
struct sScrnSwitchBtn
{
    qint64 scrnID = 0;
    QString name;
};

// One window on a screen; rectangles in wall pixels.
struct sScrnWnd
{
    sScrnWnd() = default;
    sScrnWnd(qint64 wnd, qint64 signal, const QRect& cur, const QRect& last, int idx, int lay)
        : wndID(wnd), signalID(signal), curPos(cur), lastPos(last), index(idx), layer(lay)
    {
    }

    qint64 wndID = 0;
    qint64 signalID = 0;
    bool bLock = false;
    QRectF curPos{0, 0, 400, 400};
    QRectF lastPos{0, 0, 400, 400}; // before the window was maximised
    int index = 0;                  // the window's number, from 1, unique on its screen
    int layer = 1;                  // 1 = bottom
    bool bMax = false;
    bool bPreview = false;
    bool bKeepRatio = false;
    bool isAudioOutput = false;
    bool isSvep = false;
    bool contrastLine = false;
};

// The guide lines of one screen, in wall pixels, in stored order.
struct sScrnSpliteline
{
    bool onOff = true;
    std::vector<int> vHoriPos; // y of each horizontal line
    std::vector<int> vVertiPos; // x of each vertical line
};

// The guide line selected on a screen.
struct sSelSplitline
{
    bool bHori = false;
    int pos = 0;
};

// Screen list order: plain QString comparison (not the name order of lists).
bool compareScrnName(const sScrnBasicInfo& a, const sScrnBasicInfo& b);

class CScrnWidgetData
{
public:
    CScrnWidgetData() = default;
    CScrnWidgetData(const CScrnWidgetData&) = delete;
    CScrnWidgetData& operator=(const CScrnWidgetData&) = delete;

    // Holds the model's lock for a sequence of calls; see the header comment.
    std::unique_lock<std::recursive_mutex> lockBatch() const
    {
        return std::unique_lock<std::recursive_mutex>(m_mutex);
    }

    // ---- Screens --------------------------------------------------------
    void addScrn(const sScrnBasicInfo& info);
    void SortScrnList();
    void updateSingleScrnBasicInfo(const sScrnBasicInfo& info);
    std::optional<sScrnBasicInfo> getScrnBasicInfo(qint64 scrnID) const;
    void deleteScrn(qint64 scrnID, bool delScale);
    void deleteAllScrn();
    int getScrnRight(qint64 scrnID) const;
    bool scrnIsExist(qint64 scrnID) const;
    // See sScrnBasicInfo::described; false for a wall the model does not hold.
    bool isScrnDescribed(qint64 scrnID) const;
    void setCurScrnID(qint64 scrnID);
    qint64 getCurScrnID() const;
    void setCurWndID(qint64 wndID);
    qint64 getCurWndID() const;
    bool setDefCurScrn();
    void getScrnList(std::vector<sScrnSwitchBtn>& vSwitchBtn) const;
    int getScrnCount() const;
    QSize getScrnSize(qint64 scrnID) const;
    QString getScrnName(qint64 scrnID) const;

    // ---- Windows ----------------------------------------------------------
    QList<sScrnWnd> getScrnWnd(qint64 scrnID) const;
    // A copy of the window, none when the screen or window is unknown.
    std::optional<sScrnWnd> getScrnWnd(qint64 scrnID, qint64 wndID) const;
    void getSingleScrnWnd(qint64 scrnID, qint64 wndID, sScrnWnd& scrnWnd) const;
    void addScrnWnd(qint64 scrnID, const sScrnWnd& wnd);
    void deleteScrnWnd(qint64 scrnID, qint64 wndID);
    void deleteAllScrnWnd(qint64 scrnID);
    int genWndIndex(qint64 scrnID) const;

    qint64 getWndSignal(qint64 scrnID, qint64 wndID) const;
    qint64 getSignalID(qint64 scrnID, qint64 wndID) const;
    int getWndLayer(qint64 scrnID, qint64 wndID) const;
    int getWndIndex(qint64 scrnID, qint64 wndID) const;
    bool isScrnWndLock(qint64 scrnID, qint64 wndID) const;
    bool isScrnWndMax(qint64 scrnID, qint64 wndID) const;
    bool isScrnWndPreview(qint64 scrnID, qint64 wndID) const;
    bool GetWndIsKeepWHRatio(qint64 scrnID, qint64 wndID) const;
    bool IsAudioOutputWnd(qint64 scrnID, qint64 wndID) const;
    bool IsVideoSvep(qint64 scrnID, qint64 wndID) const;
    bool IsContrastLine(qint64 scrnID, qint64 wndID) const;
    QRectF getScrnWndPos(qint64 scrnID, qint64 wndID) const;
    QRectF getScrnWndLastPos(qint64 scrnID, qint64 wndID) const;
    bool setScrnWndLock(qint64 scrnID, qint64 wndID, bool bLock);
    bool setScrnWndMax(qint64 scrnID, qint64 wndID, bool bMax);
    bool SetWndIsKeepWHRatio(qint64 scrnID, qint64 wndID, bool isKeepRatio);
    void setScrnWndPreview(qint64 scrnID, qint64 wndID, bool bPreview);
    void setScrnWndPos(qint64 scrnID, qint64 wndID, const QRectF& rect);
    void setScrnWndLastPos(qint64 scrnID, qint64 wndID, const QRectF& rect);
    void setScrnWndLayer(qint64 scrnID, qint64 wndID, int layer);
    void setScrnAllWndPreview(qint64 scrnID, bool bPreview);
    void setScrnWndSignal(qint64 scrnID, qint64 wndID, qint64 signalID);

    // ---- Window changes the manager is not known to hold yet ---------------
    // A window the operator created, moved (or resized) or closed stays as
    // asked until the manager's own word settles it: a description of the
    // wall laid over with the changes (overlayWndAsks) shows them as asked
    // unless it answers a read that shows what became of them
    // (COpenRequests::readShowsChange, by each change's request serial):
    // one written after the change's own answer came, or after the change's
    // code's patience passed unanswered. That read decides: a window it
    // holds is drawn as the manager's, one it does not hold leaves the
    // canvas. A read written before a change never draws over it. Until its
    // answer, a creation is awaited (isWndAwaited), and its window counts for
    // the next window's index and layer as every window the model holds; a
    // creation refused, or withdrawn before it was written, is taken out at
    // once.
    // Before the creation goes out: the window as asked, which the model holds.
    void noteWndCreateAsked(qint64 scrnID, const sScrnWnd& wnd);
    // The creation went out as `requestSerial` and its wait ran out: its
    // answer is awaited. An answer noted already (wndCreateAnswered, which
    // may come before this) is applied now: the window refused, when it is
    // returned, is taken out of the model.
    std::optional<qint64> bindWndCreate(qint64 scrnID, qint64 wndID, quint64 requestSerial);
    // The creation was answered within its wait (done): no longer awaited.
    void wndCreateDone(qint64 scrnID, qint64 wndID);
    // The window's changes are forgotten (its creation refused or not sent,
    // a preset recalled over the wall: `wndID` 0 forgets the wall's).
    void forgetWndAsks(qint64 scrnID, qint64 wndID = 0);
    // The answer `res` of creation `requestSerial`, in its wait or late (socket
    // thread, during the reply's fan-out). A refusal takes the window out of
    // the model; the wall and window of a creation known are returned.
    struct sWndAnswer
    {
        qint64 scrnID = 0;
        qint64 wndID = 0;
        bool refused = false; // the model holds the window no more
    };
    std::optional<sWndAnswer> wndCreateAnswered(quint64 requestSerial, int res);
    // The change `requestSerial` was given up. `written`: it reached its
    // connection, which ended, so the manager may hold it, or carry it out
    // still: it stays as asked (a creation awaited still) until a read that
    // shows what became of it. Not written (withdrawn while it waited its
    // turn, or dropped at the hand-over): the manager never got it, so it
    // is taken off at once (a created window leaves the model).
    std::optional<sWndAnswer> wndChangeGivenUp(quint64 requestSerial, bool written);
    // A move (or resize) to the position the model holds, or a close, was
    // sent as `requestSerial` (0: not known, settled by no read).
    void noteWndMoved(qint64 scrnID, qint64 wndID, quint64 requestSerial);
    // A move noted with no request (kept by the canvas, not sent) is taken
    // back: the next read draws the window where the manager holds it.
    void forgetUnsentMove(qint64 scrnID, qint64 wndID);
    void noteWndClosed(qint64 scrnID, qint64 wndID, quint64 requestSerial);
    // The wall's other changes, noted before they go out (so that no
    // description applied meanwhile draws the old state back) and bound to
    // their request once sent (bindWndAsk). Each returns the note's id.
    // The stacking: `layers`, the windows and layers the request names.
    // Laid over a description, the windows it names keep that order among
    // themselves, in the layers the description gives them; a window it
    // does not name keeps its own.
    quint64 noteWndLayersAsked(qint64 scrnID, const std::vector<std::pair<qint64, int>>& layers);
    // A window's lock, kept ratio or signal (`value`: 0 or 1, or the signal).
    enum class EWndLook
    {
        Lock,
        KeepRatio,
        Signal,
    };
    quint64 noteWndLookAsked(qint64 scrnID, qint64 wndID, EWndLook look, qint64 value);
    // The wall's guide lines.
    quint64 noteLinesAsked(qint64 scrnID, const sScrnSpliteline& lines);
    // A change of every window of the wall, done (a preset recalled, the
    // wall cleared) as `requestSerial`: the windows the model holds now are
    // laid over a description read before it, and what was asked of the
    // wall before is forgotten.
    void noteWallReplaced(qint64 scrnID, quint64 requestSerial);
    // The change noted as `noteId` went out as `requestSerial` (0: it was
    // not sent, and is forgotten). An earlier change of the same thing (the
    // wall's stacking or lines, the window's same look) is settled by
    // whatever settles this one.
    void bindWndAsk(quint64 noteId, quint64 requestSerial);
    // The request serials of the wall's changes sent (for the reads that
    // show them, COpenRequests::readShowsChange).
    std::vector<quint64> wndAskSerials(qint64 scrnID) const;
    // A change that a read showing what became of it shows the manager
    // does not hold: a creation awaited still whose window it does not
    // hold (gone from the model), a move whose window it holds elsewhere,
    // a close whose window it holds still (both drawn back as the read
    // shows them). The operator is told, and again should the manager
    // carry it out later after all (takeWndNotHeld).
    enum class EWndChange
    {
        Create,
        Move,
        Close,
    };
    struct sWndNotHeld
    {
        qint64 scrnID = 0;
        qint64 wndID = 0;
        quint64 requestSerial = 0;
        EWndChange change = EWndChange::Create;
    };
    // Under the batch lock, once a description of the wall replaced its
    // windows: the changes whose serials are in `shown` are settled by it
    // and forgotten, the others laid over it. Returned: the changes it
    // settled that the manager does not hold, kept for takeWndNotHeld.
    std::vector<sWndNotHeld> overlayWndAsks(qint64 scrnID, const std::set<quint64>& shown);
    // The change `requestSerial` was shown not held, and the manager has
    // carried it out since (its late answer, or its push judged by a read
    // that shows it): taken, so that it is told once.
    std::optional<sWndNotHeld> takeWndNotHeld(quint64 requestSerial);
    // The window's creation awaits its answer.
    bool isWndAwaited(qint64 scrnID, qint64 wndID) const;
    // How many changes of the wall are not settled yet (tests).
    int wndAskCount(qint64 scrnID) const;

    // ---- Layers -----------------------------------------------------------
    int getScrnMaxLayer(qint64 scrnID) const;
    bool isTop(qint64 scrnID, qint64 wndID) const;
    bool isBottom(qint64 scrnID, qint64 wndID) const;
    int wndMoveUp(qint64 scrnID, qint64 wndID);
    int wndMoveDown(qint64 scrnID, qint64 wndID);
    int wndMoveTop(qint64 scrnID, qint64 wndID);
    int wndMoveBottom(qint64 scrnID, qint64 wndID);
    int resetWndLayer(qint64 scrnID);

    // ---- The window's signal, from the signal and camera stores -----------
    // They take the stores' locks: not to be called while holding lockBatch().
    QString getSignalName(qint64 scrnID, qint64 wndID) const;
    bool getSignalIsOnline(qint64 scrnID, qint64 wndID) const;
    int GetSignalRight(qint64 scrnID, qint64 wndID) const;
    void getNameList(qint64 signalID, QStringList& scrnNameList, QStringList& sceneNameList,
                     std::vector<qint64>& vWndID) const;

    // ---- Scales -----------------------------------------------------------
    // A scale that is not finite or not above 0 is never stored: the setters
    // ignore it and the screen keeps what it had.
    static bool isUsableScale(double scale);
    double getCurScrnScale() const;
    void setCurScrnScale(double scale);
    void setScrnScale(qint64 scrnID, double scale);
    void setScrnInitScale(qint64 scrnID, double scale);
    double getScrnInitScale(qint64 scrnID) const;
    // Whether a fit scale is stored (none before the first fit, and none
    // after CheckScrnScaleData dropped it).
    bool hasScrnInitScale(qint64 scrnID) const;
    void CheckScrnScaleData(const sScrnInfo& curScrnInfo);
    void CelarInvalidScrnScaleData();
    QRectF scale(const QRectF& rt) const;
    QRectF reverseScale(const QRectF& rt) const;

    // ---- Guide lines ------------------------------------------------------
    void setScrnSpliteline(qint64 scrnID, const sScrnSpliteline& line);
    void getScrnSpliteline(qint64 scrnID, sScrnSpliteline& line);
    void setScrnSpliteline(qint64 scrnID, QSize rowCol);
    void delScrnSpliteline(qint64 scrnID);
    void getSplitLinePos(qint64 scrnID, std::vector<int>& vVerti, std::vector<int>& vHori) const;
    bool isOpenSpliteline(qint64 scrnID);
    int getSplitlineCount(qint64 scrnID) const;
    bool moveSplitelinePos(qint64 scrnID, int lineIndex, bool bHori, int pos);
    std::vector<QRect> getSplitRect(qint64 scrnID) const;
    void setSelSplitline(qint64 scrnID, bool bHori, int pos);
    bool getCurScrnSelSplitlineInfo(qint64 scrnID, sSelSplitline& line) const;
    void delSelSplitline(qint64 scrnID);
    void clearSplitline();
    bool isSplitlinePosChanged(qint64 scrnID, int curPos) const;
    bool isSelline(bool bHori, int pos) const;

    // ---- Presets ----------------------------------------------------------
    void setScrnScene(qint64 scrnID, const sScrnScene& scene);
    void clearScrnScene();
    void SortScrnScene(qint64 scrnID);
    std::vector<sScrnScene> getScrnScene(qint64 scrnID) const;
    int GetSceneCount(qint64 scrnID) const;
    QStringList getSceneNameList(qint64 scrnID) const;
    sScrnScene getOneScrnScene(qint64 scrnID, qint64 sceneID) const;
    // Whether the wall's preset list holds that preset (never for an id <= 0).
    bool holdsScene(qint64 scrnID, qint64 sceneID) const;
    QString getOneScrnSceneName(qint64 scrnID, qint64 sceneID) const;
    sScrnScene genCurScrnScene(qint64 sceneID, const QString& sceneName);
    bool setSceneData2Scrn(qint64 sceneID, qint64 scrnID);
    // The wall whose preset list the model holds, an empty list included
    // (presets and groups are held for one wall at a time): set when a list
    // is stored, gone when the presets are cleared. A wall without it has its
    // list still to come.
    void setSceneListHeld(qint64 scrnID);
    bool holdsSceneList(qint64 scrnID) const;
    // The manager refused the wall's last read of its preset list, or sent
    // one that cannot be read. Gone when a list for the wall is stored.
    void setSceneListRefused(qint64 scrnID);
    bool sceneListRefused(qint64 scrnID) const;

    // ---- Preset groups ----------------------------------------------------
    void setSceneGroup(qint64 scrnID, const sSceneGroup& group);
    void clearScrnSceneGroup();
    void SortScrnSceneGroup(qint64 scrnID);
    std::vector<sSceneGroup> getScrnSceneGroup(qint64 scrnID) const;
    QStringList getSceneGroupNameList(qint64 scrnID) const;
    QString getOneSceneGroupName(qint64 scrnID, qint64 groupID) const;
    qint64 getSceneGroupID(qint64 scrnID, const QString& sceneGroupName) const;

    // ---- Loops ------------------------------------------------------------
    void clearScrnLoop(qint64 scrnID);
    void addScrnLoop(qint64 scrnID, const sSceneLoop& loop);
    void setScrnLoop(qint64 scrnID, const std::vector<sSceneLoop>& vLoop);
    std::vector<sSceneLoop> getScrnLoop(qint64 scrnID) const;
    // Whether the wall's loop list has come, an empty list included; gone
    // when the wall's loops are cleared.
    // `readSerial`: the read watch's serial of the read the list answered,
    // at the earliest (CReadWatch::sAnswered).
    void setLoopListHeld(qint64 scrnID, quint64 readSerial = 0);
    bool holdsLoopList(qint64 scrnID) const;
    // How many loop lists have been stored for the wall (setLoopListHeld): a
    // number that changed tells that a list came since it was taken.
    quint64 loopListSerial(qint64 scrnID) const;
    // The read serial of the wall's loop list held (0: none come yet).
    quint64 loopListReadSerial(qint64 scrnID) const;

    // This client's loop saves (each replaces all the wall's loops). A list
    // sent back must hold what they saved: it is built only from a list
    // answering a read made after the last save of the wall was answered.
    using SaveClock = std::chrono::steady_clock;
    // A loop save of the wall was answered (done or refused), or is known
    // to be settled: reads noted from `nextReadSerial` on were made after it.
    void noteLoopSave(qint64 scrnID, quint64 nextReadSerial);
    // A loop save of the wall got no answer within its wait: the manager may
    // carry it out later, so no list is known to hold it until it is
    // settled (settleLoopSaves), at the latest at `giveUpAt`. `requestSerial`
    // is the save's at COpenRequests (its late answer names it). `quiet`:
    // the caller told already what a save given up unanswered leaves.
    void noteLoopSaveUnanswered(qint64 scrnID, SaveClock::time_point giveUpAt, quint64 requestSerial = 0,
                                bool quiet = false);
    // Socket thread, during the reply's fan-out: the loop save of that
    // serial at COpenRequests was surely answered (in its wait or after).
    void noteLoopSaveAnswered(quint64 requestSerial);
    // Settles the unanswered loop saves: all of them when `answered` (no
    // loop save is open at the sender any more: each was answered or given
    // up), else those whose give-up time `now` has reached. Each wall
    // settled is noted as by noteLoopSave; they are returned. A save
    // settled that never got an answer (given up after its keep, or with
    // its link) is kept to be told, but a quiet one.
    std::vector<qint64> settleLoopSaves(bool answered, SaveClock::time_point now, quint64 nextReadSerial);
    // The walls of the loop saves given up unanswered since the last call,
    // each once: the operator is told that they were not confirmed.
    std::vector<qint64> takeGivenUpLoopSaves();
    // The clock of the loop saves' give-up (tests move it; an empty one:
    // the steady clock).
    SaveClock::time_point saveClockNow() const;
    void setSaveClock(std::function<SaveClock::time_point()> clock);
    // The earliest give-up time of the unanswered loop saves (none: none).
    std::optional<SaveClock::time_point> nextLoopSaveGiveUp() const;
    bool hasUnansweredLoopSave(qint64 scrnID) const;
    // How many loop saves of the wall were handed to the manager (noted
    // either way): a number that changed tells that one was sent since.
    quint64 loopSaveCount(qint64 scrnID) const;
    // The loop list held answers a read made after the wall's last loop
    // save this client sent was answered (true when it sent none), and no
    // save of the wall waits for its answer: a list built from it and sent
    // back keeps every loop saved.
    bool loopListReadAfterLastSave(qint64 scrnID) const;
    // The wall's last read of its loop list got no usable answer: refused or
    // unreadable (`refused`), or unanswered. A list held for it is the one
    // read before. Gone when a list for the wall is stored or its loops are
    // cleared.
    void setLoopListReadFailed(qint64 scrnID, bool refused = false);
    bool loopListReadFailed(qint64 scrnID) const;
    bool loopListRefused(qint64 scrnID) const;
    sSceneLoop getLoop(qint64 scrnID, qint64 loopID) const;
    void setCurLoop(qint64 scrnID, qint64 loopID);
    qint64 getCurLoop(qint64 scrnID) const;
    bool isCurLoopStart() const;
    QString getCurLoopName() const;
    QStringList GetLoopNameListFromScene(qint64 sceneID) const;
    sScrnLoopScene getScrnLoopScene() const;
    void setScrnLoopScene(const sScrnLoopScene& loopScene);

    // A loop start or stop on its way to the manager. The page shows it as
    // done at once, since its answer is not waited for. COpenRequests pairs
    // its answer with it (by its serial there); a refusal puts the wall's
    // running loop back, and one whose answer is lost leaves it to the
    // wall's description, read again.
    struct sLoopRequest
    {
        quint64 serial = 0;        // the model's own
        quint64 requestSerial = 0; // COpenRequests', once sent
        qint64 scrnID = 0;
        qint64 loopID = 0;
        bool open = false;
        qint64 before = 0; // the wall's running loop before the request
    };
    // Shows the request as done and keeps it until it is settled. Called
    // before the request is handed to the link.
    quint64 beginLoopRequest(qint64 scrnID, qint64 loopID, bool open);
    // The request left: `requestSerial` is what its answer will name.
    void bindLoopRequest(quint64 serial, quint64 requestSerial);
    // The request never left: taken back as a refusal would be.
    void cancelLoopRequest(quint64 serial);
    // The manager's answer `res` to the request of that serial, which is
    // taken back when `res` is not 0; none when no such request is open.
    // The wall's earlier requests left to its description go with it.
    std::optional<sLoopRequest> answerLoopRequest(quint64 requestSerial, int res);
    // The request's answer is lost or cannot be read: it is closed as it
    // is, for the wall's description to settle. A request of the wall shown
    // is kept until that description comes (takeLoopStateChecks).
    std::optional<sLoopRequest> unsettleLoopRequest(quint64 requestSerial);
    // Under the batch lock, once the wall's description is applied: the last
    // request of that wall left to it, when the wall now runs another loop
    // than it asked for (start: that loop; stop: none). The wall's requests
    // left to it are forgotten either way, unless a later request of the
    // wall still awaits its answer: then none is judged yet.
    std::vector<sLoopRequest> takeLoopStateChecks(qint64 scrnID);
    // Whether the wall's oldest loop request still waiting for its answer
    // is a start: after a stop left unanswered, the start of the same
    // switch of loops (told for both).
    bool loopStartInFlight(qint64 scrnID) const;
    // The manager refused a loop request of the wall after its wait had
    // passed. Whether the operator asked a start (true) or a stop (false)
    // is read from the wall's requests left to its description, a stop
    // followed by a start counting as the start of one switch of loops:
    // none when none is left, or when starts and stops are left (which
    // one was refused is in doubt). A named one is answered: the oldest of
    // it is no longer left to the description.
    std::optional<bool> takeLateRefusedLoopAsk(qint64 scrnID);
    // The link was lost: no open request will be answered.
    void forgetLoopRequests();

    // ---- OSD ----------------------------------------------------------------
    bool isScrnOSDEnable(qint64 scrnID) const;
    void setScrnOSDEnable(qint64 scrnID, bool enable);
    qint64 getCurScrnOSDID(qint64 scrnID) const;
    void setCurScrnOSDID(qint64 scrnID, qint64 osdID);
    void setCurScrnOSDUsedInfo(const sScrnCurOSDInfo& info);
    void setScrnOSD(const sOSDParam& osdInfo);
    std::optional<sOSDParam> getCurScrnOSDInfo(qint64 scrnID) const;
    void clearScrnOSDInfo(qint64 scrnID);
    void setCurScrnOSDBack(const std::string& osdBackPic);
    std::string getCurScrnOSDBack() const;

    // ---- Background pictures ------------------------------------------------
    void setScrnBgpicEnable(qint64 scrnID, bool enable);
    bool isScrnBgpicEnable(qint64 scrnID) const;
    void setScrnCurScrnBgpic(const sPicInfo& picInfo);
    std::optional<sPicInfo> getCurScrnBgpicInfo(qint64 scrnID) const;
    // The background's EBkPicShowType, without copying its picture.
    std::optional<int> getCurScrnBgpicShowType(qint64 scrnID) const;
    bool isCurScrnBgpic(const std::string& fileName, const std::string& md5) const;

    // ---- Another client's changes -------------------------------------------
    // A push of another client's change of a wall's windows makes what the
    // model holds of that wall old until a description answering a read
    // written after the push is applied: the read the push brings, whatever
    // road sends it. A press that builds on the wall's windows waits for it.
    // Socket thread, during the push's fan-out: the change of wall `scrnID`
    // (0: of every wall) was pushed when the link had written up to
    // `writtenUpTo` (COpenRequests::writtenUpTo).
    void notePushed(qint64 scrnID, quint64 writtenUpTo);
    // Socket thread, as a description of the wall is applied: the read it
    // answers was written at `written` (COpenRequests::answeredWrite; 0: not
    // known, which settles nothing).
    void noteDescribed(qint64 scrnID, quint64 written);
    // A push of the wall came, and no description read after it is applied yet.
    bool awaitsPushedRead(qint64 scrnID) const;
    // A move of the window in the wall's stacking order, as the operator
    // asks it; the window's new layer (0: no such window).
    enum class ELayerMove { Up, Down, Top, Bottom };
    int moveWndLayer(qint64 scrnID, qint64 wndID, ELayerMove move);

private:
    using Lock = std::lock_guard<std::recursive_mutex>;

    sScrnWnd* findWnd(qint64 scrnID, qint64 wndID);
    const sScrnWnd* findWnd(qint64 scrnID, qint64 wndID) const;
    sScrnBasicInfo* findScrn(qint64 scrnID);
    const sScrnBasicInfo* findScrn(qint64 scrnID) const;
    // Reads one field of a window, `missing` when there is none.
    template <typename T, typename Get>
    T wndField(qint64 scrnID, qint64 wndID, T missing, Get get) const;
    sScrnSpliteline& splitlineOrDefault(qint64 scrnID);
    // Under the lock: undoes what the request showed and drops it.
    void takeBackLoopRequest(std::deque<sLoopRequest>::iterator request);
    // Under the lock: the open request of that serial of COpenRequests, or end.
    std::deque<sLoopRequest>::iterator findLoopRequest(quint64 requestSerial);

    // A standard mutex, so that the thread checker sees the model's locking
    // (doc/threading.md).
    mutable std::recursive_mutex m_mutex;
    qint64 m_curScrnID = 0;
    qint64 m_curWndID = 0;
    QHash<qint64, sScrnSpliteline> m_scrnSpliteInfo;
    QHash<qint64, sSelSplitline> m_scrnSelSpliteInfo;
    QHash<qint64, double> m_scrnScale;
    QHash<qint64, double> m_scrn100Scale;
    QHash<qint64, QList<sScrnWnd>> m_scrnWnd;
    QHash<qint64, std::vector<sScrnScene>> m_scrnScene;
    QHash<qint64, std::vector<sSceneGroup>> m_sceneGroup;
    std::vector<sScrnBasicInfo> m_vScrnInfo;
    QHash<qint64, std::vector<sSceneLoop>> m_scrnLoop;
    qint64 m_sceneListScrnID = 0; // see setSceneListHeld
    QSet<qint64> m_sceneListRefused;
    QSet<qint64> m_loopListHeld;
    QHash<qint64, quint64> m_loopListSerial;
    QHash<qint64, quint64> m_loopListReadSerial; // see setLoopListHeld
    QHash<qint64, quint64> m_loopSaveReadSerial; // see noteLoopSave
    QHash<qint64, quint64> m_loopSaveCount;
    struct sUnansweredLoopSave
    {
        qint64 scrnID = 0;
        SaveClock::time_point giveUpAt;
        quint64 requestSerial = 0;
        bool answered = false; // its late answer came
        bool quiet = false;    // see noteLoopSaveUnanswered
    };
    std::vector<sUnansweredLoopSave> m_unansweredLoopSaves; // oldest first
    // Loop saves answered (noteLoopSaveAnswered), the latest few: an answer
    // may come before its save is noted unanswered.
    std::deque<quint64> m_answeredLoopSaves;
    std::vector<qint64> m_givenUpLoopSaves; // see takeGivenUpLoopSaves
    std::function<SaveClock::time_point()> m_saveClock;
    QHash<qint64, bool> m_loopListReadFailed; // wall -> refused
    QHash<qint64, sOSDParam> m_scrnOSD;
    std::string m_curUseOSDBackPic; // one for the whole model, not per screen
    QHash<qint64, sPicInfo> m_scrnBgpic;
    sScrnLoopScene m_scrnLoopScene;
    std::deque<sLoopRequest> m_loopRequests; // oldest first
    enum class EWndAsk
    {
        Create,
        Move,
        Close,
        Layer,
        Look,
        Lines,
        Wall,
    };
    struct sWndAsk
    {
        EWndAsk kind = EWndAsk::Create;
        qint64 scrnID = 0;
        sScrnWnd wnd;              // create: the window asked; move: its position asked (curPos)
        std::vector<qint64> stacked; // layer: the windows named, bottom to top
        EWndLook look = EWndLook::Lock; // look: which, its value in `wnd`
        sScrnSpliteline lines;          // lines: as asked
        QList<sScrnWnd> wall;           // wall: every window, as done
        quint64 noteId = 0;             // see bindWndAsk (0: none)
        quint64 requestSerial = 0; // its request's (a creation's once bound; 0: settled by no read)
        bool answered = false;     // a creation's own answer came (done), or it was given up written
    };
    std::vector<sWndAsk> m_wndAsks; // oldest first
    quint64 m_nextWndAskNote = 1;
    // Under the lock: notes `ask` (serial 0 until bound); returns its id.
    quint64 noteWndAskLocked(sWndAsk ask);
    // Under the lock: the window's moves kept, or only those not sent (serial 0).
    void eraseMovesLocked(qint64 scrnID, qint64 wndID, bool unsentOnly);
    // Creations answered before they were bound (serial, result), the latest few.
    std::deque<std::pair<quint64, int>> m_answeredWndCreates;
    // Changes shown not held (overlayWndAsks), the latest few.
    std::deque<sWndNotHeld> m_wndNotHeld;
    // Under the lock: the creation of that request serial, or end.
    std::vector<sWndAsk>::iterator findWndCreate(quint64 requestSerial);
    // Under the lock: settles or takes back the creation found.
    std::optional<sWndAnswer> answerWndCreate(std::vector<sWndAsk>::iterator ask, int res);
    // Under the lock: the windows of the wall named in `stacked` take the
    // layers they hold between them in that order (bottom to top).
    void restackWnds(qint64 scrnID, const std::vector<qint64>& stacked);
    // Under the lock: takes the window of a creation the manager does not hold out of the model.
    void takeOffWnd(qint64 scrnID, qint64 wndID);
    std::vector<sLoopRequest> m_loopStateChecks; // left to the wall's next description
    QHash<qint64, quint64> m_pushedUpTo;    // see notePushed, per wall
    std::optional<quint64> m_allPushedUpTo; // the same for a push naming no wall
    QHash<qint64, quint64> m_describedAt;   // the latest write a description applied answered
    quint64 m_nextLoopRequest = 1;
};
