#pragma once

#include <QPushButton>

// Push button that paints a picture chosen by its state from a folder of
// SVG files: <folder>[/Checked|/UnChecked]/{Disable,Down,Hover,Normal}.svg.
class CSvgImageButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CSvgImageButton(const QString& imagePath, QWidget* parent = nullptr, bool sendMouseEventToParent = false);

    // The file the button paints in its current state.
    QString currentImageFile() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_strImagePath;
    bool m_bSendMouseEventToParent;
};
