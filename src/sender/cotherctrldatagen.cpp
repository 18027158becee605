#include "cotherctrldatagen.h"

#include "cprotocolDefine.h"

#include <QJsonObject>
#include <QString>

void COtherCtrlDataGen::managerLoginDataGen(const sUserInfo& userInfo, QByteArray& data) const
{
    QJsonObject body;
    body.insert(QStringLiteral("username"), QString::fromStdString(userInfo.username));
    body.insert(QStringLiteral("password"), QString::fromStdString(userInfo.password));
    generateProtocolData(host_manager_login, 0, body, data);
}

void COtherCtrlDataGen::SendPicDataGen(const PicPackInfo& picPackInfo, QByteArray& data) const
{
    QJsonObject body;
    body.insert(QStringLiteral("id"), picPackInfo.id);
    body.insert(QStringLiteral("md5"), QString::fromStdString(picPackInfo.md5));
    body.insert(QStringLiteral("data"), QString::fromStdString(picPackInfo.data));
    body.insert(QStringLiteral("packCount"), picPackInfo.packCount);
    body.insert(QStringLiteral("packIndex"), picPackInfo.packIndex);
    body.insert(QStringLiteral("picFunc"), picPackInfo.picFunc);
    generateProtocolData(host_pic_send, 0, body, data);
}
