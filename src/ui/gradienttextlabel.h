#pragma once
// Label whose text is drawn with a two-colour linear gradient.

#include <QLabel>
#include <QLinearGradient>

class GradientTextLabel : public QLabel
{
public:
    explicit GradientTextLabel(QWidget* parent = nullptr);
    void SetLinearColor(QColor start, QColor end);
    void SetLinearGradient(const QLinearGradient& gradient);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLinearGradient _linearGradient;
    QColor _startColor = Qt::white;
    QColor _endColor = Qt::white;
};
