/*
 * Draws the whole button itself, from a background chosen by the press state, an SVG icon and a
 * text. The style setters only pass three colours to SetBkgColor. The setters of path and text ask
 * for a repaint, while those of colours and radius do not, so their change shows at the next one.
 * An enabled face is painted straight on the widget, a disabled one by way of an image.
 */
#include "ui/ctoolbutton.h"

#include <QImage>
#include <QPainter>

#include "ui/overridecursor.h"
#include "ui/svgicon.h"

CToolButton::CToolButton(QWidget* parent)
    : CPressStateButton(parent)
{
    setCheckable(false);
}

void CToolButton::setIconPath(QString path)
{
    m_picPath = path;
    update();
}

void CToolButton::SetBkgColor(QColor normal, QColor hover, QColor down)
{
    m_normal = normal;
    m_hover = hover;
    m_down = down;
}

CToolButton* CToolButton::setBtnRadius(int radius)
{
    _radius = radius;
    // Returned so that calls can be chained.
    return this;
}

void CToolButton::setBtnAutoTextPath(QString text, QString path)
{
    m_Text = text;
    m_picPath = path;
    const int iconWidth = int(SvgIcon::naturalSize(path).width());
    // Three gaps: left of the icon, between icon and text, and right of the text. A 16 px icon
    // with a 40 px text gives 16 + 40 + 30 = 86.
    setFixedWidth(iconWidth + fontMetrics().boundingRect(text).width() + 3 * m_Space);
    update();
}

void CToolButton::setGrayStyle()
{
    SetBkgColor(QColor(69, 71, 77), QColor(51, 55, 64), QColor(71, 77, 89));
}

void CToolButton::setCloseStyle()
{
    SetBkgColor(Qt::transparent, QColor(174, 32, 32), QColor(218, 40, 40));
}

void CToolButton::setFrameButton()
{
    setFocusPolicy(Qt::NoFocus);
    setAutoDefault(false);
    setDefault(false);
}

void CToolButton::setImageStyle()
{
    SetBkgColor(Qt::transparent, QColor(65, 69, 80), QColor(71, 77, 89));
}

void CToolButton::setDeleteStyle()
{
    SetBkgColor(QColor(0, 0, 0, 102), QColor(174, 32, 32), QColor(218, 40, 40));
}

void CToolButton::enterEvent(QEvent* event)
{
    CPressStateButton::enterEvent(event);
    if (isEnabled() && !isChecked() && _isCursorStyleChange) {
        setOverrideCursorShape(Qt::ArrowCursor);
    }
}

void CToolButton::leaveEvent(QEvent* event)
{
    CPressStateButton::leaveEvent(event);
    if (isEnabled() && !isChecked() && _isCursorStyleChange) {
        setOverrideCursorShape(Qt::IBeamCursor);
    }
}

void CToolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (isEnabled()) {
        QColor background = m_normal;
        if (pressState() == e_toolHover) {
            background = m_hover;
        } else if (pressState() == e_toolDown) {
            background = m_down;
        }
        paintFace(painter, background);
        return;
    }
    // A disabled face is drawn whole, then faded in one step. Faded shape by
    // shape (as an SVG icon is drawn), overlapping strokes would add up: a
    // grid's crossings and an outline's joins stayed bright, and an icon of
    // many strokes looked enabled beside a greyed one of a single glyph.
    const qreal dpr = devicePixelRatioF();
    // The image is sized in device pixels: 32 by 32 at a ratio of 1.5 becomes 48 by 48. With the
    // ratio set on it, paintFace can go on drawing in widget coordinates.
    QImage face(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    face.setDevicePixelRatio(dpr);
    face.fill(Qt::transparent);
    QPainter facePainter(&face);
    // A painter on an image does not start with the widget's font, as one on the widget does.
    facePainter.setFont(font());
    paintFace(facePainter, m_normal);
    // Drawing into the image has to be finished before the image is drawn itself.
    facePainter.end();
    painter.setOpacity(kDisabledOpacity);
    painter.drawImage(QPointF(0, 0), face);
}

void CToolButton::paintFace(QPainter& painter, const QColor& background)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), _radius, _radius);

    painter.setPen(_textColor);
    const QSizeF icon = SvgIcon::naturalSize(m_picPath);
    // Without a drawable icon the text is centred in the whole button; with neither, only the
    // background shows.
    if (icon.isEmpty()) {
        if (!m_Text.isEmpty()) {
            painter.drawText(rect(), Qt::AlignCenter, m_Text);
        }
        return;
    }
    if (m_Text.isEmpty()) {
        SvgIcon::paintCentred(&painter, m_picPath, rect());
        return;
    }
    // The icon stands one gap from the left, centred in height: 16 px high in a 32 px button, it
    // starts at y 8.
    const QRectF iconBox(m_Space, (height() - icon.height()) / 2, icon.width(), icon.height());
    SvgIcon::paint(&painter, m_picPath, iconBox);
    const qreal left = iconBox.right() + m_Space;
    // The text is centred in what remains between the icon's gap and the right one, not in the
    // whole button.
    painter.drawText(QRectF(left, 0, rect().right() - m_Space - left, height()), Qt::AlignCenter, m_Text);
}
