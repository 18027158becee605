/*
 * Owns ten parser objects for the lifetime of one CDataAnswer and hands each command pack to them
 * in turn. No parser's result is looked at, so a pack that one of them has handled still goes on
 * to the rest. The calls run on the caller's thread, and no lock is taken here.
 */
#include "cdataanswer.h"

#include "cprotocolDefine.h"
#include "parse/cjsonreader.h"
#include "parse/cparsebase.h"
#include "parse/cscrnctrlparse.h"
#include "parse/cmatrixctrlparse.h"
#include "parse/cotherctrlparse.h"
#include "parse/cdevicectrlparse.h"
#include "parse/cseatctrlparse.h"
#include "parse/cuserctrlparse.h"
#include "parse/csyncctrlparse.h"
#include "parse/clocalparse.h"
#include "parse/onvifipcparse.h"
#include "parse/centerctrlparse.h"

CDataAnswer::CDataAnswer()
    : m_pScrnCtrlParse(new CScrnCtrlParse)
    , m_pMatrixCtrlParse(new CMatrixCtrlParse)
    , m_pOtherCtrlParse(new COtherCtrlParse)
    , m_pDeviceCtrlParse(new CDeviceCtrlParse)
    , m_pSeatCtrlParse(new CSeatCtrlParse)
    , m_pUserCtrlParse(new CUserCtrlParse)
    , m_pSyncCtrlParse(new CSyncCtrlParse)
    , m_pLocalParse(new CLocalParse)
    , m_pOnvifIpcParse(new OnvifIpcParse)
    , _centerCtrlParse(new CenterCtrlParse)
{
}

// Defined here because the header only forward-declares the parsers, and delete needs their full
// types to run the destructors.
CDataAnswer::~CDataAnswer()
{
    delete m_pScrnCtrlParse;
    m_pScrnCtrlParse = nullptr;
    delete m_pMatrixCtrlParse;
    m_pMatrixCtrlParse = nullptr;
    delete m_pOtherCtrlParse;
    m_pOtherCtrlParse = nullptr;
    delete m_pDeviceCtrlParse;
    m_pDeviceCtrlParse = nullptr;
    delete m_pSeatCtrlParse;
    m_pSeatCtrlParse = nullptr;
    delete m_pUserCtrlParse;
    m_pUserCtrlParse = nullptr;
    delete m_pSyncCtrlParse;
    m_pSyncCtrlParse = nullptr;
    delete m_pLocalParse;
    m_pLocalParse = nullptr;
    delete m_pOnvifIpcParse;
    m_pOnvifIpcParse = nullptr;
    delete _centerCtrlParse;
    _centerCtrlParse = nullptr;
}

// For the link-lost event pBuf is null and bufLen 0, so a parser has to go by cmdType before it
// reads the body.
int CDataAnswer::parseData(const sCmdPack& pack)
{
    // Both static calls precede the first parser, so what they set up is in place for all ten.
    CJsonReader::resetFrameBudget();
    CParseBase::beginFrame(pack);
    m_pScrnCtrlParse->parseData(pack);
    m_pMatrixCtrlParse->parseData(pack);
    m_pOtherCtrlParse->parseData(pack);
    m_pDeviceCtrlParse->parseData(pack);
    m_pSeatCtrlParse->parseData(pack);
    m_pUserCtrlParse->parseData(pack);
    m_pSyncCtrlParse->parseData(pack);
    m_pLocalParse->parseData(pack);
    m_pOnvifIpcParse->parseData(pack);
    _centerCtrlParse->parseData(pack);
    // Always 0, whatever the parsers returned.
    return 0;
}
