#pragma once
// The outline that shows, while a signal is dragged over the wall canvas,
// where a new window would open (blue) or which window's signal a drop would
// replace (green).

#include <QColor>
#include <QWidget>

class CScrnWndMovingWidget : public QWidget
{
    Q_OBJECT
public:
    enum EBorderType { e_create = 0, e_replace = 1 };

    explicit CScrnWndMovingWidget(QWidget* parent);
    void setBorderType(EBorderType type);
    QColor borderColor() const { return m_borderColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_borderColor{51, 137, 238};
};
