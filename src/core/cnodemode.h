#pragma once

#include <QStandardItemModel>

// Device-node lists: drags a node as "nodeDrag" (its id and the four parts
// of its IPv4 address).
// Only the first index of a drag counts; none gives no payload. Whether an
// item can be dragged is the item's own flag, set by the data object.
class CNodeMode : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit CNodeMode(QObject* parent = nullptr);

    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};
