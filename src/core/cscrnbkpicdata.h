#pragma once
// The background pictures of one screen as the background-picture dialog
// edits them. GUI thread only: the dialog's observer applies replies here on
// the GUI thread.

#include "cprotocoldata.h"

#include <string>
#include <vector>

class CScrnBkPicData
{
public:
    explicit CScrnBkPicData(qint64 scrnID)
        : m_scrnID(scrnID)
    {
    }

    qint64 scrnID() const { return m_scrnID; }
    // Takes the list when it is for this screen.
    void setPicData(const sScrnBkPic& scrnBkData);
    std::vector<sScrnBkPicData>* getScrnPicData() { return &m_vPicData; }
    void addPicData(const sScrnBkPicData& data) { m_vPicData.push_back(data); }
    void setPicShowType(const std::string& MD5, int showType);
    int getPicShowType(const std::string& MD5) const;
    bool deletePicInfo(const std::string& MD5);

private:
    qint64 m_scrnID;
    std::vector<sScrnBkPicData> m_vPicData;
};
