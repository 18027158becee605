#pragma once

struct sCmdPack;
class CScrnCtrlParse;
class CMatrixCtrlParse;
class COtherCtrlParse;
class CDeviceCtrlParse;
class CSeatCtrlParse;
class CUserCtrlParse;
class CSyncCtrlParse;
class CLocalParse;
class OnvifIpcParse;
class CenterCtrlParse;

// Offers every received frame (and the local link-lost event) to the ten
// reply parsers, always in the same order.
class CDataAnswer
{
public:
    CDataAnswer();
    ~CDataAnswer();
    CDataAnswer(const CDataAnswer&) = delete;
    CDataAnswer& operator=(const CDataAnswer&) = delete;

    int parseData(const sCmdPack& pack);

private:
    CScrnCtrlParse* m_pScrnCtrlParse = nullptr;
    CMatrixCtrlParse* m_pMatrixCtrlParse = nullptr;
    COtherCtrlParse* m_pOtherCtrlParse = nullptr;
    CDeviceCtrlParse* m_pDeviceCtrlParse = nullptr;
    CSeatCtrlParse* m_pSeatCtrlParse = nullptr;
    CUserCtrlParse* m_pUserCtrlParse = nullptr;
    CSyncCtrlParse* m_pSyncCtrlParse = nullptr;
    CLocalParse* m_pLocalParse = nullptr;
    OnvifIpcParse* m_pOnvifIpcParse = nullptr;
    CenterCtrlParse* _centerCtrlParse = nullptr;
};
