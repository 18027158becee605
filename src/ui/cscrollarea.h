#pragma once
// Scroll area: the wheel scrolls vertically, with Shift horizontally, and
// Ctrl+wheel goes on to the parent (the canvas frame zooms with it).

#include <QScrollArea>

class CScrollArea : public QScrollArea
{
    Q_OBJECT
public:
    explicit CScrollArea(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
};
