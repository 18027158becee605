#pragma once
// The window-property dialog of the wall canvas: the window's rectangle in
// wall pixels. A plain form with x, y, w and h for now; the full dialog
// keeps this interface.

#include <QDialog>
#include <QRectF>

class CScrnWidgetData;
class QSpinBox;

class CWndPropertyDlg : public QDialog
{
    Q_OBJECT
public:
    CWndPropertyDlg(CScrnWidgetData* pScrnData, int64_t wndID, QWidget* parent = nullptr);

    void InitWndData();
    QRectF getWndRect() const;

private:
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
    int64_t m_wndID = 0;
    QSpinBox* m_pX = nullptr;
    QSpinBox* m_pY = nullptr;
    QSpinBox* m_pW = nullptr;
    QSpinBox* m_pH = nullptr;
};
