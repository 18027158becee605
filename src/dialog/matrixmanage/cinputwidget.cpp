/*
 * Fills a paged tile grid with the routable input signals and keeps one of them selected.
 * collectItems() takes a snapshot of the signal store and keeps pointers into it, and showItem()
 * later builds the record for a tile from its index in that list. A signal picked on a tile comes
 * back through onSetChecked(), which updates the tiles.
 */
#include "dialog/matrixmanage/cinputwidget.h"

#include "core/cconfig.h"
#include "dialog/matrixmanage/cmatrixsignaltile.h"
#include "utils.h"

CInputWidget::CInputWidget(QWidget* parent)
    : CMatrixTileGrid(tr("暂无视频输入"), m_nVertSpace, m_nVertSpace, parent)
{
}

void CInputWidget::onSignalData()
{
    if (isVisible()) {
        refreshWidget();
    }
}

void CInputWidget::onSetChecked(int64_t signalId)
{
    _select_singalID = signalId;
    for (QWidget* tile : tiles()) {
        static_cast<MatrixInputTile*>(tile)->setSelected(signalId);
    }
}

int CInputWidget::collectItems()
{
    // Cleared before m_signals is replaced, because the pointers lead into the snapshot it holds.
    m_items.clear();
    const CSignalSource::IndexedSignals signalsNow = CSignalSource::getInstance()->indexedSignals();
    m_signals = signalsNow.list;
    std::vector<qint64> ids;
    getIPCSignalIdList(ids, false);
    for (qint64 id : ids) {
        // Cameras and clips (their main signal's id) are not routed; an id
        // that names both a signal and a camera stands for the signal.
        const sSignalInfo* signal = signalsNow.find(id);
        // An id without a signal gives null here and is skipped.
        if (signal && signal->right != e_hide && signal->sourceID == 0)
            m_items.push_back(signal);
    }
    return int(m_items.size());
}

QWidget* CInputWidget::createTile(QWidget* page)
{
    auto* tile = new MatrixInputTile(TILE_PREVIEW_W, TILE_BORDER_W, page);
    connect(tile, &MatrixInputTile::sigSignalSelect, this, &CInputWidget::onSetChecked);
    return tile;
}

void CInputWidget::showItem(QWidget* widget, int index)
{
    auto* tile = static_cast<MatrixInputTile*>(widget);
    sISBasicInfo info;
    getSignalBasicInfo(*m_items.at(size_t(index)), info);
    tile->setSignalID(info.signalID);
    // The selection is kept as a signal id, not as a tile, so a tile that is given another signal
    // still shows the right state.
    tile->setSelected(_select_singalID);
    tile->updateTitleData(info);
    tile->setEnableDrag(info.right != e_hide);
}

void CInputWidget::updatePreviewState()
{
    const bool on = CConfig::getInstance()->isScrnPreveiewOpen();
    for (QWidget* tile : tiles()) {
        auto* input = static_cast<MatrixInputTile*>(tile);
        on ? input->addRender() : input->removeRender();
    }
}
