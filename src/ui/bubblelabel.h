#pragma once
// Dark value bubble with a small pointer on its left side.

#include <QLabel>

class BubbleLabel : public QLabel
{
public:
    explicit BubbleLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
