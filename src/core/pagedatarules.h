#pragma once
// Rules every page data object shares: the name order of its lists, the
// name filter, paging, and how one list row is made.

#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "core/cnameorder.h"
#include "utils.h"

#include <QFont>
#include <QSize>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <string>
#include <vector>

namespace pagedata {

// Stable sort by the program's name order: records with equal names keep the
// order in which they were added.
template<class T>
void sortByName(std::vector<T>& records, std::string T::*name)
{
    std::stable_sort(records.begin(), records.end(),
                     [name](const T& a, const T& b) { return CompareByname(a.*name, b.*name); });
}

// Case-sensitive substring test; an empty filter lets everything through.
inline bool passesFilter(const std::string& name, const QString& filter)
{
    return filter.isEmpty() || name.find(filter.toStdString()) != std::string::npos;
}

// Whether the record numbered `number` (from 1) is on `page` (from 1) of
// `pageSize` rows.
inline bool isOnPage(qint64 number, int page, int pageSize)
{
    return qint64(page - 1) * pageSize < number && number <= qint64(page) * pageSize;
}

// A list row carrying an sListInfo: 32 pixels high, a 12-pixel font.
inline QStandardItem* newListItem(const QString& text, const sListInfo& info, bool draggable)
{
    auto* item = new QStandardItem(text);
    item->setData(QVariant::fromValue(info), ItemIdRole);
    item->setDragEnabled(draggable);
    item->setSizeHint(QSize(0, 32));
    QFont font = item->font();
    font.setPixelSize(12);
    item->setFont(font);
    return item;
}

// A row as newListItem makes it, copied from `prototype` (a newListItem row):
// a list of thousands of rows sets only each row's own text and record.
inline QStandardItem* listItemFrom(const QStandardItem& prototype, const QString& text, const sListInfo& info)
{
    QStandardItem* item = prototype.clone();
    item->setText(text);
    item->setData(QVariant::fromValue(info), ItemIdRole);
    return item;
}

// Appends `rows` in one insertion, so the views follow one change, not one
// per row.
inline void appendRows(QStandardItemModel& model, const QList<QStandardItem*>& rows)
{
    if (!rows.isEmpty())
        model.invisibleRootItem()->appendRows(rows);
}

inline sListInfo listInfo(qint64 id, const std::string& name)
{
    sListInfo info;
    info.itemId = id;
    info.itemName = name;
    return info;
}

// Name with a three-digit counter ("USER001"), the first one `taken` does not refuse.
template<class Taken>
QString firstFreeName(const QString& base, Taken taken)
{
    for (qint64 counter = 1;; ++counter) {
        const QString name = base + QString::number(counter).rightJustified(3, QLatin1Char('0'));
        if (!taken(name))
            return name;
    }
}

} // namespace pagedata
