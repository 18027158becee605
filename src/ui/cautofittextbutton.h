#pragma once
// Text button whose width follows its text (at most 182 px at scale 1),
// eliding what does not fit; carries caller data (the screen-group switch bar).

#include "ui/clatchbutton.h"
#include <QVariant>

class CAutoFitTextButton : public CLatchButton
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
    void paintEvent(QPaintEvent* event) override;

private:
    int m_maxWidth;
    QVariant m_data{0};
};
