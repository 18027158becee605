#pragma once
// Drop-down picker of the switch bar: a searchable list of the screen
// groups the operator may see, the current one marked. A click on a row
// accepts it; a release outside the popup rejects it.

#include <QDialog>
#include <QModelIndex>
#include <vector>

#include "core/cscrnwidgetdata.h"

class CResearchEdit;
class QLabel;
class QListView;
class QStandardItemModel;

class ScrnBtnListView : public QDialog
{
    Q_OBJECT
public:
    explicit ScrnBtnListView(QWidget* parent = nullptr);

    void SetScrnBtnData(const std::vector<sScrnSwitchBtn>& list, int64_t curScrnID, int viewMaxHeight);
    QModelIndex GetCurrentIndex() const { return _scrnIndex; }

    CResearchEdit* searchEdit() const { return _scrnResearch; }
    QListView* listView() const { return _listView; }

public slots:
    void OnResearchScrnName(QString text);
    void OnScrnSelected(const QModelIndex& index);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CResearchEdit* _scrnResearch = nullptr;
    QLabel* _lineLabel = nullptr;
    QListView* _listView = nullptr;
    QStandardItemModel* _model = nullptr;
    std::vector<sScrnSwitchBtn> _vSwitchBtn;
    QModelIndex _scrnIndex;
    int64_t _curSelectID = 0;
    int _viewMaxHeight = 0;
};
