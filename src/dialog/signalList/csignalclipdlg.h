#pragma once
// Creates a crop signal of a source signal or edits an existing one: the
// live frame with the crop rectangle, the name, the source size and the
// rectangle's numbers in source pixels, kept consistent both ways, with a
// minimum of 1/8 of the source and even values. OK sends the crop and waits
// for the manager's answer.

#include "cprotocoldata.h"
#include "dialog/scrn/scrndialog/capplaybasedlg.h"

class CLineEdit;
class CSignalClipJob;
class CSignalCropWidget;
class LineEdit;
class QLineEdit;

class CSignalClipDlg : public CApplayBaseDlg
{
    Q_OBJECT
public:
    static constexpr int W_H_MULTIPLE = 8;
    static constexpr int kNameMaxBytes = 16;

    explicit CSignalClipDlg(QWidget* parent = nullptr);
    ~CSignalClipDlg() override;

    void InitData(bool isClipSignal, int64_t signalID);
    void setHandleEnable(bool enable);
    void setDlgCursor();

    void onOK() override;
    void onCancel() override {}

    // False without the main window: the kit then builds no frame and the
    // dialog must not be run.
    bool isBuilt() const { return m_pRenderWidget != nullptr; }

    // For tests and the opener.
    const sSignalInfo& signalInfo() const { return m_pSignalInfo; }
    int minClipW() const { return _minClipW; }
    int minClipH() const { return _minClipH; }
    QString tipsText() const;
    CSignalCropWidget* cropWidget() const { return m_pRenderWidget; }
    LineEdit* nameEdit() const { return _signalName; }
    CLineEdit* editX() const { return m_pEditX; }
    CLineEdit* editY() const { return m_pEditY; }
    CLineEdit* editW() const { return m_pEditW; }
    CLineEdit* editH() const { return m_pEditH; }
    // The minimum of one side: 1/8 of the source, at least base, even.
    static int minClipSide(int sourceSide, int base);
    // The rectangle as sent: inside the source, x even.
    static sPosition sendRect(const sSignalInfo& info);

protected slots:
    void onCropSizeChanged(QRectF rect);
    void onCropSizeFinish();
    void OnSignalNameChanged(QString text);
    void positionXChanged(QString text);
    void positionYChanged(QString text);
    void positionWChanged(QString text);
    void positionHChanged(QString text);
    void positionXFinished();
    void positionYFinished();
    void positionWFinished();
    void positionHFinished();

private:
    void SendApplyData();
    void updateSrcSize();
    void updateNumbers();
    void updateCropArea();
    void showWidthTip();
    void showHeightTip();
    void setField(CLineEdit* edit, int value);

    CSignalCropWidget* m_pRenderWidget = nullptr;
    LineEdit* _signalName = nullptr;
    QLineEdit* m_pEditSrc = nullptr;
    CLineEdit* m_pEditX = nullptr;
    CLineEdit* m_pEditY = nullptr;
    CLineEdit* m_pEditW = nullptr;
    CLineEdit* m_pEditH = nullptr;
    int _minClipW = 64;
    int _minClipH = 66;
    const int m_bEditLen = 7;
    CSignalClipJob* m_pSignalClipJob = nullptr;
    int64_t _clipSignalID = 0;
    sSignalInfo m_pSignalInfo;
    bool m_bMove = false;
    bool _isClipSignal = false;
    bool m_bWriting = false; // the dialog itself is writing the fields
};
