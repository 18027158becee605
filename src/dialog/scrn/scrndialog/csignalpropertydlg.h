#pragma once
// Properties of one input signal: its name and node name, audio input and
// volume. Works on a copy of the record; the volume is sent live, the rest
// is read by the caller after acceptance.

#include <QStringList>

#include "cprotocoldata.h"
#include "dialog/customUI/ccustomdialog.h"

class CSignalPropertyDlg : public CCustomDialog
{
    Q_OBJECT
public:
    CSignalPropertyDlg(sSignalInfo& signalInfo, QWidget* parent = nullptr);

    void setSignalNameList(QStringList names) { m_signalNameList = names; }
    void setNodeNameList(QStringList names) { m_nodeNameList = names; }
    void setWidgetEnable(bool enable);
    void banModifyNodeNameEnable();
    void getSignalInfo(sSignalInfo& out) const;

    void onOK() override;
    void onCancel() override;

private:
    sSignalInfo m_pSignalInfo;
    QStringList m_signalNameList;
    QStringList m_nodeNameList;
};
