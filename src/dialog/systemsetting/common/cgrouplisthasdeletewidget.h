#pragma once

#include <QWidget>

#include <cstdint>

class QPushButton;
class QStandardItemModel;
class CListView;
class CResearchEdit;
class CToolTips;

// Titled list of groups (seats, cameras, bindings) with an add button, an
// optional search edit, per-row delete icons and a right-click menu (add,
// rename, delete). The page owns the model and answers the signals.
class CGroupListHasDeleteWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CGroupListHasDeleteWidget(const QString& listName, QWidget* parent = nullptr);

    void setEnableCtl(bool enable);
    void SetShowResearchEdit();
    void updateGroupData(QStandardItemModel* model);
    void SetAddEnable(bool enable);
    void SetDeleteBtnEnable(bool enable);
    void SetRightMouseEnable(bool enable);
    void SetShowTips(bool show);
    // Selects the row with that id, or with selectFirst the first row when
    // none has it; otherwise only marks the id as current.
    void setCurGroupFromGroupID(int64_t groupID, bool selectFirst);

    CListView* listView() const { return m_pListView; }
    QPushButton* addButton() const { return m_pAddGroupBtn; }
    CResearchEdit* researchEdit() const { return _research; }

signals:
    void sigCurrentItemChanged(int64_t groupID);
    void sigDeleteItem(int64_t groupID);
    void sigRenameGroupName(int64_t groupID);
    void sigAddNewGroup();
    void SigResearchFinish(QString text);

private slots:
    void dispalyMenu(int64_t groupID);

private:
    void selectRow(int row);

    QWidget* m_pTitleWidget;
    QPushButton* m_pAddGroupBtn;
    CResearchEdit* _research;
    CListView* m_pListView;
    CToolTips* _ipTips = nullptr;
    int64_t m_nGroupID = -1;
    QString m_listName;
    QStandardItemModel* m_pModel;
};
