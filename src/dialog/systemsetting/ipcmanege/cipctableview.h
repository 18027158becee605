#pragma once
// The camera table: a list view whose rows the delegate paints as table
// rows. It reports clicks on a row's check area, edit and delete icons, and
// double clicks, by camera id.

#include <QListView>

#include "commonDefine.h"

class CIpcTableDelegate;

class CIpcTableView : public QListView
{
    Q_OBJECT
public:
    explicit CIpcTableView(QWidget* parent = nullptr);

    void SetEnabled(bool enabled);
    void SetCurGroupId(int64_t id);
    void SetRowHeight(int height);
    CIpcTableDelegate* delegate() const { return m_pListDelegate; }

signals:
    void sigItemCheck(int64_t signalID);
    void SigItemEdit(int64_t signalID);
    void SigItemDelete(int64_t signalID);
    // The rows' width changed (the header fits its titles to it).
    void rowWidthChanged(int widthPx);
    void sigDoubleClickItem(int64_t signalID);
    void sigRightBtnclicked(int64_t signalID);
    void SigShowScrollBar(bool visible);

public slots:
    void slotClicked(const QModelIndex& index, bool isDoubleClick);
    QRect GetClickedRect(ClickType type, int num = 0) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    CIpcTableDelegate* m_pListDelegate = nullptr;
    bool m_bIsLeftMouse = true;
    bool _bHandleRight = true;
    // Where the click that clicked/doubleClicked reports happened: the event's
    // own position, never the cursor's, which may have moved since.
    QPoint m_lastClickPos;
    const int SPACE_4PX = 4;
};
