/*
 * Turns left clicks on a row's check area into SigItemClicked with the preset id stored in the
 * row. Both mouse signals lead to OnClicked, which tests the click against the delegate's check
 * box, and the viewport is then repainted to show any flag the editor has changed.
 */
#include "dialog/scrn/scrndialog/loopscenelistview.h"

#include "dialog/scrn/scrndialog/loopscenedelegate.h"

LoopSceneListView::LoopSceneListView(QWidget* parent)
    : CClickListView(parent)
{
    setObjectName(QStringLiteral("LoopListView"));
    _sceneDelegate = new LoopSceneDelegate(this);
    setItemDelegate(_sceneDelegate);
    setSpacing(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setMouseTracking(true);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        OnClicked(index, false);
        viewport()->update();
    });
    // Passes false as well, so a double click counts just inside the check area.
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        OnClicked(index, false);
        viewport()->update();
    });
}

LoopSceneListView::~LoopSceneListView()
{
    // Detached first, so the view does not keep a pointer to a deleted delegate. Deleting it also
    // takes it off the view's child list, which prevents a second delete.
    setItemDelegate(nullptr);
    delete _sceneDelegate;
}

void LoopSceneListView::SetRowHeight(int height)
{
    _sceneDelegate->SetRowHeight(height);
}

void LoopSceneListView::SetCurGroupId(int64_t id)
{
    if (_sceneDelegate)
        _sceneDelegate->SetCurGroupId(id);
}

// Four pixels wider on each side than the drawn box, to make it easier to hit: a box from 8 to 24
// accepts clicks from 4 to 28.
QRectF LoopSceneListView::GetClickedRect() const
{
    return _sceneDelegate->GetCheckRect().adjusted(-SPACE_4PX, -SPACE_4PX, SPACE_4PX, SPACE_4PX);
}

void LoopSceneListView::OnClicked(const QModelIndex& index, const bool& isDoubleClick)
{
    if (!index.isValid() || !isLeftMouse())
        return;
    const int64_t id = index.data(Qt::UserRole + 1).toLongLong();
    // Made relative to the row, because GetClickedRect is too.
    const QPoint p = clickPos() - visualRect(index).topLeft();
    if (GetClickedRect().contains(p)) {
        emit SigItemClicked(id);
    } else if (isDoubleClick) {
        SetCurGroupId(id);
        emit SigItemClicked(id);
    }
}
