#pragma once
// Input grid of the matrix page: the input signals an operator may route, as
// draggable live preview tiles, one page at a time. Cameras, clip signals
// and hidden inputs are not listed.

#include <vector>

#include "core/csignalsource.h"
#include "cprotocoldata.h"
#include "dialog/matrixmanage/cmatrixtilegrid.h"

class CInputWidget : public CMatrixTileGrid
{
    Q_OBJECT
public:
    explicit CInputWidget(QWidget* parent = nullptr);

    void updatePreviewState() override;
    int64_t selectedSignalID() const { return _select_singalID; }

public slots:
    // The signal store changed.
    void onSignalData();
    void onSetChecked(int64_t signalId);

protected:
    int collectItems() override;
    QWidget* createTile(QWidget* page) override;
    void showItem(QWidget* tile, int index) override;

private:
    static const int m_nVertSpace = 40;
    // The inputs listed, in the snapshot they point into; records are made
    // only for the tiles shown.
    CSignalSource::SignalSnapshot m_signals;
    std::vector<const sSignalInfo*> m_items;
    int64_t _select_singalID = 0;
};
