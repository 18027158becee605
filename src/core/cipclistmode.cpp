/*
 * Makes camera rows draggable as data: the id under ItemIdRole of the first dragged index is
 * written into a new QMimeData, which the caller owns.
 */
#include "cipclistmode.h"

#include "dragpayload.h"
#include "itemroles.h"

#include <QMimeData>

CIPCListMode::CIPCListMode(QObject* parent)
    : QStandardItemModel(parent)
{
}

QMimeData* CIPCListMode::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    DragPayload::setSignalText(*mime, indexes.first().data(ItemIdRole).toLongLong());
    return mime;
}

Qt::ItemFlags CIPCListMode::flags(const QModelIndex& index) const
{
    return QStandardItemModel::flags(index);
}
