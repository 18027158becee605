/*
 * Builds the request frames of the command library. The methods assemble a JSON object from their
 * arguments and pass it with a request code and sub flag 0 to generateProtocolData(), which fills
 * the caller's buffer; nothing is sent here. Ids go through idValue(), which may return a
 * placeholder object instead of a number, so its result is inserted untouched and must not be read
 * back as one.
 */
#include "centerctrldatagen.h"

namespace {

// Shared by deleting and sending commands. Order and repeats are kept, so 5, 5, 9 is written as
// [5, 5, 9], and an empty list still writes the key with an empty array.
QJsonObject commandIds(const std::vector<int64_t>& cmdIDArray)
{
    QJsonArray ids;
    for (const int64_t id : cmdIDArray)
        ids.append(CDataGenBase::idValue(id));
    return QJsonObject{{QStringLiteral("cmdIDArray"), ids}};
}

// Creating and renaming a group send the same two keys, so a key changed here changes for both.
QJsonObject groupObject(const CenterCtrlCmdGroup& group)
{
    return QJsonObject{
        {QStringLiteral("groupID"), CDataGenBase::idValue(group.groupID)},
        {QStringLiteral("groupName"), CDataGenBase::textValue(group.groupName)},
    };
}

} // namespace

void CenterCtrlDataGen::SetCenterCtrlCmdDataGen(const CenterCtrlCmd& cmd, QByteArray& data) const
{
    // QJsonObject keeps its keys sorted, so the order of these lines does not reach the frame.
    const QJsonObject body{
        {QStringLiteral("cmdID"), idValue(cmd.cmdID)},
        {QStringLiteral("cmdName"), textValue(cmd.cmdName)},
        {QStringLiteral("controlDevice"), idValue(cmd.controlDevice)},
        {QStringLiteral("cmdGroupID"), idValue(cmd.cmdGroupID)},
        {QStringLiteral("cmdType"), cmd.cmdType},
        {QStringLiteral("controlType"), cmd.controlType},
        {QStringLiteral("destIP"), textValue(cmd.destIP)},
        {QStringLiteral("destPort"), cmd.destPort},
        {QStringLiteral("lanType"), cmd.lanType},
        {QStringLiteral("destCom"), idValue(cmd.destCom)}, // packed 64-bit serial settings
        {QStringLiteral("dataType"), cmd.dataType},
        {QStringLiteral("data"), textValue(cmd.data)},
    };
    generateProtocolData(host_set_ctrl_cmd, 0, body, data);
}

void CenterCtrlDataGen::DeleteCenterCtrlCmdDataGen(const std::vector<int64_t>& cmdIDArray, QByteArray& data) const
{
    generateProtocolData(host_delete_ctrl_cmd, 0, commandIds(cmdIDArray), data);
}

void CenterCtrlDataGen::CreateCmdGroupDataGen(const CenterCtrlCmdGroup& group, QByteArray& data) const
{
    generateProtocolData(host_create_ctrl_cmd_group, 0, groupObject(group), data);
}

void CenterCtrlDataGen::DeleteCtrlCmdGroupDataGen(int64_t groupID, QByteArray& data) const
{
    generateProtocolData(host_delete_ctrl_cmd_group, 0, QJsonObject{{QStringLiteral("groupID"), idValue(groupID)}}, data);
}

void CenterCtrlDataGen::RenameCmdGroupDataGen(const CenterCtrlCmdGroup& group, QByteArray& data) const
{
    generateProtocolData(host_rename_ctrl_cmd_group, 0, groupObject(group), data);
}

void CenterCtrlDataGen::GetCmdGroupListDataGen(QByteArray& data) const
{
    generateProtocolData(host_get_ctrl_cmd_group, 0, QJsonObject(), data);
}

void CenterCtrlDataGen::GetCmdFromGroupIDDataGen(int64_t groupID, QByteArray& data) const
{
    // The same body as for deleting a group: only the request code separates reading group 7 from
    // deleting it.
    generateProtocolData(host_get_ctrl_cmd_from_group, 0, QJsonObject{{QStringLiteral("groupID"), idValue(groupID)}}, data);
}

void CenterCtrlDataGen::SendCenterCtrlCmdDataGen(const std::vector<int64_t>& cmdIDArray, QByteArray& data) const
{
    generateProtocolData(host_send_ctrl_cmd, 0, commandIds(cmdIDArray), data);
}
