#pragma once

#include <QListView>

#include <cstdint>
#include <vector>

#include "commonDefine.h"
#include "cprotocoldata.h"

class ListContentDelegate;

// Rows of the command list. Classifies each click by the part of the row it
// hit and reports it with the row's id.
class ListContentView : public QListView
{
    Q_OBJECT
public:
    explicit ListContentView(QWidget* parent = nullptr);
    ~ListContentView() override;

    void SetContentLayout(const std::vector<StrIntInfo>& columns);
    void SetShowSendBtn(bool show);
    void SetRowHeight(int height);
    void SetCurGroupId(int64_t id);
    void SetEnabled(bool enabled);
    // Recomputes the gap between columns from the view's width.
    void ReSizeWidget();
    ListContentDelegate* contentDelegate() const { return _listDelegate; }

signals:
    // The rows' width changed (the header fits its titles to it).
    void rowWidthChanged(int widthPx);
    void SigShowScrollBar(bool bShowScrollBar);
    void SigListItemClicked(ClickType type, int64_t groupID);

public slots:
    void SlotClicked(const QModelIndex& index, bool isDoubleClick);
    QRect GetClickedRect(ClickType type, int num = 0) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    ListContentDelegate* _listDelegate;
    bool _isLeftMouse = true;
    bool _bHandleRight = true;
    std::vector<int> _contentLen;
    // Where the last press happened, in viewport coordinates: the click is
    // classified by it rather than by wherever the cursor is now.
    QPoint _pressPos;
};
