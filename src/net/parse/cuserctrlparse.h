#pragma once

#include "cparsebase.h"

#include <QJsonObject>

struct sCmdPack;
struct sUserAllProfile;

// Replies of the user-and-rights domain (10501-10527). The only reader of
// 10527, the single-user reply.
class CUserCtrlParse : public CParseBase
{
public:
    int parseData(const sCmdPack& pack);

    // One user object with all its rights; false only for an empty object.
    static bool parseSingleUser(const QJsonObject& object, sUserAllProfile& profile);
    // The module rights object "KorvaneResRights" (also part of the login reply).
    static KorvaneRights readModuleRights(const QJsonObject& object);

private:
    int GetAllUserInfo(const sCmdPack& pack);
    int GetSingleUserInfo(const sCmdPack& pack);
    int GetRightsInfo(const sCmdPack& pack);
};
