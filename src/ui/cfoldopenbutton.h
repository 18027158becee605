#pragma once
// Fold/unfold handle under a list; checked means unfolded.

#include <QPushButton>

class CFoldOpenButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CFoldOpenButton(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
