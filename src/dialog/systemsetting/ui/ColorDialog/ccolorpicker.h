#pragma once

#include <QFrame>
#include <QPixmap>

// Field of hue across and saturation down, at a fixed value, with a ring
// marking the current hue and saturation.
class CColorPicker : public QFrame
{
    Q_OBJECT
public:
    static const int pWidth = 260;
    static const int pHeight = 260;

    explicit CColorPicker(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    void setCrossVisible(bool visible);
    int currentHue() const { return hue; }
    int currentSat() const { return sat; }
    // Field position of a hue and saturation, and back.
    QPoint colPt() const;
    int huePt(const QPoint& pt) const;
    int satPt(const QPoint& pt) const;

signals:
    void newCol(int h, int s);

public slots:
    // Emits nothing.
    void setCol(int h, int s);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setCol(const QPoint& pt);

    int hue = 100;
    int sat = 100;
    QPixmap pix;
    bool crossVisible = true;
};
