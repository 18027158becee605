/*
 * Keeps the client's picture of the walls: their windows and layers, scales, guide lines, presets,
 * loops, OSD and background pictures. The methods take the model's one lock themselves and call
 * each other while holding it, so the mutex has to be recursive. What the operator changes is
 * shown at once and noted as a request or an ask; an answer, matched by its request serial,
 * confirms it or takes it back, and an unanswered one waits for the next description. Once a
 * description has refilled a wall, overlayWndAsks lays the open asks over it again.
 */
#include "cscrnwidgetdata.h"

#include "core/cipcsignalsource.h"
#include "core/csignalsource.h"
#include "core/cnameorder.h"
#include "utils.h"

#include <QSet>

#include <algorithm>
#include <cmath>

// Plain QString order, by character code and case-sensitive, so "Zoo" comes before "apple". The
// presets and their groups are sorted with CompareByname instead.
bool compareScrnName(const sScrnBasicInfo& a, const sScrnBasicInfo& b)
{
    return a.name < b.name;
}

// ---------------------------------------------------------------------------
// Look-ups (callers hold the lock)

sScrnWnd* CScrnWidgetData::findWnd(qint64 scrnID, qint64 wndID)
{
    // Gives the first window with the id, or null when the wall has no list or the list lacks the
    // id. The pointer leads into the list: adding or removing a window makes it stale, and it must
    // not be used after the caller lets go of the lock.
    auto list = m_scrnWnd.find(scrnID);
    if (list == m_scrnWnd.end())
        return nullptr;
    for (sScrnWnd& wnd : *list) {
        if (wnd.wndID == wndID)
            return &wnd;
    }
    return nullptr;
}

const sScrnWnd* CScrnWidgetData::findWnd(qint64 scrnID, qint64 wndID) const
{
    // Borrows the search above, which changes no window; the const result type keeps callers from
    // writing through it.
    return const_cast<CScrnWidgetData*>(this)->findWnd(scrnID, wndID);
}

sScrnBasicInfo* CScrnWidgetData::findScrn(qint64 scrnID)
{
    // A linear search over the screen list. The pointer is stale after any addScrn, deleteScrn or
    // sort, because the entries lie in a vector.
    for (sScrnBasicInfo& info : m_vScrnInfo) {
        if (info.scrnID == scrnID)
            return &info;
    }
    return nullptr;
}

const sScrnBasicInfo* CScrnWidgetData::findScrn(qint64 scrnID) const
{
    return const_cast<CScrnWidgetData*>(this)->findScrn(scrnID);
}

// The one locked read behind the window getters below: finds the window and applies `get` to it,
// or gives back `missing`. The value is turned into a T while the lock is held, so a copy leaves
// the model and not a reference into it.
template <typename T, typename Get>
T CScrnWidgetData::wndField(qint64 scrnID, qint64 wndID, T missing, Get get) const
{
    Lock lock(m_mutex);
    const sScrnWnd* wnd = findWnd(scrnID, wndID);
    return wnd ? T(get(*wnd)) : missing;
}

// Inserts a default entry for a wall that has none, so even a look through getScrnSpliteline or
// isOpenSpliteline leaves one behind. The setter that takes rows and columns works just on walls
// that have such an entry. The caller holds the lock for as long as it uses the reference.
sScrnSpliteline& CScrnWidgetData::splitlineOrDefault(qint64 scrnID)
{
    auto it = m_scrnSpliteInfo.find(scrnID);
    if (it == m_scrnSpliteInfo.end())
        it = m_scrnSpliteInfo.insert(scrnID, sScrnSpliteline());
    return *it;
}

// ---------------------------------------------------------------------------
// Screens

void CScrnWidgetData::addScrn(const sScrnBasicInfo& info)
{
    Lock lock(m_mutex);
    m_vScrnInfo.push_back(info);
}

// Screens of equal name keep the order in which they were added. That order also decides which
// screen setDefCurScrn picks.
void CScrnWidgetData::SortScrnList()
{
    Lock lock(m_mutex);
    std::stable_sort(m_vScrnInfo.begin(), m_vScrnInfo.end(), compareScrnName);
}

void CScrnWidgetData::updateSingleScrnBasicInfo(const sScrnBasicInfo& info)
{
    Lock lock(m_mutex);
    // Runs through the whole list, so every entry with this id is replaced. An id that is not
    // listed changes nothing; addScrn is the way to bring in a new screen.
    for (sScrnBasicInfo& entry : m_vScrnInfo) {
        if (entry.scrnID == info.scrnID)
            entry = info;
    }
}

// Takes the screen out with its windows, guide lines and selected line. The loops, OSD settings,
// background picture and 100 % scale stay under the id. With `delScale` false the operator's zoom
// stays too, so a list filled again finds it; CelarInvalidScrnScaleData later drops the scales of
// screens that did not come back.
void CScrnWidgetData::deleteScrn(qint64 scrnID, bool delScale)
{
    Lock lock(m_mutex);
    auto it = std::find_if(m_vScrnInfo.begin(), m_vScrnInfo.end(),
                           [scrnID](const sScrnBasicInfo& info) { return info.scrnID == scrnID; });
    if (it != m_vScrnInfo.end())
        m_vScrnInfo.erase(it);
    m_scrnSpliteInfo.remove(scrnID);
    m_scrnSelSpliteInfo.remove(scrnID);
    if (delScale)
        m_scrnScale.remove(scrnID);
    m_scrnWnd.remove(scrnID);
    // Presets and groups are emptied for all walls, not just this one. The held mark has to go
    // with them, or holdsSceneList would still vouch for a list that is no longer there.
    m_scrnScene.clear();
    m_sceneGroup.clear();
    m_sceneListScrnID = 0;
}

void CScrnWidgetData::deleteAllScrn()
{
    Lock lock(m_mutex);
    // Each call removes the first entry that has the front one's id, which is the front entry
    // itself, so the list shrinks by one per round and the loop ends. The zooms are kept.
    while (!m_vScrnInfo.empty())
        deleteScrn(m_vScrnInfo.front().scrnID, false);
}

std::optional<sScrnBasicInfo> CScrnWidgetData::getScrnBasicInfo(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(scrnID);
    if (!info)
        return std::nullopt;
    return *info;
}

// A wall that is not listed gives e_none, the same answer as a listed wall with that right;
// scrnIsExist tells the two apart.
int CScrnWidgetData::getScrnRight(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(scrnID);
    return info ? info->rights : e_none;
}

bool CScrnWidgetData::scrnIsExist(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return findScrn(scrnID) != nullptr;
}

// False for a wall that is not listed as well as for a listed one whose `described` flag is not
// set.
bool CScrnWidgetData::isScrnDescribed(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(scrnID);
    return info != nullptr && info->described;
}

void CScrnWidgetData::setCurScrnID(qint64 scrnID)
{
    Lock lock(m_mutex);
    m_curScrnID = scrnID;
}

qint64 CScrnWidgetData::getCurScrnID() const
{
    Lock lock(m_mutex);
    return m_curScrnID;
}

void CScrnWidgetData::setCurWndID(qint64 wndID)
{
    Lock lock(m_mutex);
    m_curWndID = wndID;
}

qint64 CScrnWidgetData::getCurWndID() const
{
    Lock lock(m_mutex);
    return m_curWndID;
}

// Makes sure the current wall is one the user may see. The present choice stays if it is listed
// and not hidden, otherwise the first visible wall in list order is taken. With wall 1 hidden,
// wall 2 visible and 1 current, the current wall becomes 2. False means just that the list is
// empty.
bool CScrnWidgetData::setDefCurScrn()
{
    Lock lock(m_mutex);
    if (m_vScrnInfo.empty())
        return false;
    const sScrnBasicInfo* cur = findScrn(m_curScrnID);
    if (cur && cur->rights != e_hide)
        return true;
    for (const sScrnBasicInfo& info : m_vScrnInfo) {
        if (info.rights != e_hide) {
            m_curScrnID = info.scrnID;
            return true;
        }
    }
    // All walls are hidden: 0 stands for no current wall. The result is still true, so a caller
    // that needs a visible wall has to look at getCurScrnID as well.
    m_curScrnID = 0;
    return true;
}

// Appends to `vSwitchBtn` without clearing it, so the caller hands in an empty vector. Hidden
// walls are left out, as in getScrnCount, and the two then agree on the number.
void CScrnWidgetData::getScrnList(std::vector<sScrnSwitchBtn>& vSwitchBtn) const
{
    Lock lock(m_mutex);
    for (const sScrnBasicInfo& info : m_vScrnInfo) {
        if (info.rights != e_hide)
            vSwitchBtn.push_back({info.scrnID, info.name});
    }
}

int CScrnWidgetData::getScrnCount() const
{
    Lock lock(m_mutex);
    return int(std::count_if(m_vScrnInfo.begin(), m_vScrnInfo.end(),
                             [](const sScrnBasicInfo& info) { return info.rights != e_hide; }));
}

// A wall that is not listed counts as 1920 x 1080, so the guide-line arithmetic below still has a
// size to work with.
QSize CScrnWidgetData::getScrnSize(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(scrnID);
    return info ? QSize(info->width, info->height) : QSize(1920, 1080);
}

QString CScrnWidgetData::getScrnName(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(scrnID);
    return info ? info->name : QString();
}

// ---------------------------------------------------------------------------
// Windows

QList<sScrnWnd> CScrnWidgetData::getScrnWnd(qint64 scrnID) const
{
    Lock lock(m_mutex);
    // A copy, which is empty when the wall has no windows; changing it does not touch the model.
    return m_scrnWnd.value(scrnID);
}

std::optional<sScrnWnd> CScrnWidgetData::getScrnWnd(qint64 scrnID, qint64 wndID) const
{
    Lock lock(m_mutex);
    const sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return std::nullopt;
    return *wnd;
}

// Leaves `scrnWnd` as it was when there is no such window and does not report that. The caller
// presets it, or uses the getter that returns an optional.
void CScrnWidgetData::getSingleScrnWnd(qint64 scrnID, qint64 wndID, sScrnWnd& scrnWnd) const
{
    Lock lock(m_mutex);
    if (const sScrnWnd* wnd = findWnd(scrnID, wndID))
        scrnWnd = *wnd;
}

void CScrnWidgetData::addScrnWnd(qint64 scrnID, const sScrnWnd& wnd)
{
    Lock lock(m_mutex);
    // The first window of a wall creates its list. An id already in the list is not looked for: a
    // second entry with it would stay hidden behind the first for findWnd.
    m_scrnWnd[scrnID].append(wnd);
}

// Removes the first window with the id and closes the gap it leaves in the layers. With layers 1,
// 2 and 3, removing the window on 2 brings the one on 3 down to 2. An unknown wall or window
// changes nothing.
void CScrnWidgetData::deleteScrnWnd(qint64 scrnID, qint64 wndID)
{
    Lock lock(m_mutex);
    auto list = m_scrnWnd.find(scrnID);
    if (list == m_scrnWnd.end())
        return;
    for (int i = 0; i < list->size(); ++i) {
        if (list->at(i).wndID != wndID)
            continue;
        // Read before the removal, because the entry at `i` is another window afterwards, or none.
        const int removedLayer = list->at(i).layer;
        list->removeAt(i);
        for (sScrnWnd& other : *list) {
            if (other.layer > removedLayer)
                --other.layer;
        }
        return;
    }
}

void CScrnWidgetData::deleteAllScrnWnd(qint64 scrnID)
{
    Lock lock(m_mutex);
    m_scrnWnd.remove(scrnID);
}

// The smallest index from 1 up that no window of the wall uses: 1, 2 and 4 in use give 3, and a
// wall without windows gives 1. Nothing is reserved, so the new window has to be added before the
// next index is asked for, or both get the same one.
int CScrnWidgetData::genWndIndex(qint64 scrnID) const
{
    Lock lock(m_mutex);
    QSet<int> used;
    for (const sScrnWnd& wnd : m_scrnWnd.value(scrnID))
        used.insert(wnd.index);
    int index = 1;
    while (used.contains(index))
        ++index;
    return index;
}

// 0 stands both for a window that is not there and for one whose signal id is 0.
qint64 CScrnWidgetData::getWndSignal(qint64 scrnID, qint64 wndID) const
{
    return wndField<qint64>(scrnID, wndID, 0, [](const sScrnWnd& w) { return w.signalID; });
}

qint64 CScrnWidgetData::getSignalID(qint64 scrnID, qint64 wndID) const
{
    return getWndSignal(scrnID, wndID);
}

int CScrnWidgetData::getWndLayer(qint64 scrnID, qint64 wndID) const
{
    return wndField<int>(scrnID, wndID, 0, [](const sScrnWnd& w) { return w.layer; });
}

int CScrnWidgetData::getWndIndex(qint64 scrnID, qint64 wndID) const
{
    return wndField<int>(scrnID, wndID, 0, [](const sScrnWnd& w) { return w.index; });
}

bool CScrnWidgetData::isScrnWndLock(qint64 scrnID, qint64 wndID) const
{
    return wndField<bool>(scrnID, wndID, false, [](const sScrnWnd& w) { return w.bLock; });
}

bool CScrnWidgetData::isScrnWndMax(qint64 scrnID, qint64 wndID) const
{
    return wndField<bool>(scrnID, wndID, false, [](const sScrnWnd& w) { return w.bMax; });
}

bool CScrnWidgetData::isScrnWndPreview(qint64 scrnID, qint64 wndID) const
{
    return wndField<bool>(scrnID, wndID, false, [](const sScrnWnd& w) { return w.bPreview; });
}

bool CScrnWidgetData::GetWndIsKeepWHRatio(qint64 scrnID, qint64 wndID) const
{
    return wndField<bool>(scrnID, wndID, false, [](const sScrnWnd& w) { return w.bKeepRatio; });
}

bool CScrnWidgetData::IsAudioOutputWnd(qint64 scrnID, qint64 wndID) const
{
    return wndField<bool>(scrnID, wndID, false, [](const sScrnWnd& w) { return w.isAudioOutput; });
}

bool CScrnWidgetData::IsVideoSvep(qint64 scrnID, qint64 wndID) const
{
    return wndField<bool>(scrnID, wndID, false, [](const sScrnWnd& w) { return w.isSvep; });
}

bool CScrnWidgetData::IsContrastLine(qint64 scrnID, qint64 wndID) const
{
    return wndField<bool>(scrnID, wndID, false, [](const sScrnWnd& w) { return w.contrastLine; });
}

// A window that is not there gives a rectangle of no size at the origin, so callers that must know
// the difference check with getScrnWnd.
QRectF CScrnWidgetData::getScrnWndPos(qint64 scrnID, qint64 wndID) const
{
    return wndField<QRectF>(scrnID, wndID, QRectF(0, 0, 0, 0), [](const sScrnWnd& w) { return w.curPos; });
}

QRectF CScrnWidgetData::getScrnWndLastPos(qint64 scrnID, qint64 wndID) const
{
    return wndField<QRectF>(scrnID, wndID, QRectF(0, 0, 0, 0), [](const sScrnWnd& w) { return w.lastPos; });
}

bool CScrnWidgetData::setScrnWndLock(qint64 scrnID, qint64 wndID, bool bLock)
{
    Lock lock(m_mutex);
    sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return false;
    wnd->bLock = bLock;
    // The result is the new state and not a sign of success: unlocking a window and asking for a
    // missing one both give false. setScrnWndMax and SetWndIsKeepWHRatio answer in the same way.
    return bLock;
}

bool CScrnWidgetData::setScrnWndMax(qint64 scrnID, qint64 wndID, bool bMax)
{
    Lock lock(m_mutex);
    sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return false;
    wnd->bMax = bMax;
    return bMax;
}

bool CScrnWidgetData::SetWndIsKeepWHRatio(qint64 scrnID, qint64 wndID, bool isKeepRatio)
{
    Lock lock(m_mutex);
    sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return false;
    wnd->bKeepRatio = isKeepRatio;
    return wnd->bKeepRatio;
}

void CScrnWidgetData::setScrnWndPreview(qint64 scrnID, qint64 wndID, bool bPreview)
{
    Lock lock(m_mutex);
    if (sScrnWnd* wnd = findWnd(scrnID, wndID))
        wnd->bPreview = bPreview;
}

void CScrnWidgetData::setScrnWndPos(qint64 scrnID, qint64 wndID, const QRectF& rect)
{
    Lock lock(m_mutex);
    if (sScrnWnd* wnd = findWnd(scrnID, wndID))
        wnd->curPos = rect;
}

void CScrnWidgetData::setScrnWndLastPos(qint64 scrnID, qint64 wndID, const QRectF& rect)
{
    Lock lock(m_mutex);
    if (sScrnWnd* wnd = findWnd(scrnID, wndID))
        wnd->lastPos = rect;
}

// Writes the layer of this one window and leaves its neighbours alone, so the caller has to keep
// the layers distinct. The move methods further down shift the others along.
void CScrnWidgetData::setScrnWndLayer(qint64 scrnID, qint64 wndID, int layer)
{
    Lock lock(m_mutex);
    if (sScrnWnd* wnd = findWnd(scrnID, wndID))
        wnd->layer = layer;
}

void CScrnWidgetData::setScrnAllWndPreview(qint64 scrnID, bool bPreview)
{
    Lock lock(m_mutex);
    auto list = m_scrnWnd.find(scrnID);
    if (list == m_scrnWnd.end())
        return;
    for (sScrnWnd& wnd : *list)
        wnd.bPreview = bPreview;
}

void CScrnWidgetData::setScrnWndSignal(qint64 scrnID, qint64 wndID, qint64 signalID)
{
    Lock lock(m_mutex);
    auto list = m_scrnWnd.find(scrnID);
    if (list == m_scrnWnd.end())
        return;
    // Unlike the setters that go through findWnd, this does not stop at the first match: every
    // entry with the id gets the signal.
    for (sScrnWnd& wnd : *list) {
        if (wnd.wndID == wndID)
            wnd.signalID = signalID;
    }
}

// ---------------------------------------------------------------------------
// Layers

int CScrnWidgetData::getScrnMaxLayer(qint64 scrnID) const
{
    Lock lock(m_mutex);
    // Starting from 0 gives an empty wall the answer 0, so the result plus one is a free layer
    // there too: 1 for the first window.
    int maxLayer = 0;
    for (const sScrnWnd& wnd : m_scrnWnd.value(scrnID))
        maxLayer = std::max(maxLayer, wnd.layer);
    return maxLayer;
}

// True when no window of the wall lies higher. A window sharing the highest layer counts as top,
// and so does a missing one, so check that the window exists where the difference matters.
bool CScrnWidgetData::isTop(qint64 scrnID, qint64 wndID) const
{
    Lock lock(m_mutex);
    const sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return true;
    for (const sScrnWnd& other : m_scrnWnd.value(scrnID)) {
        if (other.layer > wnd->layer)
            return false;
    }
    return true;
}

// The counterpart of isTop: a shared lowest layer and a missing window both give true.
bool CScrnWidgetData::isBottom(qint64 scrnID, qint64 wndID) const
{
    Lock lock(m_mutex);
    const sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return true;
    for (const sScrnWnd& other : m_scrnWnd.value(scrnID)) {
        if (other.layer < wnd->layer)
            return false;
    }
    return true;
}

// Changes places with the window exactly one layer up and returns the new layer, or 0 for a
// missing window. From layers 1, 2 and 3, moving the one on 2 puts it on 3 and the other on 2. If
// no window is on the next layer, as with 1 and 3, the window on 1 just rises to 2.
int CScrnWidgetData::wndMoveUp(qint64 scrnID, qint64 wndID)
{
    Lock lock(m_mutex);
    sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return 0;
    if (isTop(scrnID, wndID))
        return wnd->layer;
    for (sScrnWnd& other : m_scrnWnd[scrnID]) {
        if (other.layer == wnd->layer + 1) {
            // The neighbour takes this window's layer before that is raised below; the other way
            // round the old value would be lost.
            other.layer = wnd->layer;
            break;
        }
    }
    return ++wnd->layer;
}

// The mirror of wndMoveUp: the window one layer down comes up, and this one takes its place. The
// isBottom test stops the lowest window from sinking any further, so repeated calls do not run the
// layer down below it.
int CScrnWidgetData::wndMoveDown(qint64 scrnID, qint64 wndID)
{
    Lock lock(m_mutex);
    sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return 0;
    if (isBottom(scrnID, wndID))
        return wnd->layer;
    for (sScrnWnd& other : m_scrnWnd[scrnID]) {
        if (other.layer == wnd->layer - 1) {
            other.layer = wnd->layer;
            break;
        }
    }
    return --wnd->layer;
}

// Puts the window on the highest layer in use and lets each window that was above it sink by one.
// With layers 1 to 4, moving the one on 2 turns 3 into 2 and 4 into 3, and the window itself gets
// 4. A window already on top keeps its layer.
int CScrnWidgetData::wndMoveTop(qint64 scrnID, qint64 wndID)
{
    Lock lock(m_mutex);
    sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return 0;
    if (isTop(scrnID, wndID))
        return wnd->layer;
    int highest = wnd->layer;
    for (sScrnWnd& other : m_scrnWnd[scrnID]) {
        if (other.layer > wnd->layer) {
            // Taken before the decrement, so `highest` is the layer the topmost window held when
            // the move began. The moved window's own layer must stay unchanged during the loop,
            // since the test compares with it.
            highest = std::max(highest, other.layer);
            --other.layer;
        }
    }
    wnd->layer = highest;
    return highest;
}

// The mirror of wndMoveTop: windows below rise by one and this one gets the lowest layer they
// held. With layers 1 to 4, moving the one on 3 turns 2 into 3 and 1 into 2, and the window gets
// 1.
int CScrnWidgetData::wndMoveBottom(qint64 scrnID, qint64 wndID)
{
    Lock lock(m_mutex);
    sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return 0;
    if (isBottom(scrnID, wndID))
        return wnd->layer;
    int lowest = wnd->layer;
    for (sScrnWnd& other : m_scrnWnd[scrnID]) {
        if (other.layer < wnd->layer) {
            lowest = std::min(lowest, other.layer);
            ++other.layer;
        }
    }
    wnd->layer = lowest;
    return lowest;
}

// Renumbers the wall's windows from 1 without gaps and returns the next free layer. Layers 2, 5, 5
// and 9 become 1, 2, 3 and 4, and the result is 5. The list itself ends up in layer order, so
// positions in it from before the call no longer hold; windows on equal layers keep their order.
int CScrnWidgetData::resetWndLayer(qint64 scrnID)
{
    Lock lock(m_mutex);
    auto list = m_scrnWnd.find(scrnID);
    if (list == m_scrnWnd.end())
        return 1;
    std::stable_sort(list->begin(), list->end(),
                     [](const sScrnWnd& a, const sScrnWnd& b) { return a.layer < b.layer; });
    int layer = 1;
    for (sScrnWnd& wnd : *list)
        wnd.layer = layer++;
    return layer;
}

// Finds where a signal is in use, on all walls and in the presets held. The three outputs are
// cleared first. A wall with two windows of the signal adds two window ids but its name once; a
// preset likewise adds its name once, however many of its windows show the signal.
void CScrnWidgetData::getNameList(qint64 signalID, QStringList& scrnNameList, QStringList& sceneNameList,
                                  std::vector<qint64>& vWndID) const
{
    Lock lock(m_mutex);
    scrnNameList.clear();
    sceneNameList.clear();
    vWndID.clear();
    for (auto it = m_scrnWnd.cbegin(); it != m_scrnWnd.cend(); ++it) {
        bool shown = false;
        for (const sScrnWnd& wnd : it.value()) {
            if (wnd.signalID == signalID) {
                vWndID.push_back(wnd.wndID);
                shown = true;
            }
        }
        // getScrnName takes the lock again. A wall that has windows but is not in the screen list
        // adds an empty name here.
        if (shown)
            scrnNameList.append(getScrnName(it.key()));
    }
    for (const std::vector<sScrnScene>& scenes : m_scrnScene) {
        for (const sScrnScene& scene : scenes) {
            const bool shows = std::any_of(scene.vWndInfo.begin(), scene.vWndInfo.end(),
                                           [signalID](const sScrnWndInfo& w) { return w.signalID == signalID; });
            if (shows)
                sceneNameList.append(QString::fromStdString(scene.name));
        }
    }
}

// ---------------------------------------------------------------------------
// Scales

bool CScrnWidgetData::isUsableScale(double scale)
{
    // Rejects zero, negative and infinite scales and NaN, because reverseScale divides by the
    // stored value.
    return std::isfinite(scale) && scale > 0.0;
}

double CScrnWidgetData::getCurScrnScale() const
{
    Lock lock(m_mutex);
    // A wall without a stored zoom is shown at 1.0.
    return m_scrnScale.value(m_curScrnID, 1.0);
}

void CScrnWidgetData::setCurScrnScale(double scale)
{
    if (!isUsableScale(scale))
        return;
    Lock lock(m_mutex);
    m_scrnScale.insert(m_curScrnID, scale);
}

// Ids below 1 name no wall, 0 being the current id when there is none to show. An unusable scale
// is dropped without a word and the earlier one stays.
void CScrnWidgetData::setScrnScale(qint64 scrnID, double scale)
{
    if (scrnID < 1 || !isUsableScale(scale))
        return;
    Lock lock(m_mutex);
    m_scrnScale.insert(scrnID, scale);
}

// Stores the scale that counts as 100 % for the wall. The first one also becomes the shown scale;
// later ones leave the operator's zoom alone. After CheckScrnScaleData has dropped the stored
// value, the next call counts as the first again and resets the zoom to fit the new size.
void CScrnWidgetData::setScrnInitScale(qint64 scrnID, double scale)
{
    if (!isUsableScale(scale))
        return;
    Lock lock(m_mutex);
    // Has to be asked before the insert, which would make it false each time.
    const bool first = !m_scrn100Scale.contains(scrnID);
    m_scrn100Scale.insert(scrnID, scale);
    if (first)
        setScrnScale(scrnID, scale);
}

double CScrnWidgetData::getScrnInitScale(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_scrn100Scale.value(scrnID, 1.0);
}

bool CScrnWidgetData::hasScrnInitScale(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_scrn100Scale.contains(scrnID);
}

// Compares the size still held with the one just reported, so it must run before
// updateSingleScrnBasicInfo overwrites the old size. If 1920 x 1080 has become 3840 x 1080, the
// 100 % scale is dropped. A wall that is not listed is left alone.
void CScrnWidgetData::CheckScrnScaleData(const sScrnInfo& curScrnInfo)
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(curScrnInfo.scrnID);
    if (info && (info->width != curScrnInfo.width || info->height != curScrnInfo.height))
        m_scrn100Scale.remove(curScrnInfo.scrnID);
}

// Drops the scales of walls that are no longer listed, so it belongs after the screen list has
// been filled again: run on an emptied list it would take all of them.
void CScrnWidgetData::CelarInvalidScrnScaleData()
{
    Lock lock(m_mutex);
    // keys() returns a list of its own, so removing entries inside the loop does not disturb it.
    for (const qint64 scrnID : m_scrnScale.keys()) {
        if (!findScrn(scrnID))
            m_scrnScale.remove(scrnID);
    }
    for (const qint64 scrnID : m_scrn100Scale.keys()) {
        if (!findScrn(scrnID))
            m_scrn100Scale.remove(scrnID);
    }
}

// From wall pixels to shown pixels at the current wall's scale: at 0.5 a window at 100, 200 of 400
// x 300 is drawn at 50, 100 with 200 x 150.
QRectF CScrnWidgetData::scale(const QRectF& rt) const
{
    const double s = getCurScrnScale();
    return QRectF(rt.x() * s, rt.y() * s, rt.width() * s, rt.height() * s);
}

// Undoes scale() as long as neither the current wall nor its zoom has changed in between. The
// setters let no zero in, so the division is defined.
QRectF CScrnWidgetData::reverseScale(const QRectF& rt) const
{
    const double s = getCurScrnScale();
    return QRectF(rt.x() / s, rt.y() / s, rt.width() / s, rt.height() / s);
}

// ---------------------------------------------------------------------------
// Guide lines

void CScrnWidgetData::setScrnSpliteline(qint64 scrnID, const sScrnSpliteline& line)
{
    Lock lock(m_mutex);
    // Replaces lines and switch together, unlike the overload that takes rows and columns.
    m_scrnSpliteInfo.insert(scrnID, line);
}

void CScrnWidgetData::getScrnSpliteline(qint64 scrnID, sScrnSpliteline& line)
{
    Lock lock(m_mutex);
    line = splitlineOrDefault(scrnID);
}

// Spreads guide lines evenly over the wall; `rowCol` carries the columns in its width and the rows
// in its height. The on/off switch is left as it is, and a wall without an entry is left without
// one.
void CScrnWidgetData::setScrnSpliteline(qint64 scrnID, QSize rowCol)
{
    Lock lock(m_mutex);
    auto it = m_scrnSpliteInfo.find(scrnID);
    if (it == m_scrnSpliteInfo.end())
        return;
    const QSize wall = getScrnSize(scrnID);
    auto evenLines = [](int length, int parts) {
        std::vector<int> positions;
        // Keeps the division below from meeting a zero. One part needs no line either, which the
        // loop takes care of by not running.
        if (parts < 1)
            return positions;
        // Whole pixels: 1920 in 4 parts gives a step of 480 and lines at 480, 960 and 1440. What
        // the division leaves over falls to the last part: 1000 in 3 parts has lines at 333 and
        // 666, and the last strip is 334 wide.
        const int step = length / parts;
        for (int k = 1; k < parts; ++k)
            positions.push_back(k * step);
        return positions;
    };
    it->vVertiPos = evenLines(wall.width(), rowCol.width());
    it->vHoriPos = evenLines(wall.height(), rowCol.height());
}

void CScrnWidgetData::delScrnSpliteline(qint64 scrnID)
{
    Lock lock(m_mutex);
    m_scrnSpliteInfo.remove(scrnID);
}

// Appends to both vectors and does not clear them, so the caller starts with empty ones. They stay
// unchanged for a wall without an entry, and the on/off switch plays no part.
void CScrnWidgetData::getSplitLinePos(qint64 scrnID, std::vector<int>& vVerti, std::vector<int>& vHori) const
{
    Lock lock(m_mutex);
    auto it = m_scrnSpliteInfo.constFind(scrnID);
    if (it == m_scrnSpliteInfo.constEnd())
        return;
    vVerti.insert(vVerti.end(), it->vVertiPos.begin(), it->vVertiPos.end());
    vHori.insert(vHori.end(), it->vHoriPos.begin(), it->vHoriPos.end());
}

// Not const, because asking may create the wall's default entry.
bool CScrnWidgetData::isOpenSpliteline(qint64 scrnID)
{
    Lock lock(m_mutex);
    return splitlineOrDefault(scrnID).onOff;
}

int CScrnWidgetData::getSplitlineCount(qint64 scrnID) const
{
    Lock lock(m_mutex);
    auto it = m_scrnSpliteInfo.constFind(scrnID);
    if (it == m_scrnSpliteInfo.constEnd())
        return 0;
    return int(it->vHoriPos.size() + it->vVertiPos.size());
}

// `lineIndex` counts within the lines of one direction. True means that the wall has an entry,
// even if the index is out of range and nothing moved. The lines are not sorted again, while
// getSplitRect reads them in stored order, so a line has to be kept between its neighbours.
bool CScrnWidgetData::moveSplitelinePos(qint64 scrnID, int lineIndex, bool bHori, int pos)
{
    Lock lock(m_mutex);
    auto it = m_scrnSpliteInfo.find(scrnID);
    if (it == m_scrnSpliteInfo.end())
        return false;
    std::vector<int>& lines = bHori ? it->vHoriPos : it->vVertiPos;
    if (lineIndex >= 0 && size_t(lineIndex) < lines.size())
        lines[size_t(lineIndex)] = pos;
    return true;
}

// Cuts the wall into the cells between its guide lines, column by column from the left and top to
// bottom within each. On 1920 x 1080 with a vertical line at 960 and a horizontal one at 540, the
// first two cells are 0, 0 and 0, 540, each 960 x 540, then the two at x 960. Lines switched off
// give no cells; lines on but none set give one cell of the whole wall.
std::vector<QRect> CScrnWidgetData::getSplitRect(qint64 scrnID) const
{
    Lock lock(m_mutex);
    std::vector<QRect> cells;
    auto it = m_scrnSpliteInfo.constFind(scrnID);
    if (it == m_scrnSpliteInfo.constEnd() || !it->onOff)
        return cells;
    const QSize wall = getScrnSize(scrnID);
    std::vector<int> xs = it->vVertiPos;
    // The wall's far edge closes the last strip, so n lines make n + 1 strips.
    xs.push_back(wall.width());
    std::vector<int> ys = it->vHoriPos;
    ys.push_back(wall.height());
    int x0 = 0;
    for (const int x : xs) {
        int y0 = 0;
        for (const int y : ys) {
            cells.emplace_back(x0, y0, x - x0, y - y0);
            y0 = y;
        }
        x0 = x;
    }
    return cells;
}

// One selected line per wall, known by its direction and position and not by its index. A new
// selection replaces the last, and it does not follow when moveSplitelinePos moves the line.
void CScrnWidgetData::setSelSplitline(qint64 scrnID, bool bHori, int pos)
{
    Lock lock(m_mutex);
    m_scrnSelSpliteInfo.insert(scrnID, sSelSplitline{bHori, pos});
}

bool CScrnWidgetData::getCurScrnSelSplitlineInfo(qint64 scrnID, sSelSplitline& line) const
{
    Lock lock(m_mutex);
    auto it = m_scrnSelSpliteInfo.constFind(scrnID);
    if (it == m_scrnSelSpliteInfo.constEnd())
        return false;
    line = *it;
    return true;
}

void CScrnWidgetData::delSelSplitline(qint64 scrnID)
{
    Lock lock(m_mutex);
    m_scrnSelSpliteInfo.remove(scrnID);
}

// Clears the selection on all walls; the guide lines themselves stay.
void CScrnWidgetData::clearSplitline()
{
    Lock lock(m_mutex);
    m_scrnSelSpliteInfo.clear();
}

// Without a selected line nothing counts as changed, so the answer is false.
bool CScrnWidgetData::isSplitlinePosChanged(qint64 scrnID, int curPos) const
{
    Lock lock(m_mutex);
    auto it = m_scrnSelSpliteInfo.constFind(scrnID);
    return it != m_scrnSelSpliteInfo.constEnd() && it->pos != curPos;
}

bool CScrnWidgetData::isSelline(bool bHori, int pos) const
{
    Lock lock(m_mutex);
    // Looks at the current wall, whereas the other selection methods are told which wall to use.
    auto it = m_scrnSelSpliteInfo.constFind(m_curScrnID);
    return it != m_scrnSelSpliteInfo.constEnd() && it->bHori == bHori && it->pos == pos;
}

// ---------------------------------------------------------------------------
// Presets

void CScrnWidgetData::setScrnScene(qint64 scrnID, const sScrnScene& scene)
{
    Lock lock(m_mutex);
    // Adds to the wall's presets and replaces none, so a list read again is preceded by
    // clearScrnScene; otherwise each preset would be there twice.
    m_scrnScene[scrnID].push_back(scene);
}

// Empties the presets of all walls along with the held mark. The groups and the marks of refused
// lists stay.
void CScrnWidgetData::clearScrnScene()
{
    Lock lock(m_mutex);
    m_scrnScene.clear();
    m_sceneListScrnID = 0;
}

// Marks the wall's preset list as read, which tells an empty list from one not read yet. There is
// one mark for all walls, so marking a second wall ends the first one's. A list that has arrived
// also cancels an earlier refusal.
void CScrnWidgetData::setSceneListHeld(qint64 scrnID)
{
    Lock lock(m_mutex);
    m_sceneListScrnID = scrnID;
    m_sceneListRefused.remove(scrnID);
}

bool CScrnWidgetData::holdsSceneList(qint64 scrnID) const
{
    Lock lock(m_mutex);
    // 0 is the value for no list held; without the first test, asking for wall 0 would then be
    // answered with true.
    return scrnID > 0 && scrnID == m_sceneListScrnID;
}

void CScrnWidgetData::setSceneListRefused(qint64 scrnID)
{
    Lock lock(m_mutex);
    if (scrnID > 0)
        m_sceneListRefused.insert(scrnID);
}

bool CScrnWidgetData::sceneListRefused(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_sceneListRefused.contains(scrnID);
}

void CScrnWidgetData::SortScrnScene(qint64 scrnID)
{
    Lock lock(m_mutex);
    auto it = m_scrnScene.find(scrnID);
    if (it == m_scrnScene.end())
        return;
    // Presets whose names CompareByname ranks equal keep the order in which they were added.
    std::stable_sort(it->begin(), it->end(),
                     [](const sScrnScene& a, const sScrnScene& b) { return CompareByname(a.name, b.name); });
}

std::vector<sScrnScene> CScrnWidgetData::getScrnScene(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_scrnScene.value(scrnID);
}

int CScrnWidgetData::GetSceneCount(qint64 scrnID) const
{
    Lock lock(m_mutex);
    auto it = m_scrnScene.constFind(scrnID);
    return it == m_scrnScene.constEnd() ? 0 : int(it->size());
}

QStringList CScrnWidgetData::getSceneNameList(qint64 scrnID) const
{
    Lock lock(m_mutex);
    QStringList names;
    for (const sScrnScene& scene : m_scrnScene.value(scrnID))
        names.append(QString::fromStdString(scene.name));
    return names;
}

// An id that is not held gives a default preset, which cannot be told from a real one by its
// windows, since a real one may be empty too. holdsScene answers whether the preset exists.
sScrnScene CScrnWidgetData::getOneScrnScene(qint64 scrnID, qint64 sceneID) const
{
    Lock lock(m_mutex);
    auto it = m_scrnScene.constFind(scrnID);
    if (it != m_scrnScene.constEnd()) {
        for (const sScrnScene& scene : *it) {
            if (scene.sceneID == sceneID)
                return scene;
        }
    }
    return sScrnScene();
}

bool CScrnWidgetData::holdsScene(qint64 scrnID, qint64 sceneID) const
{
    // No preset is looked for under an id of 0 or less, so a default preset's id cannot pass for a
    // held one.
    if (sceneID <= 0)
        return false;
    Lock lock(m_mutex);
    const auto it = m_scrnScene.constFind(scrnID);
    return it != m_scrnScene.constEnd() && std::any_of(it->cbegin(), it->cend(), [sceneID](const sScrnScene& scene) {
               return scene.sceneID == sceneID;
           });
}

QString CScrnWidgetData::getOneScrnSceneName(qint64 scrnID, qint64 sceneID) const
{
    return QString::fromStdString(getOneScrnScene(scrnID, sceneID).name);
}

// Makes a preset out of what the current wall shows now and returns it without storing it. The
// maximised and preview states and the last position are not part of a preset and get lost. The
// guide lines go in as one list, horizontal ones first; whether they are switched on is not
// recorded.
sScrnScene CScrnWidgetData::genCurScrnScene(qint64 sceneID, const QString& sceneName)
{
    Lock lock(m_mutex);
    sScrnScene scene;
    scene.sceneID = sceneID;
    scene.name = sceneName.toStdString();
    for (const sScrnWnd& wnd : m_scrnWnd.value(m_curScrnID)) {
        sScrnWndInfo info;
        info.wndID = wnd.wndID;
        info.signalID = wnd.signalID;
        info.bLocked = wnd.bLock;
        info.wndLayer = wnd.layer;
        info.index = wnd.index;
        info.keepRatio = wnd.bKeepRatio;
        info.isAudioOutput = wnd.isAudioOutput;
        info.isSvep = wnd.isSvep;
        info.contrastLine = wnd.contrastLine;
        info.position = rectF2Pos(wnd.curPos);
        scene.vWndInfo.push_back(info);
    }
    // Creates the default entry if the wall has none, which is why this method is not const.
    const sScrnSpliteline& lines = splitlineOrDefault(m_curScrnID);
    for (const int pos : lines.vHoriPos)
        scene.vSplitLine.push_back(sCusSplitLine{e_direct_hori, pos});
    for (const int pos : lines.vVertiPos)
        scene.vSplitLine.push_back(sCusSplitLine{e_direct_vert, pos});
    return scene;
}

// Replaces the wall's windows by those of one of its presets. Check holdsScene first: an id not
// held gives a preset without windows, and the wall is then emptied, with true returned as well.
// The preset's guide lines are not applied here.
bool CScrnWidgetData::setSceneData2Scrn(qint64 sceneID, qint64 scrnID)
{
    Lock lock(m_mutex);
    const sScrnScene scene = getOneScrnScene(scrnID, sceneID);
    QList<sScrnWnd> windows;
    for (const sScrnWndInfo& info : scene.vWndInfo) {
        sScrnWnd wnd;
        const QRectF rect(info.position.x, info.position.y, info.position.w, info.position.h);
        wnd.curPos = rect;
        // The last position starts out equal to the current one, so a window has somewhere to go
        // back to before it is first moved.
        wnd.lastPos = rect;
        wnd.layer = info.wndLayer;
        wnd.wndID = info.wndID;
        wnd.signalID = info.signalID;
        wnd.index = info.index;
        wnd.bKeepRatio = info.keepRatio;
        wnd.isAudioOutput = info.isAudioOutput;
        wnd.isSvep = info.isSvep;
        wnd.contrastLine = info.contrastLine;
        wnd.bLock = info.bLocked;
        windows.append(wnd);
    }
    m_scrnWnd.insert(scrnID, windows);
    return true;
}

// ---------------------------------------------------------------------------
// Preset groups

void CScrnWidgetData::setSceneGroup(qint64 scrnID, const sSceneGroup& group)
{
    Lock lock(m_mutex);
    // Adds, as setScrnScene does; clearScrnSceneGroup comes first when the groups are read again.
    m_sceneGroup[scrnID].push_back(group);
}

void CScrnWidgetData::clearScrnSceneGroup()
{
    Lock lock(m_mutex);
    m_sceneGroup.clear();
    // Preset list and groups share the held mark, so dropping either one means that the wall has
    // to be read again.
    m_sceneListScrnID = 0;
}

void CScrnWidgetData::SortScrnSceneGroup(qint64 scrnID)
{
    Lock lock(m_mutex);
    auto it = m_sceneGroup.find(scrnID);
    if (it == m_sceneGroup.end())
        return;
    std::stable_sort(it->begin(), it->end(), [](const sSceneGroup& a, const sSceneGroup& b) {
        return CompareByname(a.groupName, b.groupName);
    });
}

std::vector<sSceneGroup> CScrnWidgetData::getScrnSceneGroup(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_sceneGroup.value(scrnID);
}

QStringList CScrnWidgetData::getSceneGroupNameList(qint64 scrnID) const
{
    Lock lock(m_mutex);
    QStringList names;
    for (const sSceneGroup& group : m_sceneGroup.value(scrnID))
        names.append(QString::fromStdString(group.groupName));
    return names;
}

QString CScrnWidgetData::getOneSceneGroupName(qint64 scrnID, qint64 groupID) const
{
    Lock lock(m_mutex);
    for (const sSceneGroup& group : m_sceneGroup.value(scrnID)) {
        if (group.groupID == groupID)
            return QString::fromStdString(group.groupName);
    }
    return QString();
}

// Goes by the exact name, case included, and gives the first match. 0 means that no group has the
// name.
qint64 CScrnWidgetData::getSceneGroupID(qint64 scrnID, const QString& sceneGroupName) const
{
    Lock lock(m_mutex);
    const std::string name = sceneGroupName.toStdString();
    for (const sSceneGroup& group : m_sceneGroup.value(scrnID)) {
        if (group.groupName == name)
            return group.groupID;
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Loops

void CScrnWidgetData::clearScrnLoop(qint64 scrnID)
{
    Lock lock(m_mutex);
    // The serials and save counts stay: loopListSerial goes on counting where it was, and the mark
    // of the last save still tells an older list from a newer one. loopListReadSerial gives 0 from
    // here until a list is held again.
    m_scrnLoop.remove(scrnID);
    m_loopListHeld.remove(scrnID);
    m_loopListReadFailed.remove(scrnID);
}

void CScrnWidgetData::addScrnLoop(qint64 scrnID, const sSceneLoop& loop)
{
    Lock lock(m_mutex);
    m_scrnLoop[scrnID].push_back(loop);
}

void CScrnWidgetData::setScrnLoop(qint64 scrnID, const std::vector<sSceneLoop>& vLoop)
{
    Lock lock(m_mutex);
    // Replaces the wall's loops in one step, while addScrnLoop appends one. Neither marks the list
    // as held; setLoopListHeld does that.
    m_scrnLoop.insert(scrnID, vLoop);
}

std::vector<sSceneLoop> CScrnWidgetData::getScrnLoop(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_scrnLoop.value(scrnID);
}

// Marks the wall's loop list as read by the request `readSerial` and withdraws an earlier failure.
// The list's own count goes up each time, so whoever remembers loopListSerial can tell that a
// newer list came, even one with the same contents.
void CScrnWidgetData::setLoopListHeld(qint64 scrnID, quint64 readSerial)
{
    Lock lock(m_mutex);
    if (scrnID > 0) {
        m_loopListHeld.insert(scrnID);
        ++m_loopListSerial[scrnID];
        m_loopListReadSerial[scrnID] = readSerial;
    }
    m_loopListReadFailed.remove(scrnID);
}

quint64 CScrnWidgetData::loopListReadSerial(qint64 scrnID) const
{
    Lock lock(m_mutex);
    // 0 for a list not held, even where an earlier read left its serial behind.
    return m_loopListHeld.contains(scrnID) ? m_loopListReadSerial.value(scrnID) : 0;
}

// Notes a save of the wall's loops. `nextReadSerial` is the lowest serial that a read sent after
// the save can have: with 41, a list read as 40 may still lack the save and one read as 41 counts
// as newer. loopListReadAfterLastSave makes that comparison.
void CScrnWidgetData::noteLoopSave(qint64 scrnID, quint64 nextReadSerial)
{
    Lock lock(m_mutex);
    if (scrnID <= 0)
        return;
    m_loopSaveReadSerial[scrnID] = nextReadSerial;
    ++m_loopSaveCount[scrnID];
}

// Notes a save whose wait has ended without an answer. Until settleLoopSaves drops it,
// loopListReadAfterLastSave is false for the wall, since nobody can tell whether a list shows the
// save. `giveUpAt` ends that state if no answer comes; `quiet` keeps the wall out of
// takeGivenUpLoopSaves.
void CScrnWidgetData::noteLoopSaveUnanswered(qint64 scrnID, SaveClock::time_point giveUpAt, quint64 requestSerial,
                                             bool quiet)
{
    Lock lock(m_mutex);
    if (scrnID <= 0)
        return;
    sUnansweredLoopSave save{scrnID, giveUpAt, requestSerial, false, quiet};
    // Its answer may have come between the end of its wait and now.
    const auto answered = std::find(m_answeredLoopSaves.begin(), m_answeredLoopSaves.end(), requestSerial);
    if (requestSerial != 0 && answered != m_answeredLoopSaves.end()) {
        save.answered = true;
        // Each early answer serves one save, so it is used up here.
        m_answeredLoopSaves.erase(answered);
    }
    m_unansweredLoopSaves.push_back(save);
    ++m_loopSaveCount[scrnID];
}

// Marks the save as answered but does not remove it; settleLoopSaves does that. If the answer to
// request 7 comes before noteLoopSaveUnanswered knows of 7, the serial is kept, and that call then
// finds it. Serial 0 belongs to no request.
void CScrnWidgetData::noteLoopSaveAnswered(quint64 requestSerial)
{
    Lock lock(m_mutex);
    if (requestSerial == 0)
        return;
    for (sUnansweredLoopSave& save : m_unansweredLoopSaves) {
        if (save.requestSerial == requestSerial) {
            save.answered = true;
            return;
        }
    }
    // Answered within its wait, or before its wait's end was noted: only
    // the latest few can still be noted unanswered.
    constexpr size_t kKept = 16;
    m_answeredLoopSaves.push_back(requestSerial);
    while (m_answeredLoopSaves.size() > kKept)
        m_answeredLoopSaves.pop_front();
}

// Ends the waiting for saves and returns the walls that have none left open. With `answered` true
// all of them are settled, otherwise those whose time is up. If wall 5 has saves that give up at
// 10 and 20, a call at 12 drops the first and returns nothing for wall 5; a call at 20 drops the
// second and returns it.
std::vector<qint64> CScrnWidgetData::settleLoopSaves(bool answered, SaveClock::time_point now, quint64 nextReadSerial)
{
    Lock lock(m_mutex);
    std::vector<qint64> settled;
    // The saves still waited for move to the front in their old order; those from `kept` on are
    // finished.
    const auto kept = std::stable_partition(
        m_unansweredLoopSaves.begin(), m_unansweredLoopSaves.end(),
        [answered, now](const sUnansweredLoopSave& save) { return !answered && save.giveUpAt > now; });
    for (auto it = kept; it != m_unansweredLoopSaves.end(); ++it) {
        if (std::find(settled.begin(), settled.end(), it->scrnID) == settled.end())
            settled.push_back(it->scrnID);
        // Goes by the save's own mark and not by the parameter: a wall is listed as given up for a
        // save that had no answer of its own. Each wall is listed once until takeGivenUpLoopSaves
        // empties the list.
        if (!it->answered && !it->quiet
            && std::find(m_givenUpLoopSaves.begin(), m_givenUpLoopSaves.end(), it->scrnID) == m_givenUpLoopSaves.end())
            m_givenUpLoopSaves.push_back(it->scrnID);
    }
    // Has to come before the filter below, because hasUnansweredLoopSave searches this list and
    // would still find the saves just finished.
    m_unansweredLoopSaves.erase(kept, m_unansweredLoopSaves.end());
    // A wall with a save still unanswered stays unsettled; its read mark
    // is taken when that one settles.
    settled.erase(std::remove_if(settled.begin(), settled.end(),
                                 [this](qint64 scrnID) { return hasUnansweredLoopSave(scrnID); }),
                  settled.end());
    // A save may have taken effect up to this moment, so only reads from `nextReadSerial` on are
    // sure to come after it.
    for (qint64 scrnID : settled)
        m_loopSaveReadSerial[scrnID] = nextReadSerial;
    return settled;
}

std::vector<qint64> CScrnWidgetData::takeGivenUpLoopSaves()
{
    Lock lock(m_mutex);
    std::vector<qint64> walls;
    // The swap leaves the member empty, so a wall is handed out once for each time it was given
    // up.
    walls.swap(m_givenUpLoopSaves);
    return walls;
}

// Copies the clock under the lock and calls it after the lock is released, so a clock that waits
// for something else cannot hold up the model.
CScrnWidgetData::SaveClock::time_point CScrnWidgetData::saveClockNow() const
{
    std::function<SaveClock::time_point()> clock;
    {
        Lock lock(m_mutex);
        clock = m_saveClock;
    }
    return clock ? clock() : SaveClock::now();
}

void CScrnWidgetData::setSaveClock(std::function<SaveClock::time_point()> clock)
{
    Lock lock(m_mutex);
    // An empty function brings SaveClock::now() back.
    m_saveClock = std::move(clock);
}

// The earliest moment at which a save is given up, as a time for the next settleLoopSaves; without
// saves to wait for there is none.
std::optional<CScrnWidgetData::SaveClock::time_point> CScrnWidgetData::nextLoopSaveGiveUp() const
{
    Lock lock(m_mutex);
    std::optional<SaveClock::time_point> first;
    for (const sUnansweredLoopSave& save : m_unansweredLoopSaves) {
        if (!first || save.giveUpAt < *first)
            first = save.giveUpAt;
    }
    return first;
}

bool CScrnWidgetData::hasUnansweredLoopSave(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return std::any_of(m_unansweredLoopSaves.begin(), m_unansweredLoopSaves.end(),
                       [scrnID](const sUnansweredLoopSave& save) { return save.scrnID == scrnID; });
}

quint64 CScrnWidgetData::loopSaveCount(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_loopSaveCount.value(scrnID);
}

// Tells whether the loop list last read can be relied on to show the operator's saves. An open
// save makes it false, and a wall that was never saved gives true. If the mark is 41 and no list
// was ever read, the read serial is 0 and the answer is false.
bool CScrnWidgetData::loopListReadAfterLastSave(qint64 scrnID) const
{
    Lock lock(m_mutex);
    if (hasUnansweredLoopSave(scrnID))
        return false;
    const auto save = m_loopSaveReadSerial.constFind(scrnID);
    return save == m_loopSaveReadSerial.constEnd() || m_loopListReadSerial.value(scrnID) >= save.value();
}

quint64 CScrnWidgetData::loopListSerial(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_loopListSerial.value(scrnID);
}

bool CScrnWidgetData::holdsLoopList(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_loopListHeld.contains(scrnID);
}

void CScrnWidgetData::setLoopListReadFailed(qint64 scrnID, bool refused)
{
    Lock lock(m_mutex);
    // An entry means that the read failed, and its value says whether it was refused;
    // loopListReadFailed and loopListRefused ask these two things. A list held from before stays
    // held.
    if (scrnID > 0)
        m_loopListReadFailed.insert(scrnID, refused);
}

bool CScrnWidgetData::loopListReadFailed(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_loopListReadFailed.contains(scrnID);
}

bool CScrnWidgetData::loopListRefused(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return m_loopListReadFailed.value(scrnID, false);
}

// A loop that is not held comes back as a default one.
sSceneLoop CScrnWidgetData::getLoop(qint64 scrnID, qint64 loopID) const
{
    Lock lock(m_mutex);
    for (const sSceneLoop& loop : m_scrnLoop.value(scrnID)) {
        if (loop.loopID == loopID)
            return loop;
    }
    return sSceneLoop();
}

// 0 says that no loop runs. The id lives in the screen's basic info, so a description stored by
// updateSingleScrnBasicInfo overwrites it, and for an unlisted wall nothing is kept.
void CScrnWidgetData::setCurLoop(qint64 scrnID, qint64 loopID)
{
    Lock lock(m_mutex);
    if (sScrnBasicInfo* info = findScrn(scrnID))
        info->loopID = loopID;
}

qint64 CScrnWidgetData::getCurLoop(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(scrnID);
    return info ? info->loopID : 0;
}

bool CScrnWidgetData::isCurLoopStart() const
{
    Lock lock(m_mutex);
    return getCurLoop(m_curScrnID) != 0;
}

// Empty when no loop runs, and also when one runs whose entry is not in the wall's loop list.
QString CScrnWidgetData::getCurLoopName() const
{
    Lock lock(m_mutex);
    const qint64 loopID = getCurLoop(m_curScrnID);
    if (loopID == 0)
        return QString();
    for (const sSceneLoop& loop : m_scrnLoop.value(m_curScrnID)) {
        if (loop.loopID == loopID)
            return QString::fromStdString(loop.name);
    }
    return QString();
}

// Searches the loops of the current wall. A loop that contains the preset twice is named twice, as
// the inner loop does not stop at the first hit.
QStringList CScrnWidgetData::GetLoopNameListFromScene(qint64 sceneID) const
{
    Lock lock(m_mutex);
    QStringList names;
    for (const sSceneLoop& loop : m_scrnLoop.value(m_curScrnID)) {
        for (const qint64 id : loop.vSceneID) {
            if (id == sceneID)
                names.append(QString::fromStdString(loop.name));
        }
    }
    return names;
}

// Shows a start or stop before the manager has answered and remembers what was shown until then.
// Switching from loop 5 to 8 makes two requests: the stop has `before` 5 and shows 0, the start
// has `before` 0 and shows 8. The serial returned is the model's own; bindLoopRequest adds the one
// it was sent with.
quint64 CScrnWidgetData::beginLoopRequest(qint64 scrnID, qint64 loopID, bool open)
{
    Lock lock(m_mutex);
    sLoopRequest request;
    request.serial = m_nextLoopRequest++;
    request.scrnID = scrnID;
    request.loopID = loopID;
    request.open = open;
    // Must be read before setCurLoop below, or `before` would be the new state and there would be
    // nothing to go back to.
    request.before = getCurLoop(scrnID);
    m_loopRequests.push_back(request);
    setCurLoop(scrnID, open ? loopID : 0);
    return request.serial;
}

// Ties the model's serial to the serial of the request sent, by which answerLoopRequest and
// unsettleLoopRequest find it. If the request is already gone, nothing happens.
void CScrnWidgetData::bindLoopRequest(quint64 serial, quint64 requestSerial)
{
    Lock lock(m_mutex);
    for (sLoopRequest& request : m_loopRequests) {
        if (request.serial == serial)
            request.requestSerial = requestSerial;
    }
}

// For a request that is not to count after all: the wall goes back to what it showed before, as
// after a refusal.
void CScrnWidgetData::cancelLoopRequest(quint64 serial)
{
    Lock lock(m_mutex);
    const auto it = std::find_if(m_loopRequests.begin(), m_loopRequests.end(),
                                 [serial](const sLoopRequest& request) { return request.serial == serial; });
    if (it != m_loopRequests.end())
        takeBackLoopRequest(it);
}

// Settles the request that the answer belongs to and returns it, or nothing if none carries this
// serial. On `res` 0 the wall already shows the right thing and the note is dropped; any other
// value takes the change back.
std::optional<CScrnWidgetData::sLoopRequest> CScrnWidgetData::answerLoopRequest(quint64 requestSerial, int res)
{
    Lock lock(m_mutex);
    const auto it = findLoopRequest(requestSerial);
    if (it == m_loopRequests.end())
        return std::nullopt;
    // Copied because both branches erase the entry behind the iterator.
    const sLoopRequest answered = *it;
    if (res == 0)
        m_loopRequests.erase(it);
    else
        takeBackLoopRequest(it);
    // The wall's requests before it that were left to its description (the
    // stop of a switch of loops whose start this is) are settled with it:
    // done, or refused and told so.
    m_loopStateChecks.erase(std::remove_if(m_loopStateChecks.begin(), m_loopStateChecks.end(),
                                           [&answered](const sLoopRequest& check) {
                                               return check.scrnID == answered.scrnID
                                                      && check.serial < answered.serial;
                                           }),
                            m_loopStateChecks.end());
    return answered;
}

// For a request whose answer did not come: the wall keeps showing what was asked, unlike after
// cancelLoopRequest. On the current wall the request moves to the state checks, where
// takeLoopStateChecks compares it with the next description.
std::optional<CScrnWidgetData::sLoopRequest> CScrnWidgetData::unsettleLoopRequest(quint64 requestSerial)
{
    Lock lock(m_mutex);
    const auto it = findLoopRequest(requestSerial);
    if (it == m_loopRequests.end())
        return std::nullopt;
    const sLoopRequest unsettled = *it;
    m_loopRequests.erase(it);
    // A wall not shown is read when chosen again; nobody is told then.
    if (unsettled.scrnID == m_curScrnID)
        m_loopStateChecks.push_back(unsettled);
    return unsettled;
}

// To be called once the wall's description is stored: compares the loop it names with the one
// asked for last. Gives that request if they differ, otherwise nothing, so the result has one
// entry at most. After a stop of 5 and a start of 8 left unanswered, a description with loop 8 is
// fine, and one with 5 returns the start.
std::vector<CScrnWidgetData::sLoopRequest> CScrnWidgetData::takeLoopStateChecks(qint64 scrnID)
{
    Lock lock(m_mutex);
    // The wall's last request says what the operator asked for in the end
    // (a switch of loops is a stop and a start).
    const auto last = std::find_if(m_loopStateChecks.rbegin(), m_loopStateChecks.rend(),
                                   [scrnID](const sLoopRequest& request) { return request.scrnID == scrnID; });
    if (last == m_loopStateChecks.rend())
        return {};
    // A later request of the wall still awaits its answer (the start of a
    // switch of loops whose stop went unanswered): what the operator asked
    // in the end is not settled yet; its answer, or the description read
    // when it goes unanswered, decides.
    const quint64 lastSerial = last->serial;
    if (std::any_of(m_loopRequests.begin(), m_loopRequests.end(), [scrnID, lastSerial](const sLoopRequest& open) {
            return open.scrnID == scrnID && open.serial > lastSerial;
        }))
        return {};
    std::vector<sLoopRequest> differing;
    if (getCurLoop(scrnID) != (last->open ? last->loopID : 0))
        differing.push_back(*last);
    // All the wall's checks go, the earlier ones too, since the last request stands for the whole
    // series.
    m_loopStateChecks.erase(std::remove_if(m_loopStateChecks.begin(), m_loopStateChecks.end(),
                                           [scrnID](const sLoopRequest& request) { return request.scrnID == scrnID; }),
                            m_loopStateChecks.end());
    return differing;
}

// Looks at the wall's oldest open request. During a switch of loops that is the stop, so the
// answer stays false until the stop has been dealt with.
bool CScrnWidgetData::loopStartInFlight(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const auto next = std::find_if(m_loopRequests.begin(), m_loopRequests.end(),
                                   [scrnID](const sLoopRequest& request) { return request.scrnID == scrnID; });
    return next != m_loopRequests.end() && next->open;
}

// Finds out what a refusal that came too late was about: true for a start, false for a stop.
// Nothing is returned, and nothing removed, when the wall has no checks or when its presses ask
// for different things, because the refusal could then mean either. A start of 8 followed by a
// separate stop is such a case.
std::optional<bool> CScrnWidgetData::takeLateRefusedLoopAsk(qint64 scrnID)
{
    Lock lock(m_mutex);
    std::vector<std::vector<sLoopRequest>::iterator> wall; // oldest first
    for (auto it = m_loopStateChecks.begin(); it != m_loopStateChecks.end(); ++it) {
        if (it->scrnID == scrnID)
            wall.push_back(it);
    }
    std::optional<bool> asked;
    size_t oldestPress = 0; // how many of the wall's requests the oldest press holds
    for (size_t i = 0; i < wall.size(); ++i) {
        // Stop 5, start 8, start 9 are two presses: the stop is skipped, start 8 sets `asked` to
        // true, and start 9 agrees with it.
        if (!wall[i]->open && i + 1 < wall.size() && wall[i + 1]->open)
            continue; // the stop of a switch: the press is its start
        if (asked && *asked != wall[i]->open)
            return std::nullopt;
        // Counts the skipped stop as well: in the example above it becomes 2, so stop 5 and start
        // 8 are erased together and start 9 stays.
        if (!asked)
            oldestPress = i + 1;
        asked = wall[i]->open;
    }
    // Answers come in request order: the refusal answers the oldest press,
    // which its description no longer has to tell of. Erased from the back,
    // so that the iterators before stay valid.
    for (size_t i = oldestPress; i-- > 0;)
        m_loopStateChecks.erase(wall[i]);
    return asked;
}

std::deque<CScrnWidgetData::sLoopRequest>::iterator CScrnWidgetData::findLoopRequest(quint64 requestSerial)
{
    return std::find_if(m_loopRequests.begin(), m_loopRequests.end(), [requestSerial](const sLoopRequest& request) {
        // Serial 0 matches nothing, so requests that have no serial yet are not mistaken for the
        // one answered.
        return requestSerial != 0 && request.requestSerial == requestSerial;
    });
}

// Drops open requests and checks without restoring anything: the walls go on showing what was
// asked until a description says otherwise.
void CScrnWidgetData::forgetLoopRequests()
{
    Lock lock(m_mutex);
    m_loopRequests.clear();
    m_loopStateChecks.clear();
}

// Undoes what one request showed, then removes it, after which the iterator is no longer usable.
// Say a stop of loop 5 and a start of 8 are open and the stop is refused. The wall shows 8 and not
// 0, so it stays, but the start's `before` changes from 0 to 5. If the start is refused too, the
// wall goes back to 5.
void CScrnWidgetData::takeBackLoopRequest(std::deque<sLoopRequest>::iterator request)
{
    const qint64 shown = request->open ? request->loopID : 0;
    // Only while the wall still shows what the request made of it: the
    // wall's own description, read since, has the last word.
    if (getCurLoop(request->scrnID) == shown)
        setCurLoop(request->scrnID, request->before);
    // The wall's next request started from what this one showed.
    const auto next = std::find_if(request + 1, m_loopRequests.end(), [request](const sLoopRequest& later) {
        return later.scrnID == request->scrnID;
    });
    if (next != m_loopRequests.end() && next->before == shown)
        next->before = request->before;
    m_loopRequests.erase(request);
}

sScrnLoopScene CScrnWidgetData::getScrnLoopScene() const
{
    Lock lock(m_mutex);
    return m_scrnLoopScene;
}

void CScrnWidgetData::setScrnLoopScene(const sScrnLoopScene& loopScene)
{
    Lock lock(m_mutex);
    m_scrnLoopScene = loopScene;
}

// ---------------------------------------------------------------------------
// OSD

bool CScrnWidgetData::isScrnOSDEnable(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(scrnID);
    return info && info->osdEnable;
}

qint64 CScrnWidgetData::getCurScrnOSDID(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(scrnID);
    return info ? info->curOSDID : 0;
}

void CScrnWidgetData::setCurScrnOSDID(qint64 scrnID, qint64 osdID)
{
    Lock lock(m_mutex);
    if (sScrnBasicInfo* info = findScrn(scrnID))
        info->curOSDID = osdID;
}

void CScrnWidgetData::setScrnOSDEnable(qint64 scrnID, bool enable)
{
    Lock lock(m_mutex);
    if (sScrnBasicInfo* info = findScrn(scrnID))
        info->osdEnable = enable;
}

// Switch and OSD id change under one lock, so a reader using the lock does not see one without the
// other.
void CScrnWidgetData::setCurScrnOSDUsedInfo(const sScrnCurOSDInfo& used)
{
    Lock lock(m_mutex);
    if (sScrnBasicInfo* info = findScrn(used.scrnID)) {
        info->osdEnable = used.enable;
        info->curOSDID = used.osdID;
    }
}

void CScrnWidgetData::setScrnOSD(const sOSDParam& osdInfo)
{
    Lock lock(m_mutex);
    // Filed under the wall id inside the settings. They are kept apart from the screen's switch
    // and current OSD id, so clearing them changes neither.
    m_scrnOSD.insert(osdInfo.scrnID, osdInfo);
}

std::optional<sOSDParam> CScrnWidgetData::getCurScrnOSDInfo(qint64 scrnID) const
{
    Lock lock(m_mutex);
    auto it = m_scrnOSD.constFind(scrnID);
    if (it == m_scrnOSD.constEnd())
        return std::nullopt;
    return *it;
}

void CScrnWidgetData::clearScrnOSDInfo(qint64 scrnID)
{
    Lock lock(m_mutex);
    m_scrnOSD.remove(scrnID);
}

void CScrnWidgetData::setCurScrnOSDBack(const std::string& osdBackPic)
{
    Lock lock(m_mutex);
    // One value for the whole client and not one per wall, so it does not change with the current
    // wall.
    m_curUseOSDBackPic = osdBackPic;
}

std::string CScrnWidgetData::getCurScrnOSDBack() const
{
    Lock lock(m_mutex);
    return m_curUseOSDBackPic;
}

// ---------------------------------------------------------------------------
// Background pictures

void CScrnWidgetData::setScrnBgpicEnable(qint64 scrnID, bool enable)
{
    Lock lock(m_mutex);
    if (sScrnBasicInfo* info = findScrn(scrnID))
        info->bgpicEnable = enable;
}

bool CScrnWidgetData::isScrnBgpicEnable(qint64 scrnID) const
{
    Lock lock(m_mutex);
    const sScrnBasicInfo* info = findScrn(scrnID);
    return info && info->bgpicEnable;
}

void CScrnWidgetData::setScrnCurScrnBgpic(const sPicInfo& picInfo)
{
    Lock lock(m_mutex);
    // No wall is passed in: the picture is filed under the wall current at this moment, so
    // switching walls first would give it to the wrong one.
    m_scrnBgpic.insert(m_curScrnID, picInfo);
}

std::optional<sPicInfo> CScrnWidgetData::getCurScrnBgpicInfo(qint64 scrnID) const
{
    Lock lock(m_mutex);
    auto it = m_scrnBgpic.constFind(scrnID);
    if (it == m_scrnBgpic.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<int> CScrnWidgetData::getCurScrnBgpicShowType(qint64 scrnID) const
{
    Lock lock(m_mutex);
    auto it = m_scrnBgpic.constFind(scrnID);
    if (it == m_scrnBgpic.constEnd())
        return std::nullopt;
    return it->showType;
}

bool CScrnWidgetData::isCurScrnBgpic(const std::string& fileName, const std::string& md5) const
{
    Lock lock(m_mutex);
    auto it = m_scrnBgpic.constFind(m_curScrnID);
    // Name and digest must both match, so the same picture under another file name is not the
    // current one. A wall without a stored picture gives false.
    return it != m_scrnBgpic.constEnd() && it->fileName == fileName && it->md5 == md5;
}

// ---------------------------------------------------------------------------
// The window's signal. The id is copied under the model's lock; the stores
// are asked after it is released, so no two locks are ever held together.

QString CScrnWidgetData::getSignalName(qint64 scrnID, qint64 wndID) const
{
    const std::optional<sScrnWnd> wnd = getScrnWnd(scrnID, wndID);
    if (!wnd)
        return QString();
    // The general signal store is asked first, and the camera store just when that one has no name
    // for the id.
    const QString name = CSignalSource::getInstance()->getSignalName(wnd->signalID);
    if (!name.isEmpty())
        return name;
    return CIpcSignalSource::getInstance()->getIpcSignalName(wnd->signalID);
}

bool CScrnWidgetData::getSignalIsOnline(qint64 scrnID, qint64 wndID) const
{
    const std::optional<sScrnWnd> wnd = getScrnWnd(scrnID, wndID);
    if (!wnd)
        return false;
    // One store reporting the signal as online is enough; the second is not asked after a yes.
    return CSignalSource::getInstance()->getSignalIsOnline(wnd->signalID)
           || CIpcSignalSource::getInstance()->getIpcSignalIsOnline(wnd->signalID);
}

// A missing window gives e_hide, the strictest answer. `right` counts when the signal store
// returns true; otherwise the signal is treated as a camera and its type decides.
int CScrnWidgetData::GetSignalRight(qint64 scrnID, qint64 wndID) const
{
    const std::optional<sScrnWnd> wnd = getScrnWnd(scrnID, wndID);
    if (!wnd)
        return e_hide;
    int right = e_none;
    if (CSignalSource::getInstance()->GetSignalRight(wnd->signalID, right))
        return right;
    // Cameras of the national video-network protocol cannot be previewed here.
    if (CIpcSignalSource::getInstance()->GetIpcSignalType(wnd->signalID) == QLatin1String("gb28181"))
        return e_none;
    return e_read_only;
}

// ---- Window changes the manager is not known to hold yet ---------------------

namespace {

// How many creations answered before they were bound are kept: an answer
// comes at most a few instructions before its creation is bound.
constexpr size_t kAnsweredWndCreatesKept = 16;
// How many changes shown not held are kept for a late carrying out: more
// than an operator makes on the walls within the manager's keep time.
constexpr size_t kWndNotHeldKept = 64;

} // namespace

// A creation that has no serial yet must not be looked up with 0, so callers turn serial 0 away
// first. The iterator goes stale as soon as an ask is added or erased.
std::vector<CScrnWidgetData::sWndAsk>::iterator CScrnWidgetData::findWndCreate(quint64 requestSerial)
{
    return std::find_if(m_wndAsks.begin(), m_wndAsks.end(), [requestSerial](const sWndAsk& ask) {
        return ask.kind == EWndAsk::Create && ask.requestSerial == requestSerial;
    });
}

// Keeps a full copy of the new window, so that overlayWndAsks can put it back after a description
// that does not have it yet. There is no serial at this point; bindWndCreate brings it.
void CScrnWidgetData::noteWndCreateAsked(qint64 scrnID, const sScrnWnd& wnd)
{
    Lock lock(m_mutex);
    sWndAsk ask;
    ask.kind = EWndAsk::Create;
    ask.scrnID = scrnID;
    ask.wnd = wnd;
    m_wndAsks.push_back(ask);
}

// Gives a creation the serial of its request and catches up on an answer that came first. If the
// refusal of request 31 arrived early, wndCreateAnswered kept it; binding 31 then takes the window
// off and returns its id. In all other cases nothing is returned.
std::optional<qint64> CScrnWidgetData::bindWndCreate(qint64 scrnID, qint64 wndID, quint64 requestSerial)
{
    Lock lock(m_mutex);
    const auto ask = std::find_if(m_wndAsks.begin(), m_wndAsks.end(), [&](const sWndAsk& a) {
        return a.kind == EWndAsk::Create && a.scrnID == scrnID && a.wnd.wndID == wndID;
    });
    if (ask == m_wndAsks.end() || requestSerial == 0)
        return std::nullopt;
    ask->requestSerial = requestSerial;
    const auto early =
        std::find_if(m_answeredWndCreates.begin(), m_answeredWndCreates.end(),
                     [requestSerial](const std::pair<quint64, int>& a) { return a.first == requestSerial; });
    if (early == m_answeredWndCreates.end())
        return std::nullopt;
    // Copied out, because the erase below ends the entry that `early` points to.
    const int res = early->second;
    m_answeredWndCreates.erase(early);
    const std::optional<sWndAnswer> answer = answerWndCreate(ask, res);
    if (answer && answer->refused)
        return answer->wndID;
    return std::nullopt;
}

// The creation is confirmed but its ask stays: a description read before it may still lack the
// window, and the overlay then puts it back. The mark ends isWndAwaited and keeps the creation
// from being reported as undone later.
void CScrnWidgetData::wndCreateDone(qint64 scrnID, qint64 wndID)
{
    Lock lock(m_mutex);
    for (sWndAsk& ask : m_wndAsks) {
        if (ask.kind == EWndAsk::Create && ask.scrnID == scrnID && ask.wnd.wndID == wndID)
            ask.answered = true;
    }
}

// Window id 0 drops all asks of the wall. With a window id, the asks that name no one window, for
// stacking, guide lines or a replaced wall, stay.
void CScrnWidgetData::forgetWndAsks(qint64 scrnID, qint64 wndID)
{
    Lock lock(m_mutex);
    m_wndAsks.erase(std::remove_if(m_wndAsks.begin(), m_wndAsks.end(),
                                   [&](const sWndAsk& ask) {
                                       return ask.scrnID == scrnID && (wndID == 0 || ask.wnd.wndID == wndID);
                                   }),
                    m_wndAsks.end());
}

void CScrnWidgetData::takeOffWnd(qint64 scrnID, qint64 wndID)
{
    // The manager holds no such window: nothing of it is laid over a
    // description any more (a close or move of it included), and it no
    // longer counts for the next window's index and layer.
    forgetWndAsks(scrnID, wndID);
    // Windows above it move down one layer, as in any other removal.
    deleteScrnWnd(scrnID, wndID);
}

std::optional<CScrnWidgetData::sWndAnswer> CScrnWidgetData::answerWndCreate(std::vector<sWndAsk>::iterator ask, int res)
{
    // Filled before anything else, because takeOffWnd erases the ask and `ask` must not be read
    // after that.
    sWndAnswer answer;
    answer.scrnID = ask->scrnID;
    answer.wndID = ask->wnd.wndID;
    answer.refused = res != 0;
    if (answer.refused)
        takeOffWnd(answer.scrnID, answer.wndID);
    else
        ask->answered = true;
    return answer;
}

// Deals with the answer to a creation. Nothing is returned when no creation has this serial;
// bindWndCreate then picks the answer up and returns the window's id itself if it was refused.
std::optional<CScrnWidgetData::sWndAnswer> CScrnWidgetData::wndCreateAnswered(quint64 requestSerial, int res)
{
    if (requestSerial == 0)
        return std::nullopt;
    Lock lock(m_mutex);
    const auto ask = findWndCreate(requestSerial);
    if (ask == m_wndAsks.end()) {
        // Its creation may not be bound yet (answered within its wait, or
        // just after it): kept for the bind.
        m_answeredWndCreates.emplace_back(requestSerial, res);
        while (m_answeredWndCreates.size() > kAnsweredWndCreatesKept)
            m_answeredWndCreates.pop_front();
        return std::nullopt;
    }
    return answerWndCreate(ask, res);
}

// For a change whose answer is no longer waited for. Unlike wndCreateAnswered it finds asks of
// every kind by their serial. `refused` is set just for a creation that was not written, the one
// case in which a window is taken off the wall.
std::optional<CScrnWidgetData::sWndAnswer> CScrnWidgetData::wndChangeGivenUp(quint64 requestSerial, bool written)
{
    if (requestSerial == 0)
        return std::nullopt;
    Lock lock(m_mutex);
    const auto ask = std::find_if(m_wndAsks.begin(), m_wndAsks.end(),
                                  [requestSerial](const sWndAsk& a) { return a.requestSerial == requestSerial; });
    if (ask == m_wndAsks.end())
        return std::nullopt;
    sWndAnswer answer;
    answer.scrnID = ask->scrnID;
    answer.wndID = ask->wnd.wndID;
    if (written) {
        // The manager may hold it or carry it out still: it stays as asked,
        // a creation awaited still, until a read that shows what became of
        // it (COpenRequests::readShowsChange) keeps it or takes it off.
        return answer;
    }
    // Never reached the manager: what it asked is taken back at once.
    if (ask->kind == EWndAsk::Create) {
        answer.refused = true;
        takeOffWnd(answer.scrnID, answer.wndID);
    } else {
        // The note goes, but the wall is not changed back here: a position or flag already shown
        // stays until the next description brings the manager's value.
        m_wndAsks.erase(ask);
    }
    return answer;
}

// Records the position the window has now, so setScrnWndPos must have run before. Serial 0 marks a
// move that is not sent yet, which forgetUnsentMove can drop again. A missing window notes
// nothing.
void CScrnWidgetData::noteWndMoved(qint64 scrnID, qint64 wndID, quint64 requestSerial)
{
    Lock lock(m_mutex);
    const sScrnWnd* wnd = findWnd(scrnID, wndID);
    if (!wnd)
        return;
    // The last position asked is the one shown: an earlier move of the
    // window is settled by whatever settles this one.
    eraseMovesLocked(scrnID, wndID, false);
    for (sWndAsk& create : m_wndAsks) {
        // A creation laid over a description shows where the window is now.
        if (create.kind == EWndAsk::Create && create.scrnID == scrnID && create.wnd.wndID == wndID)
            create.wnd.curPos = wnd->curPos;
    }
    sWndAsk ask;
    ask.kind = EWndAsk::Move;
    ask.scrnID = scrnID;
    ask.wnd = *wnd;
    ask.requestSerial = requestSerial;
    m_wndAsks.push_back(ask);
}

// Drops moves with serial 0; one that was sent stays, because the manager may still carry it out.
void CScrnWidgetData::forgetUnsentMove(qint64 scrnID, qint64 wndID)
{
    Lock lock(m_mutex);
    eraseMovesLocked(scrnID, wndID, true);
}

// The caller holds the lock. With `unsentOnly` just the moves without a serial go, otherwise all
// moves of the window.
void CScrnWidgetData::eraseMovesLocked(qint64 scrnID, qint64 wndID, bool unsentOnly)
{
    m_wndAsks.erase(std::remove_if(m_wndAsks.begin(), m_wndAsks.end(),
                                   [&](const sWndAsk& ask) {
                                       return ask.kind == EWndAsk::Move && ask.scrnID == scrnID
                                              && ask.wnd.wndID == wndID
                                              && (!unsentOnly || ask.requestSerial == 0);
                                   }),
                    m_wndAsks.end());
}

// Only notes the close; the window itself is taken out of the list by deleteScrnWnd. The ask makes
// the overlay remove it again when a description read too early still has it.
void CScrnWidgetData::noteWndClosed(qint64 scrnID, qint64 wndID, quint64 requestSerial)
{
    Lock lock(m_mutex);
    // Whatever was asked of the window before is undone by its close.
    forgetWndAsks(scrnID, wndID);
    sWndAsk ask;
    ask.kind = EWndAsk::Close;
    ask.scrnID = scrnID;
    ask.wnd.wndID = wndID;
    ask.requestSerial = requestSerial;
    m_wndAsks.push_back(ask);
}

// For changes noted before they are sent: the id returned is the handle with which bindWndAsk
// later adds the request's serial. Serial 0 keeps the ask from being settled by a read in the
// meantime. The caller holds the lock.
quint64 CScrnWidgetData::noteWndAskLocked(sWndAsk ask)
{
    ask.noteId = m_nextWndAskNote++;
    ask.requestSerial = 0;
    const quint64 noteId = ask.noteId;
    m_wndAsks.push_back(std::move(ask));
    return noteId;
}

// Keeps the order of the windows and not their layer numbers, as the numbers may differ in the
// next description. The pairs (7, 3) and (9, 1) are kept as 9, 7, lowest first, and restackWnds
// applies that order.
quint64 CScrnWidgetData::noteWndLayersAsked(qint64 scrnID, const std::vector<std::pair<qint64, int>>& layers)
{
    Lock lock(m_mutex);
    std::vector<std::pair<qint64, int>> sorted = layers;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const std::pair<qint64, int>& a, const std::pair<qint64, int>& b) { return a.second < b.second; });
    sWndAsk ask;
    ask.kind = EWndAsk::Layer;
    ask.scrnID = scrnID;
    ask.wnd.wndID = 0; // names no one window: a window's own asks never take it with them
    for (const auto& [wndID, layer] : sorted)
        ask.stacked.push_back(wndID);
    return noteWndAskLocked(std::move(ask));
}

// Just the one field named by `look` is filled in; the rest of `ask.wnd` has default values, so
// the overlay may copy no other field from it.
quint64 CScrnWidgetData::noteWndLookAsked(qint64 scrnID, qint64 wndID, EWndLook look, qint64 value)
{
    Lock lock(m_mutex);
    sWndAsk ask;
    ask.kind = EWndAsk::Look;
    ask.scrnID = scrnID;
    ask.wnd.wndID = wndID;
    ask.look = look;
    switch (look) {
    case EWndLook::Lock:
        ask.wnd.bLock = value != 0;
        break;
    case EWndLook::KeepRatio:
        ask.wnd.bKeepRatio = value != 0;
        break;
    case EWndLook::Signal:
        ask.wnd.signalID = value;
        break;
    }
    return noteWndAskLocked(std::move(ask));
}

// Takes the whole entry, but the overlay uses just the positions: whether the lines are switched
// on follows the description.
quint64 CScrnWidgetData::noteLinesAsked(qint64 scrnID, const sScrnSpliteline& lines)
{
    Lock lock(m_mutex);
    sWndAsk ask;
    ask.kind = EWndAsk::Lines;
    ask.scrnID = scrnID;
    ask.wnd.wndID = 0; // names no one window
    ask.lines = lines;
    return noteWndAskLocked(std::move(ask));
}

// To be called once the new windows are in the model, for it takes a copy of them. Earlier asks of
// the wall are dropped, since they were about windows that have been replaced; asks noted
// afterwards come later in the list and are laid on top of the copy.
void CScrnWidgetData::noteWallReplaced(qint64 scrnID, quint64 requestSerial)
{
    Lock lock(m_mutex);
    forgetWndAsks(scrnID);
    sWndAsk ask;
    ask.kind = EWndAsk::Wall;
    ask.scrnID = scrnID;
    ask.wnd.wndID = 0; // names no one window
    ask.wall = m_scrnWnd.value(scrnID);
    ask.requestSerial = requestSerial;
    m_wndAsks.push_back(std::move(ask));
}

// Adds the serial to a change noted earlier. Serial 0 means that it was not sent, and the note is
// dropped. The note id is cleared, so a second call with it finds nothing.
void CScrnWidgetData::bindWndAsk(quint64 noteId, quint64 requestSerial)
{
    Lock lock(m_mutex);
    const auto ask = std::find_if(m_wndAsks.begin(), m_wndAsks.end(),
                                  [noteId](const sWndAsk& a) { return noteId != 0 && a.noteId == noteId; });
    if (ask == m_wndAsks.end())
        return;
    if (requestSerial == 0) {
        m_wndAsks.erase(ask);
        return;
    }
    ask->requestSerial = requestSerial;
    ask->noteId = 0;
    // The change sent last is the one shown: an earlier one of the same
    // thing, sent, is settled by whatever settles it.
    const sWndAsk bound = *ask;
    // Example: a lock change sent as 20 and another of the same window now bound as 23 leave just
    // 23. A keep-ratio change of that window stays, and so does a lock change without a serial
    // yet.
    m_wndAsks.erase(std::remove_if(m_wndAsks.begin(), m_wndAsks.end(),
                                   [&bound](const sWndAsk& other) {
                                       return other.kind == bound.kind && other.scrnID == bound.scrnID
                                              && other.wnd.wndID == bound.wnd.wndID
                                              && (bound.kind != EWndAsk::Look || other.look == bound.look)
                                              && other.requestSerial != 0
                                              && other.requestSerial != bound.requestSerial;
                                   }),
                    m_wndAsks.end());
}

// The caller holds the lock. With windows A, B and C on layers 1, 2 and 5 and the order C, A asked
// for, the layers 1 and 5 are handed out again: C gets 1, A gets 5 and B keeps 2. Windows that no
// longer exist are skipped.
void CScrnWidgetData::restackWnds(qint64 scrnID, const std::vector<qint64>& stacked)
{
    auto list = m_scrnWnd.find(scrnID);
    if (list == m_scrnWnd.end())
        return;
    // The layers the named windows hold now, lowest first, handed out
    // again in the order asked: the windows not named keep theirs, so
    // no two windows share a layer.
    std::vector<sScrnWnd*> named;
    std::vector<int> layers;
    for (const qint64 wndID : stacked) {
        for (sScrnWnd& wnd : *list) {
            if (wnd.wndID == wndID) {
                named.push_back(&wnd);
                layers.push_back(wnd.layer);
                break;
            }
        }
    }
    // Up to here layers[i] is the old layer of named[i]; after sorting it is the layer for place i
    // in the order asked.
    std::sort(layers.begin(), layers.end());
    for (size_t i = 0; i < named.size(); ++i)
        named[i]->layer = layers[i];
}

// The serials of the wall's changes that were sent. Those whose outcome a read shows are the ones
// to pass to overlayWndAsks as `shown`.
std::vector<quint64> CScrnWidgetData::wndAskSerials(qint64 scrnID) const
{
    Lock lock(m_mutex);
    std::vector<quint64> serials;
    for (const sWndAsk& ask : m_wndAsks) {
        if (ask.scrnID == scrnID && ask.requestSerial != 0)
            serials.push_back(ask.requestSerial);
    }
    return serials;
}

// Run after a description has refilled the wall's windows and lines. Asks whose serial is in
// `shown` are settled and removed, and the others are applied again in the order they were noted,
// so a move finds the window that an earlier creation put back. Returns the creations, moves and
// closes that the manager turned out not to hold.
std::vector<CScrnWidgetData::sWndNotHeld> CScrnWidgetData::overlayWndAsks(qint64 scrnID,
                                                                        const std::set<quint64>& shown)
{
    Lock lock(m_mutex);
    std::vector<sWndNotHeld> notHeld;
    for (auto ask = m_wndAsks.begin(); ask != m_wndAsks.end();) {
        if (ask->scrnID != scrnID) {
            ++ask;
            continue;
        }
        const qint64 wndID = ask->wnd.wndID;
        // A read that shows what became of the change: what it holds stands,
        // and the operator is told when that is not what was asked.
        if (ask->requestSerial != 0 && shown.count(ask->requestSerial) != 0) {
            // Looked up anew for each ask, since laying an earlier one over the description may
            // have added or removed windows.
            const sScrnWnd* held = findWnd(scrnID, wndID);
            std::optional<EWndChange> undone;
            switch (ask->kind) {
            // A missing window is reported when its creation was never confirmed. After a
            // confirmation its absence has some other cause and is not counted as undone.
            case EWndAsk::Create:
                if (!ask->answered && !held)
                    undone = EWndChange::Create;
                break;
            // A move of a window that the description lacks is not reported. For one that is
            // there, an asked x of 10.4 and a held x of 10 count as equal, both being 10 in whole
            // pixels.
            case EWndAsk::Move:
                // Edges compared as sent: whole pixels.
                if (held && held->curPos.toRect() != ask->wnd.curPos.toRect())
                    undone = EWndChange::Move;
                break;
            case EWndAsk::Close:
                if (held)
                    undone = EWndChange::Close;
                break;
            case EWndAsk::Layer:
            case EWndAsk::Look:
            case EWndAsk::Lines:
            case EWndAsk::Wall:
                // What the read holds is drawn, as for another client's
                // change: these are not told one by one.
                break;
            }
            if (undone)
                notHeld.push_back(sWndNotHeld{scrnID, wndID, ask->requestSerial, *undone});
            ask = m_wndAsks.erase(ask);
            continue;
        }
        switch (ask->kind) {
        case EWndAsk::Create:
            // A description that already has the window wins; adding it again would put the same
            // id in the list twice.
            if (!findWnd(scrnID, wndID))
                m_scrnWnd[scrnID].append(ask->wnd);
            break;
        case EWndAsk::Move:
            if (sScrnWnd* wnd = findWnd(scrnID, wndID))
                wnd->curPos = ask->wnd.curPos;
            break;
        case EWndAsk::Close:
            // Also closes the gap in the layers, so the windows above end up where they were after
            // the operator's close.
            deleteScrnWnd(scrnID, wndID);
            break;
        case EWndAsk::Layer:
            restackWnds(scrnID, ask->stacked);
            break;
        case EWndAsk::Look:
            if (sScrnWnd* wnd = findWnd(scrnID, wndID)) {
                switch (ask->look) {
                case EWndLook::Lock:
                    wnd->bLock = ask->wnd.bLock;
                    break;
                case EWndLook::KeepRatio:
                    wnd->bKeepRatio = ask->wnd.bKeepRatio;
                    break;
                case EWndLook::Signal:
                    wnd->signalID = ask->wnd.signalID;
                    break;
                }
            }
            break;
        case EWndAsk::Wall:
            m_scrnWnd[scrnID] = ask->wall;
            break;
        case EWndAsk::Lines:
            // The positions are replaced and the on/off switch is not; a wall without an entry
            // gets one here.
            m_scrnSpliteInfo[scrnID].vHoriPos = ask->lines.vHoriPos;
            m_scrnSpliteInfo[scrnID].vVertiPos = ask->lines.vVertiPos;
            break;
        }
        ++ask;
    }
    // A second pass, because forgetWndAsks erases from the list that the loop above walks and
    // would leave its iterator stale.
    for (const sWndNotHeld& undone : notHeld) {
        // A move of a window the manager does not hold, asked later, says nothing more.
        if (undone.change == EWndChange::Create)
            forgetWndAsks(scrnID, undone.wndID);
        m_wndNotHeld.push_back(undone);
        while (m_wndNotHeld.size() > kWndNotHeldKept)
            m_wndNotHeld.pop_front();
    }
    return notHeld;
}

// Finds a change that was reported as not held, for the case that the manager carries it out after
// all. The entry is removed, so a second call with the same serial gives nothing, as does an entry
// already pushed out by newer ones.
std::optional<CScrnWidgetData::sWndNotHeld> CScrnWidgetData::takeWndNotHeld(quint64 requestSerial)
{
    if (requestSerial == 0)
        return std::nullopt;
    Lock lock(m_mutex);
    const auto it = std::find_if(m_wndNotHeld.begin(), m_wndNotHeld.end(),
                                 [requestSerial](const sWndNotHeld& one) { return one.requestSerial == requestSerial; });
    if (it == m_wndNotHeld.end())
        return std::nullopt;
    const sWndNotHeld taken = *it;
    m_wndNotHeld.erase(it);
    return taken;
}

// True from the moment a creation is noted until it is confirmed, taken off or settled by a read.
// Moves and other changes of the window do not count.
bool CScrnWidgetData::isWndAwaited(qint64 scrnID, qint64 wndID) const
{
    Lock lock(m_mutex);
    return std::any_of(m_wndAsks.cbegin(), m_wndAsks.cend(), [&](const sWndAsk& ask) {
        return ask.kind == EWndAsk::Create && ask.scrnID == scrnID && ask.wnd.wndID == wndID && !ask.answered;
    });
}

// Counts the open asks of all kinds, confirmed creations among them, as these stay until a read
// shows them.
int CScrnWidgetData::wndAskCount(qint64 scrnID) const
{
    Lock lock(m_mutex);
    return int(std::count_if(m_wndAsks.cbegin(), m_wndAsks.cend(),
                             [scrnID](const sWndAsk& ask) { return ask.scrnID == scrnID; }));
}

// ---------------------------------------------------------------------------
// Another client's changes

void CScrnWidgetData::notePushed(qint64 scrnID, quint64 writtenUpTo)
{
    // Notes that another client changed a wall, or all walls when the id is 0. `writtenUpTo` is
    // the last request written by then, so a description asked for up to it may predate the
    // change. The marks only rise, and a push noted late cannot lower them.
    Lock lock(m_mutex);
    if (scrnID == 0) {
        m_allPushedUpTo = std::max(m_allPushedUpTo.value_or(0), writtenUpTo);
        return;
    }
    quint64& mark = m_pushedUpTo[scrnID];
    mark = std::max(mark, writtenUpTo);
}

void CScrnWidgetData::noteDescribed(qint64 scrnID, quint64 written)
{
    Lock lock(m_mutex);
    // Starts at 0 for a wall not described before. The larger value stays, so an older read that
    // is noted late does not hide a newer one.
    quint64& described = m_describedAt[scrnID];
    described = std::max(described, written);
}

// The higher of the wall's own mark and the mark for all walls decides. With a mark of 50, a
// description written as 50 still leaves the wall waiting and one written as 51 does not. A wall
// with a mark and no description waits, and one without any mark does not.
bool CScrnWidgetData::awaitsPushedRead(qint64 scrnID) const
{
    Lock lock(m_mutex);
    std::optional<quint64> mark = m_allPushedUpTo;
    if (const auto pushed = m_pushedUpTo.constFind(scrnID); pushed != m_pushedUpTo.cend())
        mark = std::max(mark.value_or(0), pushed.value());
    // A read written after the push has a later write than the mark.
    return mark && m_describedAt.value(scrnID, 0) <= *mark;
}

// Passes on the new layer from the chosen method, or 0 when the window does not exist. Each of
// them takes the lock itself, so none is needed here.
int CScrnWidgetData::moveWndLayer(qint64 scrnID, qint64 wndID, ELayerMove move)
{
    switch (move) {
    case ELayerMove::Up:
        return wndMoveUp(scrnID, wndID);
    case ELayerMove::Down:
        return wndMoveDown(scrnID, wndID);
    case ELayerMove::Top:
        return wndMoveTop(scrnID, wndID);
    case ELayerMove::Bottom:
        return wndMoveBottom(scrnID, wndID);
    }
    return 0;
}
