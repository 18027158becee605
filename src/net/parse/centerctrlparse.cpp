/*
 * Decodes the replies about control commands and their groups. parseData routes each pack by its
 * command code: the two list replies become record lists keyed by id, while the replies to changes
 * and sends go through handleResultOnly. Other codes are ignored.
 */
#include "centerctrlparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

int CenterCtrlParse::parseData(const sCmdPack& pack)
{
    switch (pack.cmdType) {
    case server_send2host_get_ctrl_cmd_group:
        GetCmdGroupList(pack);
        break;
    case server_send2host_get_ctrl_cmd_from_group:
        GetCmdFromGroupID(pack);
        break;
    // Result-only; the duplicate-name results pass through unchanged.
    case server_send2host_set_ctrl_cmd:
    case server_send2host_delete_ctrl_cmd:
    case server_send2host_create_ctrl_cmd_group:
    case server_send2host_delete_ctrl_cmd_group:
    case server_send2host_rename_ctrl_cmd_group:
    case server_send2host_send_ctrl_cmd:
        handleResultOnly(pack);
        break;
    default:
        break;
    }
    return 1;
}

int CenterCtrlParse::GetCmdGroupList(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_get_ctrl_cmd_group>(pack, [](const QJsonArray& data, CenterCtrlCmdGroupList& list) {
        // Group 0 is the client's own all-commands entry; the manager's groups have ids.
        return CJsonReader::readKeyedList("15606 command groups", data, list,
            [](const QJsonObject& object, CenterCtrlCmdGroup& group) {
                const CJsonReader in(object);
                // An id that is missing, not a number or 0 reads as 0, and readKeyedList drops
                // such a group after decoding, so a reply cannot add a second group 0.
                group.groupID = in.id("groupID");
                group.groupName = in.text("groupName");
            },
            [](const CenterCtrlCmdGroup& group) { return group.groupID; });
    });
}

int CenterCtrlParse::GetCmdFromGroupID(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_get_ctrl_cmd_from_group>(pack, [](const QJsonArray& data, CenterCtrlCmdList& list) {
        return CJsonReader::readKeyedList("15607 commands", data, list, [](const QJsonObject& object, CenterCtrlCmd& cmd) {
            const CJsonReader in(object);
            cmd.cmdID = in.id("cmdID");
            cmd.cmdName = in.text("cmdName");
            cmd.controlDevice = in.id("controlDevice");
            // Only cmdID decides whether an entry is kept; a command whose cmdGroupID reads as 0
            // stays in the list.
            cmd.cmdGroupID = in.id("cmdGroupID");
            cmd.cmdType = in.integer("cmdType");
            cmd.controlType = in.integer("controlType");
            cmd.destIP = in.text("destIP");
            // The integer rule takes whole 32-bit numbers only: 8080 stays 8080, but 8080.5 or the
            // string "8080" gives 0. The id rule used for destCom truncates instead, so 3.7 gives
            // 3.
            cmd.destPort = in.integer("destPort");
            cmd.lanType = in.integer("lanType");
            cmd.destCom = in.id("destCom");
            cmd.dataType = in.integer("dataType");
            cmd.data = in.text("data");
        }, [](const CenterCtrlCmd& cmd) { return cmd.cmdID; });
    });
}
