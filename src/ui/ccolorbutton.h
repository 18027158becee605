#pragma once
// Plain colour swatch that reports a click (any mouse button).

#include <QColor>
#include <QWidget>

class CColorButton : public QWidget
{
    Q_OBJECT
public:
    explicit CColorButton(QWidget* parent = nullptr);
    void setColor(QColor colour);
    QColor color() const { return m_clr; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_clr;
};
