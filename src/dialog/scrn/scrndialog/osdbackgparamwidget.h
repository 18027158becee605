#pragma once
// The OSD dialog's motion and background panel: scrolling, its direction
// and speed, a plain colour or a picture as background, and the opacity.
// Writes each change at once into the dialog's OSD record (and the picture
// into the dialog's data) and announces it; sends nothing itself.

#include <QFrame>

class BackgroundPicLabel;
class CBanWheelComboBox;
class CColorButton;
class COSDSetDlgData;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSlider;
struct sOSDParam;

class OsdBackgParamWidget : public QFrame
{
    Q_OBJECT
public:
    static constexpr int PIC_LIMIT = 2097152; // bytes; this size itself is taken

    OsdBackgParamWidget(COSDSetDlgData* pOSDData, QWidget* parent = nullptr);
    ~OsdBackgParamWidget() override;

    // Shows the record and its picture.
    void InitOsdBackgParam();
    // Shows or hides the motion options (hidden for a signal's logo).
    void SetDynamicOsdVisible(bool visible);

    // Takes a picture file as the background, after checking it. False when
    // it was refused (the operator was told why); nothing changes then.
    bool takePictureFile(const QString& path);

    QCheckBox* animateCheck() const { return m_pAnimateOSDCheck; }
    QCheckBox* backScrollCheck() const { return m_pBackScrollCheck; }
    CBanWheelComboBox* directionBox() const { return m_pCmbRunOritation; }
    CBanWheelComboBox* speedBox() const { return m_pCmbRunSpeed; }
    QRadioButton* colourButton() const { return m_pureClr; }
    QRadioButton* pictureButton() const { return m_backPic; }
    QSlider* alphaSlider() const { return m_pAlphaSlider; }
    QLabel* alphaLabel() const { return m_pShowAlpha; }
    BackgroundPicLabel* pictureBox() const { return m_pAddImg; }
    CColorButton* colourSwatch() const { return m_pBackClrBtn; }

signals:
    void SigBackgParamChanged();

private slots:
    void OnOpenSelectFile();

private:
    void buildDynamicPanel();
    void buildBackgroundPanel();
    void setMotionEnabled(bool enabled);
    void onBackColour();

    QWidget* m_pDynamicWidget = nullptr;
    QWidget* m_pLineLabel = nullptr;
    QWidget* m_pBackgWidget = nullptr;
    QButtonGroup* m_backGroup = nullptr;
    QRadioButton* m_pureClr = nullptr;
    QRadioButton* m_backPic = nullptr;
    QSlider* m_pAlphaSlider = nullptr;
    QLabel* m_pShowAlpha = nullptr;
    CColorButton* m_pBackClrBtn = nullptr;
    BackgroundPicLabel* m_pAddImg = nullptr;
    QCheckBox* m_pAnimateOSDCheck = nullptr;
    QCheckBox* m_pBackScrollCheck = nullptr;
    CBanWheelComboBox* m_pCmbRunOritation = nullptr;
    CBanWheelComboBox* m_pCmbRunSpeed = nullptr;
    COSDSetDlgData* m_pOSDData = nullptr; // not owned
    sOSDParam* m_pOSDParam = nullptr;     // the data's record, not owned
};
