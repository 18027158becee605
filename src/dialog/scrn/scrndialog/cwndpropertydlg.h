#pragma once
// The window-property dialog of the wall canvas: the window's position and
// size in wall pixels, kept inside the screen group and above the least
// window size, and the window's keep-aspect-ratio switch. The switch is
// sent at once; the rectangle is read by the caller after acceptance.

#include <QRectF>
#include <QSize>

#include "dialog/customUI/ccustomdialog.h"

class CScrnWidgetData;
class CLineEdit;
class CToolButton;

class CWndPropertyDlg : public CCustomDialog
{
    Q_OBJECT
public:
    CWndPropertyDlg(CScrnWidgetData* pScrnData, int64_t wndID, QWidget* parent = nullptr);

    void InitWndData();
    QRectF getWndRect() const { return _wndRect; }

    CLineEdit* xEdit() const { return m_pWndX; }
    CLineEdit* yEdit() const { return m_pWndY; }
    CLineEdit* widthEdit() const { return m_pWndW; }
    CLineEdit* heightEdit() const { return m_pWndH; }
    CToolButton* keepRatioButton() const { return _keepRatioBtn; }
    bool isKeepRatio() const { return _isLockWHRatio; }

    void onOK() override {}
    void onCancel() override {}

public slots:
    void OnTextEdited();
    void OnTextFinished();
    void OnCliekedKeepRatioBtn();

private:
    bool WndWidthChange(int value);
    bool WndHeightChange(int value);
    void updateRatioButton();

    CLineEdit* m_pWndX = nullptr;
    CLineEdit* m_pWndY = nullptr;
    CLineEdit* m_pWndW = nullptr;
    CLineEdit* m_pWndH = nullptr;
    CToolButton* _keepRatioBtn = nullptr;
    CScrnWidgetData* _scrnData = nullptr; // not owned
    int64_t _wndID = 0;
    QRectF _wndRect;
    QSize _scrnSize;
    double _wRatio = 1.0;
    double _hRatio = 1.0;
    bool _isLockWHRatio = false;
    bool _isEditing = false;
};
