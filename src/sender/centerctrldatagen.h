/*
 * Declares a builder without state of its own: a call replaces the contents of data with one
 * finished frame, and handing it to the link is left to the caller.
 */
#pragma once

#include "protocol/cdatagenbase.h"
#include "cprotocoldata.h"

#include <cstdint>
#include <vector>

// Request bodies of the central-control command library.
class CenterCtrlDataGen : public CDataGenBase
{
public:
    // All twelve fields are written whatever their values, so a zero or empty one is not left out.
    void SetCenterCtrlCmdDataGen(const CenterCtrlCmd& cmd, QByteArray& data) const;
    void DeleteCenterCtrlCmdDataGen(const std::vector<int64_t>& cmdIDArray, QByteArray& data) const;
    void CreateCmdGroupDataGen(const CenterCtrlCmdGroup& group, QByteArray& data) const;
    void DeleteCtrlCmdGroupDataGen(int64_t groupID, QByteArray& data) const;
    void RenameCmdGroupDataGen(const CenterCtrlCmdGroup& group, QByteArray& data) const;
    void GetCmdGroupListDataGen(QByteArray& data) const;
    void GetCmdFromGroupIDDataGen(int64_t groupID, QByteArray& data) const;
    void SendCenterCtrlCmdDataGen(const std::vector<int64_t>& cmdIDArray, QByteArray& data) const;
};
