#include "cscrnwidgetobserver.h"

#include "core/cscrnrightsdata.h"
#include "crequesttable.h"
#include "core/cscrnwidgetdata.h"
#include "net/parse/replyrecord.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"

#include <QHash>
#include <QJsonObject>
#include <QRectF>

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

namespace {

sScrnWnd windowOf(const sScrnWndInfo& info)
{
    sScrnWnd wnd;
    wnd.wndID = info.wndID;
    wnd.signalID = info.signalID;
    wnd.bLock = info.bLocked;
    wnd.index = info.index;
    wnd.layer = info.wndLayer;
    wnd.bKeepRatio = info.keepRatio;
    wnd.isAudioOutput = info.isAudioOutput;
    wnd.isSvep = info.isSvep;
    wnd.contrastLine = info.contrastLine;
    const QRectF rect(info.position.x, info.position.y, info.position.w, info.position.h);
    wnd.curPos = rect;
    wnd.lastPos = rect;
    return wnd;
}

sScrnBasicInfo basicsOf(const sScrnInfo& screen)
{
    sScrnBasicInfo info;
    info.scrnID = screen.scrnID;
    info.name = QString::fromStdString(screen.name);
    info.rights = screen.rights;
    info.width = screen.width;
    info.height = screen.height;
    info.horiSpace = screen.horiSpace;
    info.vertSpace = screen.vertSpace;
    info.bgpicEnable = screen.bgPicEnable;
    info.osdEnable = screen.osdEnable;
    info.curOSDID = screen.curOSDID;
    info.loopID = screen.loopID;
    info.described = true;
    return info;
}

// What a wall's own replies bring (windows, guide lines, presets), kept for
// a wall that the list names again.
struct KeptWall
{
    qint64 scrnID = 0;
    sScrnBasicInfo basics; // all but the name and right, which the list brings
    QList<sScrnWnd> windows;
    sScrnSpliteline lines;
    std::vector<sScrnScene> scenes;
    std::vector<sSceneGroup> groups;
    bool scenesHeld = false; // its preset list came, maybe empty
};

qint64 askedId(const QJsonObject& asked, const char* key)
{
    return asked.value(QLatin1String(key)).toVariant().toLongLong();
}

bool sameWindows(std::vector<sScrnWndInfo> a, std::vector<sScrnWndInfo> b)
{
    // A preset recalled may number its windows anew: a window is its
    // signal and its rectangle.
    const auto key = [](const sScrnWndInfo& wnd) {
        return std::make_tuple(wnd.signalID, wnd.position.x, wnd.position.y, wnd.position.w, wnd.position.h);
    };
    const auto before = [&key](const sScrnWndInfo& l, const sScrnWndInfo& r) { return key(l) < key(r); };
    std::sort(a.begin(), a.end(), before);
    std::sort(b.begin(), b.end(), before);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&key](const sScrnWndInfo& l, const sScrnWndInfo& r) { return key(l) == key(r); });
}

// Whether the description shows what a command of this client asked
// (its body `asked`); none when it cannot tell (a preset the model does
// not hold).
std::optional<bool> showsAsked(const CScrnWidgetData& model, const sScrnInfo& screen, int requestCode,
                               const QJsonObject& asked)
{
    const qint64 wndID = askedId(asked, "wndID");
    const auto window = std::find_if(screen.vScrnWndInfo.cbegin(), screen.vScrnWndInfo.cend(),
                                     [wndID](const sScrnWndInfo& wnd) { return wnd.wndID == wndID; });
    const bool held = window != screen.vScrnWndInfo.cend();
    switch (requestCode) {
    case host_apply_scrn_scene: {
        const qint64 sceneID = askedId(asked, "sceneID");
        if (!model.holdsScene(screen.scrnID, sceneID))
            return std::nullopt;
        return sameWindows(model.getOneScrnScene(screen.scrnID, sceneID).vWndInfo, screen.vScrnWndInfo);
    }
    case host_start_close_loop:
        return screen.loopID == (asked.value(QLatin1String("open")).toBool() ? askedId(asked, "loopID") : 0);
    case host_create_scrnwnd:
        return held;
    case host_delete_scrnwnd:
        return !held;
    case host_set_wndpos:
        return held && window->position.x == asked.value(QLatin1String("x")).toInt()
               && window->position.y == asked.value(QLatin1String("y")).toInt()
               && window->position.w == asked.value(QLatin1String("w")).toInt()
               && window->position.h == asked.value(QLatin1String("h")).toInt();
    default:
        return std::nullopt;
    }
}

// Whether a push of that change tells of a change of a wall's windows
// (their list, places, layers or look), which a read of the wall shows.
bool pushChangesWindows(int syncType)
{
    if (!CRequestTable::followsPush(syncType))
        return false;
    switch (CRequestTable::reread(syncType)) {
    case CRequestTable::e_reread_walls:
    case CRequestTable::e_reread_wall:
        return true;
    default:
        return syncType == host_apply_scrn_scene; // a preset recalled lays out the wall anew
    }
}

// Called under the model's batch lock.
std::vector<KeptWall> keepListedWalls(CScrnWidgetData& model, const std::vector<sScrnInfo>& listed)
{
    std::vector<KeptWall> kept;
    for (const sScrnInfo& screen : listed) {
        const std::optional<sScrnBasicInfo> basics = model.getScrnBasicInfo(screen.scrnID);
        if (!basics)
            continue;
        KeptWall wall;
        wall.scrnID = screen.scrnID;
        wall.basics = *basics;
        wall.windows = model.getScrnWnd(screen.scrnID);
        model.getScrnSpliteline(screen.scrnID, wall.lines);
        wall.scenes = model.getScrnScene(screen.scrnID);
        wall.groups = model.getScrnSceneGroup(screen.scrnID);
        wall.scenesHeld = model.holdsSceneList(screen.scrnID);
        kept.push_back(std::move(wall));
    }
    return kept;
}

void restoreWalls(CScrnWidgetData& model, const std::vector<KeptWall>& kept)
{
    for (const KeptWall& wall : kept) {
        for (const sScrnWnd& wnd : wall.windows)
            model.addScrnWnd(wall.scrnID, wnd);
        model.setScrnSpliteline(wall.scrnID, wall.lines);
        for (const sScrnScene& scene : wall.scenes)
            model.setScrnScene(wall.scrnID, scene);
        for (const sSceneGroup& group : wall.groups)
            model.setSceneGroup(wall.scrnID, group);
        if (wall.scenesHeld)
            model.setSceneListHeld(wall.scrnID);
    }
}

} // namespace

CScrnWidgetObserver::CScrnWidgetObserver(CScrnWidgetData* pData, QObject* parent)
    : QObject(parent)
    , m_pScrnData(pData)
{
    // Queued: the model's request is bound to its serial after the send
    // returns, on the GUI thread, before this runs.
    COpenRequests* requests = &COpenRequests::getInstance();
    connect(requests, &COpenRequests::commandAnswered, this, &CScrnWidgetObserver::commandAnswered,
            Qt::QueuedConnection);
    connect(requests, &COpenRequests::commandUnsettled, this, &CScrnWidgetObserver::commandUnsettled,
            Qt::QueuedConnection);
    connect(requests, &COpenRequests::givenUp, this, &CScrnWidgetObserver::requestGivenUp, Qt::QueuedConnection);
    connect(requests, &COpenRequests::lateAnswered, this, &CScrnWidgetObserver::lateAnswered, Qt::QueuedConnection);
}

CScrnWidgetObserver::~CScrnWidgetObserver() = default;

std::optional<qint64> CScrnWidgetObserver::listWall(int cmd, const void* pData, int res)
{
    // None for a list unasked, a copy, the answer to a read given up, or one
    // whose read is in doubt: whose presets or loops these are is not sure
    // (the watch logs it, once per outage).
    const std::optional<std::pair<qint64, quint64>> read = listRead(cmd, pData, res);
    if (!read)
        return std::nullopt;
    return read->first;
}

std::optional<std::pair<qint64, quint64>> CScrnWidgetObserver::listRead(int cmd, const void* pData, int res)
{
    const std::optional<CReadWatch::sAnswered> read = CReadWatch::getInstance()->answeredRead(cmd, pData, res);
    if (!read || read->scrnID <= 0)
        return std::nullopt;
    return std::make_pair(read->scrnID, read->serial);
}

void CScrnWidgetObserver::commandAnswered(int requestCode, qint64 scrnID, quint64 serial, int res)
{
    Q_UNUSED(scrnID);
    if (requestCode != host_start_close_loop || !m_pScrnData)
        return;
    // Another page's model may hold it.
    const std::optional<CScrnWidgetData::sLoopRequest> request = m_pScrnData->answerLoopRequest(serial, res);
    if (request)
        emit loopRequestAnswered(request->scrnID, request->loopID, request->open, res);
}

void CScrnWidgetObserver::commandUnsettled(int requestCode, qint64 scrnID, quint64 serial)
{
    Q_UNUSED(scrnID);
    if (requestCode != host_start_close_loop || !m_pScrnData)
        return;
    const std::optional<CScrnWidgetData::sLoopRequest> request = m_pScrnData->unsettleLoopRequest(serial);
    if (request)
        emit loopRequestUnsettled(request->scrnID, request->loopID, request->open);
}

void CScrnWidgetObserver::requestGivenUp(int requestCode, qint64 scrnID, quint64 serial)
{
    Q_UNUSED(scrnID);
    switch (requestCode) {
    case host_create_scrnwnd:
    case host_delete_scrnwnd:
    case host_set_wndpos:
    case host_set_wndlayer:
    case host_set_wndlock:
    case host_set_wnd_keep_whRatio:
    case host_replace_wnd_signal:
    case host_set_scrnspliteline:
        break;
    default:
        return;
    }
    if (!m_pScrnData)
        return;
    // Written, its connection ended: whether the manager holds it, a read
    // written once the manager had its time tells. Never written (withdrawn
    // while it waited its turn, or dropped at the hand-over): the manager
    // never got it, and it is taken off at once.
    const bool written = COpenRequests::getInstance().changeWritten(serial).has_value();
    const std::optional<CScrnWidgetData::sWndAnswer> settled = m_pScrnData->wndChangeGivenUp(serial, written);
    if (settled && requestCode == host_create_scrnwnd)
        emit wndCreateSettled(settled->scrnID, settled->wndID, settled->refused);
}

void CScrnWidgetObserver::lateAnswered(int requestCode, qint64 scrnID, quint64 serial, int res, bool unreadable)
{
    Q_UNUSED(scrnID);
    if (requestCode != host_create_scrnwnd || !m_pScrnData)
        return;
    // A refusal reaches no observer: only the book tells it. One that
    // cannot be read says nothing of the window: reads written from now on
    // tell (a written change given up says the same).
    const std::optional<CScrnWidgetData::sWndAnswer> settled =
        unreadable ? m_pScrnData->wndChangeGivenUp(serial, true) : m_pScrnData->wndCreateAnswered(serial, res);
    if (settled)
        emit wndCreateSettled(settled->scrnID, settled->wndID, settled->refused);
    // A creation a read had shown not held (its patience passed), carried
    // out after all: the read its late answer brings draws it.
    if (!unreadable && res == 0) {
        if (const auto undone = m_pScrnData->takeWndNotHeld(serial))
            emit wndChangeCarriedOutLate(undone->scrnID, undone->wndID, int(undone->change));
    }
}

void CScrnWidgetObserver::responseData(int cmd, void* pData, int res)
{
    if (!m_pScrnData)
        return;
    CScrnWidgetData& model = *m_pScrnData;
    if (cmd == server_send2host_create_scrnwnd) {
        // A refusal may come without a record. Only its own answer for sure;
        // one within its wait is kept for the page, which binds it then.
        const std::optional<CScrnWidgetData::sWndAnswer> settled =
            model.wndCreateAnswered(COpenRequests::getInstance().surelyAnswered(cmd, pData, res), res);
        if (settled)
            emit wndCreateSettled(settled->scrnID, settled->wndID, settled->refused);
        return;
    }
    if (!pData)
        return;

    if (const auto* push = recordOf<server_send2host_syncCommand>(cmd, pData)) {
        // Another client changed a wall's windows: what the model holds of
        // the wall is old until a read written from now on is applied.
        if (pushChangesWindows(push->syncType))
            model.notePushed(push->scrnID, COpenRequests::getInstance().writtenUpTo());
        return;
    }
    if (recordOf<host_disconnect_state>(cmd, pData)) {
        model.forgetLoopRequests(); // their answers went with the link
        // So did the answers of unanswered loop saves: whatever the manager
        // made of them, the lists read on the next connection come after.
        model.settleLoopSaves(true, model.saveClockNow(), CReadWatch::getInstance()->nextSerial());
        return;
    }
    if (cmd == server_send2host_set_scrnloop) {
        // A loop save answered, in its wait or late: one left unanswered
        // is no longer told as given up. Only its own answer for sure.
        model.noteLoopSaveAnswered(COpenRequests::getInstance().surelyAnswered(cmd, pData, res));
        return;
    }
    if (const sScrnInfoList* list = recordOf<server_send2host_scrn_basic_list>(cmd, pData)) {
        const std::vector<sScrnInfo> reversed(list->vScrnInfo.rbegin(), list->vScrnInfo.rend());
        CScrnRightsData::getInstance()->refill(reversed);
        {
            auto lock = model.lockBatch();
            // The list names the walls; what each shows comes with the wall's
            // own replies, which may come late or not at all: a wall listed
            // again keeps it until they replace it, never shows empty.
            const std::vector<KeptWall> kept = keepListedWalls(model, reversed);
            QHash<qint64, const KeptWall*> keptById;
            keptById.reserve(int(kept.size()));
            for (const KeptWall& wall : kept)
                keptById.insert(wall.scrnID, &wall);
            model.deleteAllScrn();
            for (const sScrnInfo& screen : reversed) {
                // Only id, name and right: the rest comes with the screen's own
                // reply (until then, from its last one).
                const KeptWall* known = keptById.value(screen.scrnID, nullptr);
                sScrnBasicInfo info = known ? known->basics : sScrnBasicInfo();
                info.scrnID = screen.scrnID;
                info.name = QString::fromStdString(screen.name);
                info.rights = screen.rights;
                model.addScrn(info);
            }
            restoreWalls(model, kept);
            model.SortScrnList();
        }
        emit allScrnListDataBack();
    } else if (const sScrnInfo* screen = recordOf<server_send2host_onescrn>(cmd, pData)) {
        if (res != 0)
            return; // the reply could not be read: the group keeps what it shows
        std::vector<CScrnWidgetData::sLoopRequest> notDone;
        // A loop start or stop of the wall that had not reached the manager
        // when it took this read (it waited its turn behind the one before)
        // is not in this description: the wall is judged by a later one.
        COpenRequests& requests = COpenRequests::getInstance();
        const bool loopRequestOpen = requests.unseenByReply(cmd, pData, res, host_start_close_loop, screen->scrnID);
        // The same for the wall's switches: what the operator asked stays
        // until a description taken after it comes.
        const bool osdSwitchOpen = requests.unseenByReply(cmd, pData, res, host_set_scrnosdenable, screen->scrnID);
        const bool backSwitchOpen =
            requests.unseenByReply(cmd, pData, res, host_set_scrnbackpic_enable, screen->scrnID);
        // A push taken for a command given up with its connection named
        // only its code and wall: the first read after it shows whether the
        // change may be the operator's, shown by any of his commands that
        // could have made the wall (every given-up one of its code, and his
        // later ones on the wall), or was another client's. Judged before
        // the window changes below: a given-up change the read shows
        // carried out is settled by it. A preset the page does not hold
        // cannot judge: the push stays the operator's.
        std::vector<CScrnWidgetData::sWndNotHeld> carriedOutLate;
        for (const COpenRequests::sOwnPush& push : requests.takeOwnPushesToJudge(cmd, pData, res, screen->scrnID)) {
            bool shown = false;
            std::vector<quint64> shownGivenUp;
            for (const COpenRequests::sOwnCommand& command : push.commands) {
                const std::optional<bool> shows = showsAsked(model, *screen, command.requestCode, command.asked);
                if (shows == std::optional<bool>(false))
                    continue;
                shown = true;
                if (command.givenUpSerial == 0)
                    continue;
                shownGivenUp.push_back(command.givenUpSerial);
                // A window change the operator was told the manager did not
                // hold, carried out after all: told as the operator's own.
                if (shows == std::optional<bool>(true)) {
                    if (const auto undone = model.takeWndNotHeld(command.givenUpSerial))
                        carriedOutLate.push_back(*undone);
                }
            }
            if (shown)
                requests.ownPushShown(push, shownGivenUp);
            else
                requests.disownPush(push);
        }
        // The window changes the read shows what became of: only those it
        // settles (a change asked meanwhile is laid over it).
        std::set<quint64> shown;
        for (const quint64 serial : model.wndAskSerials(screen->scrnID)) {
            if (requests.readShowsChange(cmd, pData, res, serial))
                shown.insert(serial);
        }
        std::vector<CScrnWidgetData::sWndNotHeld> notHeld;
        const quint64 readWritten = requests.answeredWrite(cmd, pData, res);
        {
            auto lock = model.lockBatch();
            model.CheckScrnScaleData(*screen); // compares with the basics still held
            sScrnBasicInfo basics = basicsOf(*screen);
            if (const std::optional<sScrnBasicInfo> shown = model.getScrnBasicInfo(screen->scrnID)) {
                if (loopRequestOpen)
                    basics.loopID = shown->loopID;
                if (osdSwitchOpen)
                    basics.osdEnable = shown->osdEnable;
                if (backSwitchOpen)
                    basics.bgpicEnable = shown->bgpicEnable;
            }
            model.updateSingleScrnBasicInfo(basics);
            sScrnSpliteline lines;
            for (const sCusSplitLine& line : screen->vLineInfo)
                (line.direction == e_direct_vert ? lines.vVertiPos : lines.vHoriPos).push_back(line.pos);
            model.delScrnSpliteline(screen->scrnID);
            model.setScrnSpliteline(screen->scrnID, lines);
            model.deleteAllScrnWnd(screen->scrnID);
            for (const sScrnWndInfo& info : screen->vScrnWndInfo)
                model.addScrnWnd(screen->scrnID, windowOf(info));
            notHeld = model.overlayWndAsks(screen->scrnID, shown);
            model.noteDescribed(screen->scrnID, readWritten);
            if (!loopRequestOpen)
                notDone = model.takeLoopStateChecks(screen->scrnID);
        }
        emit singleScrnDataBack(screen->scrnID);
        for (const CScrnWidgetData::sWndNotHeld& undone : notHeld) {
            if (undone.change == CScrnWidgetData::EWndChange::Create)
                emit wndCreateNotHeld(screen->scrnID, undone.wndID);
            else
                emit wndChangeNotHeld(screen->scrnID, undone.wndID, int(undone.change));
        }
        for (const CScrnWidgetData::sWndNotHeld& late : carriedOutLate)
            emit wndChangeCarriedOutLate(late.scrnID, late.wndID, int(late.change));
        for (const CScrnWidgetData::sLoopRequest& request : notDone)
            emit loopRequestNotDone(request.scrnID, request.loopID, request.open);
    } else if (const sScrnSceneList* scenes = recordOf<server_send2host_scrn_scenelist>(cmd, pData)) {
        const std::optional<qint64> wall = listWall(cmd, pData, res);
        if (!wall)
            return;
        {
            auto lock = model.lockBatch();
            // Presets are held for one wall at a time: a list for a wall the
            // operator has left would put out the shown wall's; that wall's
            // list is read when it is shown again.
            if (*wall != model.getCurScrnID())
                return;
            model.clearScrnScene();
            for (auto it = scenes->vScrnScene.rbegin(); it != scenes->vScrnScene.rend(); ++it)
                model.setScrnScene(*wall, *it);
            model.SortScrnScene(*wall);
            model.clearScrnSceneGroup();
            for (auto it = scenes->vSceneGroup.rbegin(); it != scenes->vSceneGroup.rend(); ++it)
                model.setSceneGroup(*wall, *it);
            model.SortScrnSceneGroup(*wall);
            model.setSceneListHeld(*wall);
        }
        emit scrnSceneListDataBack();
    } else if (const sSceneLoopList* loops = recordOf<server_send2host_scrn_looplist>(cmd, pData)) {
        const std::optional<std::pair<qint64, quint64>> read = listRead(cmd, pData, res);
        if (!read)
            return;
        const qint64 wall = read->first;
        {
            // Loops are held per wall.
            auto lock = model.lockBatch();
            model.clearScrnLoop(wall);
            for (const sSceneLoop& loop : loops->vSceneLoop)
                model.addScrnLoop(wall, loop);
            model.setLoopListHeld(wall, read->second);
        }
        emit scrnloopListDataBack();
    } else if (const sScrnLoopScene* opened = recordOf<server_send2host_update_loop_scene>(cmd, pData)) {
        {
            auto lock = model.lockBatch();
            if (opened->scrnID != model.getCurScrnID())
                return;
            model.setScrnLoopScene(*opened);
        }
        emit loopSceneOpened(opened->sceneID);
    }
}
