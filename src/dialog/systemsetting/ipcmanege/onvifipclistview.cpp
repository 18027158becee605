/*
 * Turns left clicks on a row's check area into signals and leaves the model alone; the receiver
 * changes the ticks and sends the new count back through SetCheckCount(). A signalID of -1 in the
 * row data marks the header.
 */
#include "dialog/systemsetting/ipcmanege/onvifipclistview.h"

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "dialog/systemsetting/ipcmanege/onviflistdelegate.h"

#include <QMouseEvent>

OnvifIpcListView::OnvifIpcListView(QWidget* parent)
    : CClickListView(parent)
    , _listDelegate(new OnvifListDelegate(this))
{
    setItemDelegate(_listDelegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor(33, 35, 38));
    setPalette(pal);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) {
        OnClicked(index);
        viewport()->update();
    });
    // The second press of a quick pair arrives as doubleClicked, so it is handled like a click.
    connect(this, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        if (isLeftMouse())
            OnClicked(index);
        viewport()->update();
    });
}

void OnvifIpcListView::SetCheckCount(int count)
{
    _listDelegate->SetCheckCount(count);
    // The count is not model data, so no change signal would repaint the header.
    viewport()->update();
}

QRect OnvifIpcListView::checkArea(const QModelIndex& index) const
{
    const sIPCInfo row = index.data(ItemIdRole).value<sIPCInfo>();
    const QString number = row.signalID == -1 ? tr("序号") + QStringLiteral("(%1)").arg(index.row())
                                              : QString::number(index.row());
    const int height = visualRect(index).height();
    return QRect(MARGIN_L_R, (height - IMG_WID_HEI) / 2,
                 IMG_WID_HEI + ICON_TEXT_SPACE + fontMetrics().horizontalAdvance(number), IMG_WID_HEI);
}

// The click is made relative to the row, as checkArea() expects: (20, 95) on a row whose top is at
// 84 becomes (20, 11), inside a box starting at (16, 6). The header asks for the opposite of its
// present tick.
void OnvifIpcListView::OnClicked(const QModelIndex& index)
{
    if (!index.isValid() || !isLeftMouse())
        return;
    const QPoint p = clickPos() - visualRect(index).topLeft();
    if (!checkArea(index).contains(p))
        return;
    const sIPCInfo row = index.data(ItemIdRole).value<sIPCInfo>();
    if (row.signalID == -1)
        emit SigAllCheckChanged(!row.check);
    else
        emit SigItemCheck(row.signalID);
}

void OnvifIpcListView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    CClickListView::mousePressEvent(event);
}
