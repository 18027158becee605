#pragma once

#include "protocol/cdatagenbase.h"
#include "cprotocoldata.h"

#include <cstdint>
#include <string>

// Request bodies of the seat domain: list, create, delete, save and clear a seat.
class CSeatCtrlDataGen : public CDataGenBase
{
public:
    void getAllSeatDataGen(QByteArray& data) const;
    void creatSeatDataGen(int64_t seatID, int rowCount, int colCount, const std::string& seatName, QByteArray& data) const;
    void deleteSeatDataGen(int64_t userID, int64_t seatID, QByteArray& data) const;
    // Writes only the cells bound to a decoder (id above 0).
    void saveSeatDataGen(const sSeatAllInfo& seatInfo, QByteArray& data) const;
    void clearSeatDataGen(int64_t seatID, QByteArray& data) const;
};
