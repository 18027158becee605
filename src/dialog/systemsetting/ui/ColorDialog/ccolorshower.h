#pragma once

#include <QColor>
#include <QRgb>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class CColSpinBox;
class CColorShowLabel;

// Editor column of the colour dialog: the swatch, an HTML colour field and
// spin boxes for H, S, V, R, G and B. Programmatic updates emit nothing,
// so the dialog's wiring cannot loop.
class CColorShower : public QWidget
{
    Q_OBJECT
public:
    explicit CColorShower(QWidget* parent = nullptr);

    void setHsv(int h, int s, int v);
    void showAlpha(bool show);
    void retranslateStrings();
    QRgb currentColor() const { return curCol; }
    int currentAlpha() const;
    QColor currentQColor() const { return curQColor; }
    void setBeforeCol(const QColor& color);

    QLineEdit* htmlEdit() const { return htEd; }
    CColSpinBox* spinBox(int index) const; // 0..5: H, S, V, R, G, B
    CColorShowLabel* swatch() const { return lab; }

signals:
    void newCol(QRgb rgb);
    void currentColorChanged(const QColor& color);

public slots:
    void setRgb(QRgb rgb);

private slots:
    void rgbEd();
    void hsvEd();
    void htmlEd();

private:
    void showCurrentColor();
    void updateQColor();
    void setHsvBoxes();
    void setRgbBoxes();

    int hue = 0;
    int sat = 0;
    int val = 0;
    QRgb curCol = 0;
    QColor curQColor;
    QLabel* lblHue;
    QLabel* lblSat;
    QLabel* lblVal;
    QLabel* lblRed;
    QLabel* lblGreen;
    QLabel* lblBlue;
    QLabel* lblHtml = nullptr; // never created
    CColSpinBox* hEd;
    CColSpinBox* sEd;
    CColSpinBox* vEd;
    CColSpinBox* rEd;
    CColSpinBox* gEd;
    CColSpinBox* bEd;
    CColSpinBox* alphaEd;
    QLabel* alphaLab;
    QLineEdit* htEd;
    CColorShowLabel* lab;
    bool rgbOriginal = false;
    QWidget* colorDialog;
    QVBoxLayout* gl;
};
