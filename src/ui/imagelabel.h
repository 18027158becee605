#pragma once
// One SVG icon centred at its natural size (dialog type icons, rule marks).

#include <QLabel>

class ImageLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImageLabel(QWidget* parent = nullptr);
    void SetIconPath(QString path);
    QString iconPath() const { return _picPath; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _picPath;
};
