#pragma once
// The background pictures of one screen as the background-picture dialog
// edits them. GUI thread only: the dialog's observer applies replies here on
// the GUI thread.
//
// A fit mode the operator changed is unsaved input: a list read again (after
// a late answer, or another client's change) keeps it over the manager's
// value until the manager's list holds that same value.

#include "cprotocoldata.h"

#include <map>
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
    // Takes the list when it is for this screen, with the operator's unsaved
    // fit modes laid over it.
    void setPicData(const sScrnBkPic& scrnBkData);
    std::vector<sScrnBkPicData>* getScrnPicData() { return &m_vPicData; }
    void addPicData(const sScrnBkPicData& data) { m_vPicData.push_back(data); }
    // The operator's fit mode of a listed picture.
    void setPicShowType(const std::string& MD5, int showType);
    int getPicShowType(const std::string& MD5) const;
    bool deletePicInfo(const std::string& MD5);

private:
    qint64 m_scrnID;
    std::vector<sScrnBkPicData> m_vPicData;
    std::map<std::string, int> m_unsavedShowTypes; // digest -> the operator's fit mode
};
