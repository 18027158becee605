/*
 * Fills a paged grid with output tiles and keeps their bound input and preview in step with the
 * widget data. The base grid gets its content through three overrides: collectItems() copies the
 * routes into m_items, createTile() builds a tile and showItem() fills it from that copy by index,
 * so the copy has to be taken first. Route changes bypass the copy: the two bind methods ask the
 * data again and touch just the tiles that exist now. What a tile signals is passed on unchanged.
 */
#include "dialog/matrixmanage/coutputwidget.h"

#include "core/cconfig.h"
#include "core/cmatrixmanagewidgetdata.h"
#include "dialog/matrixmanage/coutputdecoderwidget.h"

COutputWidget::COutputWidget(CMatrixManageWidgetData* data, QWidget* parent)
    : CMatrixTileGrid(tr("暂无视频输出"), m_nVertSpace, m_nNodeNameH + m_nVertSpace, parent)
    , m_pData(data)
{
}

void COutputWidget::showReadState(bool came, bool refused)
{
    if (came)
        setEmptyText(tr("暂无视频输出"));
    else if (refused)
        setEmptyText(tr("管理设备拒绝了视频输出的读取或发来的数据无法解析，正在重新读取…"));
    else
        setEmptyText(tr("视频输出尚未从管理设备返回"));
}

void COutputWidget::onDecoderData()
{
    if (isVisible()) {
        refreshWidget();
    }
}

int COutputWidget::collectItems()
{
    // Emptied first, so that without data the grid counts 0 items and not the previous list.
    m_items.clear();
    if (m_pData) {
        m_pData->getVideoMatrixInfo(m_items);
    }
    return int(m_items.size());
}

QWidget* COutputWidget::createTile(QWidget* page)
{
    auto* tile = new COutputDecoderWidget(m_pData, TILE_PREVIEW_W, page);
    connect(tile, &COutputDecoderWidget::sigVideoSwitch, this, &COutputWidget::sigVideoSwitch);
    connect(tile, &COutputDecoderWidget::SigDeleteDecoder, this, &COutputWidget::SigUnbindSingleVideo);
    return tile;
}

void COutputWidget::showItem(QWidget* widget, int index)
{
    auto* tile = static_cast<COutputDecoderWidget*>(widget);
    const sVideoMatrixInfo& route = m_items.at(size_t(index));
    tile->setSignalID(route.signalID);
    tile->setDecoderID(route.decoderID);
    tile->setSelectState(false);
    tile->updateTitleData();
}

void COutputWidget::updatePreviewState()
{
    const bool on = CConfig::getInstance()->isScrnPreveiewOpen();
    for (QWidget* tile : tiles()) {
        auto* output = static_cast<COutputDecoderWidget*>(tile);
        on ? output->addRender() : output->removeRender();
    }
}

// The id goes in first, so that addRender() runs on a tile that already names its new input.
void COutputWidget::applyRoute(COutputDecoderWidget* tile, int64_t signalID, bool previewOn)
{
    tile->setSignalID(signalID);
    previewOn ? tile->addRender() : tile->removeRender();
}

void COutputWidget::updateInputOutputBind()
{
    const bool on = CConfig::getInstance()->isScrnPreveiewOpen();
    std::vector<sVideoMatrixInfo> routes;
    if (m_pData) {
        m_pData->getVideoMatrixInfo(routes);
    }
    // A tile whose node is not among the routes keeps the input and preview it had.
    for (QWidget* widget : tiles()) {
        auto* tile = static_cast<COutputDecoderWidget*>(widget);
        for (const sVideoMatrixInfo& route : routes) {
            if (route.decoderID == tile->getDecoderID()) {
                applyRoute(tile, route.signalID, on);
            }
        }
    }
}

void COutputWidget::UpdateSingleOutputBind(int64_t decoderID)
{
    const bool on = CConfig::getInstance()->isScrnPreveiewOpen();
    // Without data the id is 0, and it is applied to the tile like any other.
    const int64_t signalID = m_pData ? m_pData->GetBindSignalID(decoderID) : 0;
    for (QWidget* widget : tiles()) {
        auto* tile = static_cast<COutputDecoderWidget*>(widget);
        if (tile->getDecoderID() == decoderID) {
            applyRoute(tile, signalID, on);
        }
    }
}
