#pragma once
// Text button whose width follows its text (at most 182 px at scale 1),
// eliding what does not fit; carries caller data (the screen-group switch bar).

#include <QPushButton>
#include <QVariant>

class CAutoFitTextButton : public QPushButton
{
    Q_OBJECT
public:
    CAutoFitTextButton(QWidget* parent = nullptr, bool checkable = true);

    int realWidth(const QString& text) const;
    // Use this instead of QPushButton::setText: fixes the width, elides.
    int setText(const QString& text);
    void setData(const QVariant& data) { m_data = data; }
    QVariant data() const { return m_data; }
    int maxWidth() const { return m_maxWidth; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_maxWidth;
    QVariant m_data{0};
    bool _isPressed = false;
};
