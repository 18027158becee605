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
    m_items.clear();
    std::vector<qint64> ids;
    getIPCSignalIdList(ids, false);
    for (qint64 id : ids) {
        sISBasicInfo info;
        // Cameras (sourceID -1) and clips (their main signal's id) are not routed.
        if (getIPCSignalBasicInfo(id, info) && info.right != e_hide && info.sourceID == 0) {
            m_items.push_back(info);
        }
    }
    return int(m_items.size());
}

QWidget* CInputWidget::createTile(QWidget* page)
{
    auto* tile = new MatrixInputTile(TILE_PREVIEW_W, 2, page);
    connect(tile, &MatrixInputTile::sigSignalSelect, this, &CInputWidget::onSetChecked);
    return tile;
}

void CInputWidget::showItem(QWidget* widget, int index)
{
    auto* tile = static_cast<MatrixInputTile*>(widget);
    const sISBasicInfo& info = m_items.at(size_t(index));
    tile->setSignalID(info.signalID);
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
