#pragma once
// Left column of the central-control page: the command groups, the
// all-commands entry among them. A right click on a row offers new group
// (all-commands entry) or rename and delete (a stored group) while editing is
// allowed.

#include <QWidget>

#include <cstdint>

class CListView;
class QMenu;
class QStandardItemModel;

class CenterCtrlListview : public QWidget
{
    Q_OBJECT
public:
    explicit CenterCtrlListview(QWidget* parent = nullptr);

    void SetEnableCtl(bool enable);
    void UpdateGroupModel(QStandardItemModel* model);
    CListView* listView() const { return _listView; }

    // The context menu of a group row, not yet shown (tests read its entries).
    QMenu* createMenu(int64_t groupID);

signals:
    void SigCurrentItemChanged(int64_t groupID);
    void SigDeleteItem(int64_t groupID);
    void SigRenameGroupName(int64_t groupID);
    void SigAddNewGroup();

private slots:
    void DispalyMenu(int64_t groupID);

private:
    CListView* _listView = nullptr;
    QStandardItemModel* _model = nullptr;
};
