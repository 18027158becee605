#pragma once
// 1-px grey vertical separator line.

#include <QWidget>

class CVertSpaceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CVertSpaceWidget(QWidget* parent = nullptr);
};
