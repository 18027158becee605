#pragma once
// One row of a context menu: optional left icon, text, right icon, with a
// hover background.

#include <QWidget>

class ImageLabel;
class QLabel;

class MultiIconWidget : public QWidget
{
public:
    MultiIconWidget(QString text, QString leftIconPath, QString rightIconPath);

    QLabel* textLabel() const { return m_text; }
    ImageLabel* leftIcon() const { return m_left; }
    ImageLabel* rightIcon() const { return m_right; }

private:
    QLabel* m_text = nullptr;
    ImageLabel* m_left = nullptr;
    ImageLabel* m_right = nullptr;
};
