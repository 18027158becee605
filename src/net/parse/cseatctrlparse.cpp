/*
 * Turns the replies about operator seats into typed records and reports them under their command.
 * parseData picks a handler by command type, and each handler passes a lambda to handleObjectReply
 * for a single record or to handleArrayReply for a list. Seats and layout presets are keyed by
 * their ids and carry nested cells; commands without a body of interest go to handleResultOnly.
 * The methods keep no state between replies.
 */
#include "cseatctrlparse.h"

#include "cjsonreader.h"
#include "cprotocolDefine.h"
#include "cprotocoldata.h"

// Returns 1 for unknown commands too and drops what the handlers return, so success or failure is
// visible only in what the handlers report.
int CSeatCtrlParse::parseData(const sCmdPack& pack)
{
    switch (pack.cmdType) {
    case server_send2host_seatConfig:
        getSeatConfigState(pack);
        break;
    case server_send2host_userSignal:
        getSeatSignalInfoList(pack);
        break;
    case server_send2host_seatsInfo:
        getSeatAllInfoList(pack);
        break;
    case server_send2host_decoderLayout:
        getSeatDecoderInfo(pack);
        break;
    case server_send2host_layoutSceneList:
        getSeatLayoutSceneList(pack);
        break;
    case server_send2host_createSeat:
    case server_send2host_deleteSeat:
    case server_send2host_saveSeat:
    case server_send2host_clearSeat:
        handleResultOnly(pack);
        break;
    default:
        // Among them, on purpose: 12002, 12004, 12005, 12007-12009 and
        // 12012-12017, which no request of the client asks for.
        break;
    }
    return 1;
}

// Reads one cell of a layout preset. An empty object gives -1 and leaves layout as it was.
int CSeatCtrlParse::getsignalLayout(const QJsonObject& object, sSignalLayoutInfo& layout)
{
    if (object.isEmpty())
        return -1;
    const CJsonReader in(object);
    layout.signalID = in.id("signalID");
    layout.index = in.integer("index");
    return 1;
}

int CSeatCtrlParse::getSeatConfigState(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_seatConfig>(pack, [](const QJsonObject& data, sSeatConfigStaus& record) {
        record.isConfigured = CJsonReader(data).boolean("isConfigured");
    });
}

// Despite the name this reads one record, not a list: a signal and the seat it belongs to. Its ids
// are not checked here.
int CSeatCtrlParse::getSeatSignalInfoList(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_userSignal>(pack, [](const QJsonObject& data, sSeatSignalInfo& record) {
        const CJsonReader in(data);
        record.signalID = in.id("signalID");
        record.seatID = in.id("seatID");
        record.seatName = in.text("seatName");
    });
}

int CSeatCtrlParse::getSeatAllInfoList(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_seatsInfo>(pack, [](const QJsonArray& data, sSeatAllInfoList& list) {
        // The key function returns the seat id that the reader has just filled in, so that id must
        // be read for each entry.
        return CJsonReader::readKeyedList("12006 seats", data, list.vSeatAllInfoList,
                                          [](const QJsonObject& object, sSeatAllInfo& seat) {
            const CJsonReader in(object);
            seat.seatID = in.id("seatID");
            seat.seatName = in.text("seatName");
            seat.rowCount = in.integer("rowCount");
            seat.colCount = in.integer("colCount");
            // A cell's place in the grid is its "index", not its position in the vector. If the
            // first object of the array is empty and the second has index 1, the list holds one
            // cell, at position 0 but with index 1.
            CJsonReader::forEachNonEmptyObject(in.array("decoderInfo"), [&seat](const QJsonObject& cellObject) {
                const CJsonReader cellIn(cellObject);
                sSeatDecoderInfo cell;
                cell.decoderID = cellIn.id("decoderID");
                cell.index = cellIn.integer("index");
                seat.vSeatDecoderInfo.push_back(cell);
            });
        }, [](const sSeatAllInfo& seat) { return seat.seatID; });
    });
}

// The same two fields as a cell in the seat list, but here they form the whole reply, for a single
// decoder.
int CSeatCtrlParse::getSeatDecoderInfo(const sCmdPack& pack)
{
    return handleObjectReply<server_send2host_decoderLayout>(pack, [](const QJsonObject& data, sSeatDecoderInfo& record) {
        const CJsonReader in(data);
        record.decoderID = in.id("decoderID");
        record.index = in.integer("index");
    });
}

int CSeatCtrlParse::getSeatLayoutSceneList(const sCmdPack& pack)
{
    return handleArrayReply<server_send2host_layoutSceneList>(pack, [](const QJsonArray& data, sSeatLayoutSceneList& list) {
        return CJsonReader::readKeyedList("12011 layout presets", data, list.vLayoutScene,
                                          [](const QJsonObject& object, sLayoutScene& scene) {
            const CJsonReader in(object);
            scene.sceneID = in.id("sceneID");
            scene.name = in.text("name");
            scene.layoutType = in.integer("layoutType");
            // As with the seats, empty cells are passed over, so the receiver has to place signals
            // by their index. A preset without any cell still goes into the list, since only its
            // own id is used as key.
            CJsonReader::forEachNonEmptyObject(in.array("signalLayout"), [&scene](const QJsonObject& cellObject) {
                sSignalLayoutInfo cell;
                if (getsignalLayout(cellObject, cell) != 0)
                    scene.vSignalInfo.push_back(cell);
            });
        }, [](const sLayoutScene& scene) { return scene.sceneID; });
    });
}
