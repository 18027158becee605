#pragma once
// Output grid of the matrix page: the matrix output nodes as tiles that take
// a dropped input, one page at a time, in the manager's order.

#include <vector>

#include "cprotocoldata.h"
#include "dialog/matrixmanage/cmatrixtilegrid.h"

class CMatrixManageWidgetData;
class COutputDecoderWidget;

class COutputWidget : public CMatrixTileGrid
{
    Q_OBJECT
public:
    explicit COutputWidget(CMatrixManageWidgetData* data, QWidget* parent = nullptr);

    void updatePreviewState() override;
    // Every tile shows the input its node is bound to now.
    void updateInputOutputBind();
    void UpdateSingleOutputBind(int64_t decoderID);
    // Whether the output nodes have come from the manager: until then the
    // empty grid says that they have not (`refused`: that the manager
    // refused their last read), not that there are none.
    void showReadState(bool came, bool refused);

signals:
    void sigVideoSwitch(sVideoMatrixInfo info);
    void SigUnbindSingleVideo(int64_t decoderID);

public slots:
    // The node list was replaced.
    void onDecoderData();

protected:
    int collectItems() override;
    QWidget* createTile(QWidget* page) override;
    void showItem(QWidget* tile, int index) override;

private:
    void applyRoute(COutputDecoderWidget* tile, int64_t signalID, bool previewOn);

    static const int m_nVertSpace = 10;
    static const int m_nNodeNameH = 30;
    CMatrixManageWidgetData* m_pData = nullptr;
    std::vector<sVideoMatrixInfo> m_items;
};
