/*
 * Builds the seat requests: a method puts its arguments into a JSON object, and
 * generateProtocolData() of the base wraps that with the request code into `data`. No method keeps
 * state, so they may be called in any order. CSender files the finished frame under a request code
 * of its own choice, which must be the one used here.
 */
#include "cseatctrldatagen.h"

void CSeatCtrlDataGen::getAllSeatDataGen(QByteArray& data) const
{
    generateProtocolData(host_seatsInfo, 0, QJsonObject(), data);
}

void CSeatCtrlDataGen::creatSeatDataGen(int64_t seatID, int rowCount, int colCount, const std::string& seatName, QByteArray& data) const
{
    const QJsonObject body{
        {QStringLiteral("seatID"), idValue(seatID)},
        {QStringLiteral("seatName"), textValue(seatName)},
        {QStringLiteral("rowCount"), rowCount},
        {QStringLiteral("colCount"), colCount},
    };
    generateProtocolData(host_createSeat, 0, body, data);
}

void CSeatCtrlDataGen::deleteSeatDataGen(int64_t userID, int64_t seatID, QByteArray& data) const
{
    const QJsonObject body{{QStringLiteral("userID"), idValue(userID)}, {QStringLiteral("seatID"), idValue(seatID)}};
    generateProtocolData(host_deleteSeat, 0, body, data);
}

void CSeatCtrlDataGen::saveSeatDataGen(const sSeatAllInfo& seat, QByteArray& data) const
{
    // Stays an empty array when no cell is bound; the "decoderInfo" key is written all the same.
    QJsonArray decoders;
    for (const sSeatDecoderInfo& cell : seat.vSeatDecoderInfo) {
        if (cell.decoderID <= 0)
            continue; // an unbound cell
        // The cell's own index goes along because skipped cells leave gaps: decoders 5, 0 and 7 at
        // index 0, 1 and 2 give two entries, with index 0 and 2.
        decoders.append(QJsonObject{
            {QStringLiteral("decoderID"), idValue(cell.decoderID)},
            {QStringLiteral("index"), cell.index},
        });
    }
    const QJsonObject body{
        {QStringLiteral("seatID"), idValue(seat.seatID)},
        {QStringLiteral("seatName"), textValue(seat.seatName)},
        {QStringLiteral("rowCount"), seat.rowCount},
        {QStringLiteral("colCount"), seat.colCount},
        {QStringLiteral("decoderInfo"), decoders},
    };
    generateProtocolData(host_saveSeat, 0, body, data);
}

void CSeatCtrlDataGen::clearSeatDataGen(int64_t seatID, QByteArray& data) const
{
    generateProtocolData(host_clearSeat, 0, QJsonObject{{QStringLiteral("seatID"), idValue(seatID)}}, data);
}
