#pragma once
// The user table: one account per row, painted by RightTableDelegate. It
// turns a left click into a click kind by the role rule (only weaker roles
// may be marked, switched or deleted; the own row may only be opened) and
// reports it with the account id; it changes no data itself. Clicks are
// hit-tested at the mouse event's own position.

#include <QListView>

#include "commonDefine.h"

class RightTableDelegate;

class RightMainTableView : public QListView
{
    Q_OBJECT
public:
    explicit RightMainTableView(QWidget* parent = nullptr);

    void SetCurRole(int role);
    int curRole() const { return _curRole; }
    void SetCurUserID(qint64 userID);
    void SetEnabled(bool enable);
    bool isHandleEnabled() const { return _bHandleRight; }
    void SetRowHeight(int height);
    RightTableDelegate* delegate() const { return _rightDelegate; }

signals:
    void SigItemClicked(ClickType type, qint64 userID);
    void SigShowScrollBar(bool bShowScrollBar);
    // The rows' width changed (the header fits its titles to it).
    void rowWidthChanged(int widthPx);

public slots:
    void OnClicked(const QModelIndex& index, bool isDoubleClick);
    // Hit area of a click kind, relative to the row's top-left corner.
    QRect GetClickedRect(ClickType type, int state, int num) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _bHandleRight = true;
    RightTableDelegate* _rightDelegate = nullptr;
    bool _isLeftMouse = true;
    const int SPACE_4PX = 4;
    int _curRole = e_operator;
    qint64 _curLoginUserID = 0;
    QPoint _eventPos; // position of the mouse event being handled, view coordinates
};
