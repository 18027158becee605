#pragma once
// Stacked widget whose mouse release is handled as by a plain widget, so it
// travels on to the parent.

#include <QStackedWidget>

class StackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    explicit StackedWidget(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
