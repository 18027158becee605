/*
 * Manages output nodes as two lists, free and used: sorts them, moves nodes between them, and
 * turns them into filtered rows for two models. Rows are built first as plain data by rows, and
 * fillModels then makes the items from them.
 */
#include "core/outputnodelists.h"

#include "core/pagedatarules.h"

#include <algorithm>

namespace outputnodes {

namespace {

// Does nothing for an id that is not positive or not in from.
void moveNode(std::vector<sNodeBasicInfo>& from, std::vector<sNodeBasicInfo>& to, qint64 decoderID)
{
    if (decoderID <= 0)
        return;
    const auto it = std::find_if(from.begin(), from.end(),
                                 [decoderID](const sNodeBasicInfo& node) { return node.decoderID == decoderID; });
    if (it == from.end())
        return;
    // Copied before the erase, which invalidates the iterator. The node goes to the end, so a
    // sorted list needs sort again.
    to.push_back(*it);
    from.erase(it);
}

} // namespace

void sort(sNodeListInfo& nodes)
{
    pagedata::sortByName(nodes.vNotusedNode, &sNodeBasicInfo::name);
    pagedata::sortByName(nodes.vUsedNode, &sNodeBasicInfo::name);
}

void transfer(sNodeListInfo& nodes, qint64 notUsedDecoderID, qint64 usedDecoderID)
{
    // The used node is freed first. If both ids name the same used node, it goes to the free list
    // and straight back, ending up used. Passing 0 for one id makes the transfer one-way.
    moveNode(nodes.vUsedNode, nodes.vNotusedNode, usedDecoderID);
    moveNode(nodes.vNotusedNode, nodes.vUsedNode, notUsedDecoderID);
}

std::string ipOf(const sNodeListInfo& nodes, qint64 decoderID)
{
    for (const auto* list : {&nodes.vUsedNode, &nodes.vNotusedNode}) {
        for (const sNodeBasicInfo& node : *list) {
            if (node.decoderID == decoderID)
                return node.ip;
        }
    }
    // An empty text means that neither list has the id.
    return std::string();
}

Rows rows(const sNodeListInfo& nodes, const QString& filter,
          const std::function<sListInfo(const sNodeBasicInfo&)>& describe)
{
    Rows out;
    auto add = [&](const std::vector<sNodeBasicInfo>& list, std::vector<Row>& to) {
        for (const sNodeBasicInfo& node : list) {
            if (pagedata::passesFilter(node.name, filter))
                to.push_back(Row{QString::fromStdString(node.name), describe(node)});
        }
    };
    add(nodes.vNotusedNode, out.free);
    add(nodes.vUsedNode, out.used);
    return out;
}

bool fillModels(const Rows& rows, QStandardItemModel& unusedModel, QStandardItemModel& usedModel)
{
    unusedModel.clear();
    usedModel.clear();
    for (const Row& row : rows.free)
        unusedModel.appendRow(pagedata::newListItem(row.text, row.info, true));
    for (const Row& row : rows.used)
        usedModel.appendRow(pagedata::newListItem(row.text, row.info, false));
    // False when both lists came out empty, for instance because the filter matched nothing.
    return unusedModel.rowCount() > 0 || usedModel.rowCount() > 0;
}

} // namespace outputnodes
