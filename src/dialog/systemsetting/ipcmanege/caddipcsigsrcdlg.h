#pragma once
// Adds a camera by its RTSP addresses, or shows and changes one. It tests
// the input and fills a camera record; the page sends it.

#include <QString>

#include <string>
#include <vector>

#include "cprotocoldata.h"
#include "dialog/customUI/ccustomdialog.h"

class QRadioButton;
class LineEdit;

class CAddIpcSigSrcDlg : public CCustomDialog
{
    Q_OBJECT
public:
    CAddIpcSigSrcDlg(QString title, QWidget* parent = nullptr);

    void setIPCInfoList(std::vector<sIPCInfo>* list, bool isAdd, int64_t signalID);
    void setDefaultName(QString base);
    void SetViewRight();
    // Fills the fields the dialog edits; every other field keeps the
    // caller's value (an edit passes the stored camera).
    void getIPCInfo(sIPCInfo& record);

    void onOK() override;
    void onCancel() override {}

    static bool IsValidRtspUrl(const char* url);
    static bool IsValidRtspUrlWithUser(const char* url);
    static bool IsValidRtspUrlWithoutUser(const char* url);
    static QString FindIPAddress(QString url);

    LineEdit* nameEdit() const { return _nameEdit; }
    LineEdit* mainUrlEdit() const { return _mainURLEdit; }
    LineEdit* subUrlEdit() const { return _subURLEdit; }
    QPushButton* okButton() const { return m_pSureButton; }
    QString lastTip() const { return m_lastTip; }

public slots:
    void OnEditChanged(QString text);

private:
    bool checkIsNameDuplicate(const std::string& name) const;
    // The URL as typed, or the stored one when the shown (password-masked)
    // text was left unchanged.
    std::string urlOf(const LineEdit* edit, const std::string& stored) const;
    void showTip(const QString& text);

    QRadioButton* _rtspBtn = nullptr;
    QRadioButton* _onvifBtn = nullptr;
    LineEdit* _nameEdit = nullptr;
    LineEdit* _mainURLEdit = nullptr;
    LineEdit* _subURLEdit = nullptr;
    LineEdit* _manufactorEdit = nullptr;
    LineEdit* _modelLEdit = nullptr;
    const int LABEL_H = 16;
    const int EDIT_H = 28;
    int64_t _curSignalID = 0;
    std::vector<sIPCInfo> m_vIpcInfo;
    QString m_defaultName;
    sIPCInfo m_stored; // the edited camera as the page holds it
    QString m_lastTip;
};
