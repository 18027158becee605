#pragma once
// The OSD dialog's data: the OSD being edited and its background picture as
// base64 text of the picture file. GUI thread only: the dialog applies the
// OSD read back here on the GUI thread, and a save works on copies.

#include "cprotocoldata.h"

#include <string>

class COSDSetDlgData
{
public:
    COSDSetDlgData() = default;

    sOSDParam* GetOSDParamData() { return &m_osdParam; }
    const sOSDParam* GetOSDParamData() const { return &m_osdParam; }
    std::string* GetOSDBackgData() { return &m_backPic; }
    const std::string* GetOSDBackgData() const { return &m_backPic; }

    void SetOSDParamData(const sOSDParam& osdParam) { m_osdParam = osdParam; }
    void SetOSDBackPicBaseInfo(const std::string& name, const std::string& md5);
    void SetOSDBackPic(const std::string& backPic) { m_backPic = backPic; }
    void DelOSDBackPic();
    // The OSD the manager holds, read back: it becomes the one edited, with
    // its background picture when it has a picture background.
    void applyRead(const sScrnOSDWithPic& osd);
    // The operator chose a picture background: without a picture held, the
    // picture fields are cleared.
    void ClickedOSDPicBack();

private:
    void clearPicFields();

    sOSDParam m_osdParam;
    std::string m_backPic;
};
