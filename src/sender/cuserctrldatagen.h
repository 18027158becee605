#pragma once

#include "protocol/cdatagenbase.h"
#include "cprotocoldata.h"

#include <cstdint>
#include <vector>

// Request bodies of users and rights. 507 and 509 carry the user's password
// in plain text (the protocol has it so): never log their frames.
class CUserCtrlDataGen : public CDataGenBase
{
public:
    void getAllUserInfoDataGen(QByteArray& data) const;
    void getSingleUserInfoDataGen(int64_t userID, QByteArray& data) const;
    void GetRightsInfoDataGen(QByteArray& data) const;
    void DeleteUserDataGen(int64_t operatorID, std::vector<int64_t> vUserID, QByteArray& data) const;
    void ResetUserDataGen(int64_t operateID, std::vector<int64_t> vUserID, QByteArray& data) const;
    void SetUserAndRightsDataGen(int64_t operateID, const sUserAllProfile& userInfo, QByteArray& data) const;
    void SetUserInfoDataGen(int64_t operateID, const sUserInfo& userInfo, QByteArray& data) const;

    // The ten-key basic-data block of 507 and 509.
    static QJsonObject basicInfoObject(const sUserInfo& user);
};
