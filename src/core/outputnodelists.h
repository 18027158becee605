#pragma once
// The used and free output-node lists that the seat and screen-group pages
// share: sorting, moving a node between the lists, and the list rows. Callers
// hold their own lock around these.

#include "cprotocoldata.h"

#include <QStandardItemModel>
#include <QString>

#include <functional>
#include <string>

namespace outputnodes {

// Both lists by node name (free list first, as the pages have it).
void sort(sNodeListInfo& nodes);

// First the node `usedDecoderID` goes from the used to the end of the free
// list, then the node `notUsedDecoderID` from the free to the end of the used
// list. An id of 0 or below, or one not in the list named, leaves that side alone.
void transfer(sNodeListInfo& nodes, qint64 notUsedDecoderID, qint64 usedDecoderID);

// The IP of the first node with that id, used list first; empty when none.
std::string ipOf(const sNodeListInfo& nodes, qint64 decoderID);

// One list row: the node's plain name as text, and its record.
struct Row
{
    QString text;
    sListInfo info;
};
// Rows of the nodes that pass the name filter, records built by `describe`.
struct Rows
{
    std::vector<Row> free;
    std::vector<Row> used;
};
Rows rows(const sNodeListInfo& nodes, const QString& filter,
          const std::function<sListInfo(const sNodeBasicInfo&)>& describe);

// Rebuilds the two node models; free nodes can be dragged. True when either has a row.
bool fillModels(const Rows& rows, QStandardItemModel& unusedModel, QStandardItemModel& usedModel);

} // namespace outputnodes
