#include "cnodemode.h"

#include "dragpayload.h"
#include "itemroles.h"

#include <QMimeData>

CNodeMode::CNodeMode(QObject* parent)
    : QStandardItemModel(parent)
{
}

QMimeData* CNodeMode::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    // A role that holds something else gives the default row: id 0, no address.
    const sListInfo row = indexes.first().data(ItemIdRole).value<sListInfo>();
    auto* mime = new QMimeData;
    DragPayload::setNodeInfo(*mime, DragPayload::nodeInfo(row));
    return mime;
}

Qt::ItemFlags CNodeMode::flags(const QModelIndex& index) const
{
    return QStandardItemModel::flags(index);
}
