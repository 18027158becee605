#pragma once

#include <QStandardItemModel>

// The camera tree of the signal list: drags the camera as the text form of
// "signalDrag" (its id in decimal).
// Only the first index of a drag counts; none gives no payload. Whether an
// item can be dragged is the item's own flag, set by the data object.
class CIPCListMode : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit CIPCListMode(QObject* parent = nullptr);

    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};
