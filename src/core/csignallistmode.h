#pragma once

#include <QStandardItemModel>

// Signal and camera lists of the input-group page: drags the row as the
// record form of "signalDrag" (its id, then zero bytes).
// Only the first index of a drag counts; none gives no payload. Whether an
// item can be dragged is the item's own flag, set by the data object.
class CSignalListMode : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit CSignalListMode(QObject* parent = nullptr);

    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
};
