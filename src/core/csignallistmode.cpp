/*
 * Replaces the standard item model's drag data with a single signal record, leaving item flags to
 * the base class.
 */
#include "csignallistmode.h"

#include "dragpayload.h"
#include "itemroles.h"

#include <QMimeData>

CSignalListMode::CSignalListMode(QObject* parent)
    : QStandardItemModel(parent)
{
}

QMimeData* CSignalListMode::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const sListInfo row = indexes.first().data(ItemIdRole).value<sListInfo>();
    // Created without an owner, so whoever receives it must delete it.
    auto* mime = new QMimeData;
    DragPayload::setSignalRecord(*mime, row.itemId);
    return mime;
}

Qt::ItemFlags CSignalListMode::flags(const QModelIndex& index) const
{
    return QStandardItemModel::flags(index);
}
