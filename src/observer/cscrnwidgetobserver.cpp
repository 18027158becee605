#include "cscrnwidgetobserver.h"

#include "core/cscrnrightsdata.h"
#include "core/cscrnwidgetdata.h"
#include "net/parse/replyrecord.h"

#include <QHash>
#include <QRectF>
#include <QSize>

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
    return info;
}

} // namespace

CScrnWidgetObserver::CScrnWidgetObserver(CScrnWidgetData* pData, QObject* parent)
    : QObject(parent)
    , m_pScrnData(pData)
{
}

CScrnWidgetObserver::~CScrnWidgetObserver() = default;

void CScrnWidgetObserver::responseData(int cmd, void* pData, int res)
{
    if (!m_pScrnData || !pData)
        return;
    CScrnWidgetData& model = *m_pScrnData;

    if (cmd == host_disconnect_state) {
        model.clearListRequests();
    } else if (const sScrnInfoList* list = recordOf<server_send2host_scrn_basic_list>(cmd, pData)) {
        const std::vector<sScrnInfo> reversed(list->vScrnInfo.rbegin(), list->vScrnInfo.rend());
        CScrnRightsData::getInstance()->refill(reversed);
        {
            auto lock = model.lockBatch();
            // The list carries no sizes: a wall already described keeps its
            // size until its own reply comes, so the canvas does not jump to
            // the default meanwhile.
            QHash<qint64, QSize> knownSizes;
            for (const sScrnInfo& screen : reversed) {
                if (model.scrnIsExist(screen.scrnID))
                    knownSizes.insert(screen.scrnID, model.getScrnSize(screen.scrnID));
            }
            model.deleteAllScrn();
            for (const sScrnInfo& screen : reversed) {
                // Only id, name and right: the rest comes with the screen's own reply.
                sScrnBasicInfo info;
                info.scrnID = screen.scrnID;
                info.name = QString::fromStdString(screen.name);
                info.rights = screen.rights;
                const QSize size = knownSizes.value(screen.scrnID, QSize(info.width, info.height));
                info.width = size.width();
                info.height = size.height();
                model.addScrn(info);
            }
            model.SortScrnList();
        }
        emit allScrnListDataBack();
    } else if (const sScrnInfo* screen = recordOf<server_send2host_onescrn>(cmd, pData)) {
        if (res != 0)
            return; // the reply could not be read: the group keeps what it shows
        {
            auto lock = model.lockBatch();
            model.CheckScrnScaleData(*screen); // compares with the basics still held
            model.updateSingleScrnBasicInfo(basicsOf(*screen));
            sScrnSpliteline lines;
            for (const sCusSplitLine& line : screen->vLineInfo)
                (line.direction == e_direct_vert ? lines.vVertiPos : lines.vHoriPos).push_back(line.pos);
            model.delScrnSpliteline(screen->scrnID);
            model.setScrnSpliteline(screen->scrnID, lines);
            model.deleteAllScrnWnd(screen->scrnID);
            for (const sScrnWndInfo& info : screen->vScrnWndInfo)
                model.addScrnWnd(screen->scrnID, windowOf(info));
        }
        emit singleScrnDataBack(screen->scrnID);
    } else if (const sScrnSceneList* scenes = recordOf<server_send2host_scrn_scenelist>(cmd, pData)) {
        {
            auto lock = model.lockBatch();
            const qint64 current = model.getCurScrnID();
            if (model.takeListRequest(CScrnWidgetData::e_list_scene).value_or(current) != current)
                return; // for a screen the operator has left
            model.clearScrnScene();
            for (auto it = scenes->vScrnScene.rbegin(); it != scenes->vScrnScene.rend(); ++it)
                model.setScrnScene(current, *it);
            model.SortScrnScene(current);
            model.clearScrnSceneGroup();
            for (auto it = scenes->vSceneGroup.rbegin(); it != scenes->vSceneGroup.rend(); ++it)
                model.setSceneGroup(current, *it);
            model.SortScrnSceneGroup(current);
        }
        emit scrnSceneListDataBack();
    } else if (const sSceneLoopList* loops = recordOf<server_send2host_scrn_looplist>(cmd, pData)) {
        {
            auto lock = model.lockBatch();
            const qint64 current = model.getCurScrnID();
            if (model.takeListRequest(CScrnWidgetData::e_list_loop).value_or(current) != current)
                return;
            model.clearScrnLoop(current);
            for (const sSceneLoop& loop : loops->vSceneLoop)
                model.addScrnLoop(current, loop);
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
