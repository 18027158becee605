#pragma once

#include <QColor>
#include <QRgb>

#include <vector>

#include "dialog/systemsetting/ui/ColorDialog/cframelessdialog.h"

class QPushButton;
class CColorLuminancePicker;
class CColorPicker;
class CColorShower;
class CColorWellArray;
class CWellArray;

// The program's twenty preset colours, in the well's column-major order.
extern const std::vector<QRgb> g_LocalColor;

// The program's colour chooser: hue/saturation field, value bar, editor
// column and a well of preset colours. getColor() runs it modally.
class ColorDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    static const int kWellRows = 2;
    static const int kWellColumns = 11;
    static const int kPresetCount = 20;

    // The chosen colour, always opaque, or an invalid colour when the user
    // did not confirm with OK.
    static QColor getColor(const QColor& initial, QWidget* parent = nullptr);

    explicit ColorDialog(QColor color, QWidget* parent = nullptr);

    CColorPicker* picker() const { return m_pColorPicker; }
    CColorLuminancePicker* luminancePicker() const { return m_pColorLuminancePicker; }
    CColorShower* shower() const { return m_pColorShower; }
    CColorWellArray* well() const { return m_pCustomColorWellArrray; }
    QPushButton* okButton() const { return m_pBtnOk; }
    QPushButton* cancelButton() const { return m_pBtnCancel; }
    static QColor selectedColor() { return m_selectedColor; }

private:
    void initData();
    void initUI();
    void initConnect();
    void setInitColor(const QColor& color);
    void moveNextPos(int& row, int& col) const;
    void onWellCurrentChanged(int row, int col);
    void onApply();

    CColorWellArray* m_pCustomColorWellArrray = nullptr;
    CColorPicker* m_pColorPicker = nullptr;
    CColorLuminancePicker* m_pColorLuminancePicker = nullptr;
    CColorShower* m_pColorShower = nullptr;
    // The well has 2 x 11 cells and there are 20 presets: the two cells of
    // the last column show the dialog background and pick nothing, and the
    // table has an entry for every cell so the well never reads past it.
    QRgb customRgb[kWellRows * kWellColumns] = {};
    QPushButton* m_pBtnOk = nullptr;
    QPushButton* m_pBtnCancel = nullptr;
    static QColor m_selectedColor;
};
