#pragma once

#include "cdatagenbase.h"
#include "cprotocoldata.h"

#include <QByteArray>

// Request bodies of the login-and-signals domain (login, signals, cameras,
// bindings, picture packets). Stateless: members may run on any thread.
class COtherCtrlDataGen : public CDataGenBase
{
public:
    // 3001: exactly {"username", "password"}; nothing else of the account is sent.
    void managerLoginDataGen(const sUserInfo& userInfo, QByteArray& data) const;
    // 201: one packet of a picture upload (sent over UDP).
    void SendPicDataGen(const PicPackInfo& picPackInfo, QByteArray& data) const;
};
