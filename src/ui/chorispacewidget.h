#pragma once
// 1-px black horizontal separator line.

#include <QWidget>

class CHoriSpaceWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CHoriSpaceWidget(QWidget* parent = nullptr);
};
