#pragma once
// Properties of one input signal: its name and node name, audio input and
// volume. Works on a copy of the record; the volume is sent live, the rest
// is read by the caller after acceptance. Without the right to edit, OK
// ends the dialog rejected so that the caller sends nothing.

#include <QStringList>

#include <memory>

#include "cprotocoldata.h"
#include "dialog/customUI/ccustomdialog.h"

class LineEdit;
class QButtonGroup;
class QLabel;
class QRadioButton;
class QSlider;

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

    LineEdit* signalNameEdit() const { return m_pSignalName; }
    LineEdit* nodeNameEdit() const { return m_pNodeName; }
    QRadioButton* hdmiButton() const { return m_pBtnHDMI; }
    QRadioButton* jackButton() const { return m_pBtn35mm; }
    QSlider* volumeSlider() const { return m_pVolumeSlider; }
    QLabel* volumeLabel() const { return m_pVolumeValue; }

    void onOK() override;
    void onCancel() override {}

public slots:
    void OnVolumeChanged();

private:
    sSignalInfo m_pSignalInfo;
    LineEdit* m_pSignalName = nullptr;
    LineEdit* m_pNodeName = nullptr;
    QRadioButton* m_pBtnHDMI = nullptr;
    QRadioButton* m_pBtn35mm = nullptr;
    QSlider* m_pVolumeSlider = nullptr;
    QLabel* m_pVolumeValue = nullptr;
    QButtonGroup* m_pAudioGroup = nullptr;
    QStringList m_signalNameList;
    QStringList m_nodeNameList;
    QString m_openSignalName;
    QString m_openNodeName;
    bool m_bEditable = true;
    const int m_idHDMI = 0;
    const int m_id35mm = 1;
};
