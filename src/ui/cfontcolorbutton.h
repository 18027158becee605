#pragma once
// Flat "A" button with a colour bar under the letter (OSD font colour).

#include <QColor>
#include <QPushButton>

class CFontColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CFontColorButton(QWidget* parent = nullptr);
    void setFontClr(QColor colour);
    QColor fontClr() const { return m_clr; }
    QString currentIconPath() const { return isEnabled() ? _normalPath : _disablePath; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_clr{255, 0, 0};
    QString _normalPath = QStringLiteral(":/res/res/image/common/A_normal.svg");
    QString _disablePath = QStringLiteral(":/res/res/image/common/A_disable.svg");
};
