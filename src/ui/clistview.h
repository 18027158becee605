#pragma once
// One-column list of groups, commands, nodes or users whose rows carry an
// sListInfo. Highlights the current row, shows a delete square on the
// hovered row, honours the operator's right on the list, shows the row's IP
// in a tooltip and reports clicks with the row's id.

#include <QListView>
#include <QPersistentModelIndex>

#include <functional>

#include "commonDefine.h"

class CListDelegate;
class CToolTips;

class CListView : public QListView
{
    Q_OBJECT
public:
    CListView(bool hasDeleteBtn, QWidget* parent = nullptr);

    void SetRight(ERights right);
    void setCurGroupId(qint64 id);
    void setLeftSpace(int space);
    void setDeleteBtnEnable(bool enable);
    void SetDelegateBgColor(QColor colour);
    int GetRowHeight() const;
    void SetShowIpTips(bool enable, bool left);
    void SetPressedWitchItem(bool enable) { _bPressedWitchItem = enable; }
    void setRightMouseEnable(bool enable) { m_bRightMouseEnable = enable; }
    void setDoubleClickedEnable(bool enable) { m_bDoubleClickEnable = enable; }
    bool researchItem(QString name);
    bool researchItem(qint64 id);

    CListDelegate* listDelegate() const { return m_pListDelegate; }
    CToolTips* ipTips() const { return _ipTips; }

signals:
    void sigCurGroupChanged(int64_t itemId);
    void sigDeleteGroup(int64_t itemId);
    void sigRightBtnclicked(int64_t itemId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The click rules on a row; pos is where the mouse event happened (viewport).
    void slotClicked(const QModelIndex& index, const QPoint& pos);
    bool selectFirst(const std::function<bool(const struct sListInfo&)>& match);

    ERights _handleright = e_all_right;
    bool m_bIsLeftMouse = true;
    CListDelegate* m_pListDelegate = nullptr;
    bool m_bHasDeleteBtn;
    bool m_bRightMouseEnable = false;
    bool m_bDoubleClickEnable = false;
    bool _bPressedWitchItem = false;
    bool _isShowIpTips = false;
    bool _isShowViewLeft = false;
    CToolTips* _ipTips = nullptr;
    QPersistentModelIndex _curIndex;
    QPersistentModelIndex m_pressIndex;
};
