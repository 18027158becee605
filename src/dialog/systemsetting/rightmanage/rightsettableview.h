#pragma once
// The list of the rights selector: one row per right, painted by
// RightSetDelegate. A left click on a toggle (with its text) or on a radio
// (with its label) is reported; the view changes no data itself. Clicks are
// hit-tested at the mouse event's own position.

#include <QListView>

#include "commonDefine.h"

class RightSetDelegate;

class RightSetTableview : public QListView
{
    Q_OBJECT
public:
    explicit RightSetTableview(QWidget* parent = nullptr);

    void SetRightType(ERightType type) { _rightType = type; }
    ERightType rightType() const { return _rightType; }
    void SetModifyRight(bool enable);
    void SetCurUserID(qint64 userID);
    void SetRowHeight(int height);
    RightSetDelegate* delegate() const { return _rightDelegate; }

    // Click area of a radio column (its icon and label), relative to the row.
    QRectF GetClickedRect(ERights type) const;
    // Click area of a toggle with its state text, relative to the row.
    QRectF enableClickRect(bool isEnable) const;

signals:
    void SigItemClicked(ERights type, qint64 groupID);
    void SigItemClickEnable(qint64 groupID);

public slots:
    void OnClicked(const QModelIndex& index, bool isDoubleClick);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void HandleEnableClicked(const QPoint& point, qint64 itemID, bool isEnable);
    void HandleRadioClicked(const QPoint& point, qint64 itemID);

    RightSetDelegate* _rightDelegate = nullptr;
    bool _isLeftMouse = true;
    ERightType _rightType = e_korvane_right;
    const int SPACE_4PX = 4;
    bool _modifyRight = true;
    QPoint _eventPos; // position of the mouse event being handled, view coordinates
};
