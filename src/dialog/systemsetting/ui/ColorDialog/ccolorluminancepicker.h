#pragma once

#include <QColor>
#include <QWidget>

// Colour behind the value bar's arrows.
extern const QColor defaultBackgroundColor;

// Vertical bar of value (brightness) for the current hue and saturation,
// with an arrow on each side pointing at the current value.
class CColorLuminancePicker : public QWidget
{
    Q_OBJECT
public:
    explicit CColorLuminancePicker(QWidget* parent = nullptr);
    ~CColorLuminancePicker() override;

    int value() const { return val; }
    int y2val(int y) const;
    int val2y(int v) const;

signals:
    void newHsv(int h, int s, int v);

public slots:
    // Stores all three and repaints; emits nothing.
    void setCol(int h, int s, int v);
    // Keeps the value and reports the new colour.
    void setCol(int h, int s);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setVal(int v);

    int val = 100;
    int hue = 100;
    int sat = 100;
    QPixmap* pix = nullptr;
};
