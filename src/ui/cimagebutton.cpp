/*
 * Sizes itself to its text and icon and paints both over a rounded background. setPathAndText()
 * stores the content and fixes the width, and paintEvent() picks colours by the mouse state that
 * the base class tracks. Font, margin and space enter the width only when setPathAndText() runs,
 * so they must be set before it.
 */
#include "ui/cimagebutton.h"

#include <QFontMetrics>
#include <QPainter>

#include "ui/svgicon.h"

CImageButton::CImageButton(QWidget* parent)
    : CPressStateButton(parent)
{
    setCheckable(false);
}

// The width is margin, text, space, icon and margin. With a margin of 10, a space of 6, text 40
// wide and an icon 16 wide it is 6 + 40 + 16 + 20 = 82. Without text the space is dropped, and an
// empty path counts as an icon of width 0.
void CImageButton::setPathAndText(QString iconPath, QString text)
{
    m_picPath = iconPath;
    m_Text = text;
    const int iconWidth = iconPath.isEmpty() ? 0 : int(SvgIcon::naturalSize(iconPath).width());
    if (text.isEmpty()) {
        setFixedWidth(2 * m_margin + iconWidth);
    } else {
        setFixedWidth(m_Space + QFontMetrics(_font).boundingRect(text).width() + iconWidth + 2 * m_margin);
    }
    update();
}

void CImageButton::setBtnText(QString text)
{
    // Goes through setPathAndText() so that the fixed width follows the new text.
    setPathAndText(m_picPath, text);
}

CImageButton* CImageButton::setSpace(int space)
{
    m_Space = space;
    // Returns the button so that calls can be chained.
    return this;
}

CImageButton* CImageButton::setMargin(int margin)
{
    m_margin = margin;
    return this;
}

// The style setters only store colours, which show from the next paint on.
void CImageButton::SetBlueStyle()
{
    _bkgNormal = QColor(9, 119, 229);
    _bkgHover = QColor(27, 138, 239);
    _bkgDown = QColor(6, 84, 161);
}

void CImageButton::SetPreNextStyle()
{
    _bkgNormal = QColor(69, 71, 77);
    _bkgHover = QColor(27, 138, 239);
    _bkgDown = QColor(6, 84, 161);
}

void CImageButton::SetTextStyle()
{
    _textNormal = QColor(153, 153, 153);
    _textHover = QColor(204, 204, 204);
    _textDown = QColor(255, 255, 255);
}

void CImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setFont(_font);
    QColor background = _bkgNormal;
    QColor text = _textNormal;
    // Checked first, so a disabled button keeps the normal colours at 30 % opacity whatever the
    // mouse state is.
    if (!isEnabled()) {
        painter.setOpacity(0.3);
    } else if (state() == e_BtnHover) {
        background = _bkgHover;
        text = _textHover;
    } else if (state() == e_BtnDown) {
        background = _bkgDown;
        text = _textDown;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    // The inset of 1 px keeps the antialiased edge inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 2, 2);
    painter.setPen(text);
    if (m_picPath.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, m_Text);
        return;
    }
    if (m_Text.isEmpty()) {
        SvgIcon::paintCentred(&painter, m_picPath, rect());
        return;
    }
    // Text stands left and the icon follows it after m_Space, the same order that the width
    // calculation assumes.
    const QRectF textBox(m_margin, 0, fontMetrics().boundingRect(m_Text).width(), height());
    painter.drawText(textBox, Qt::AlignCenter, m_Text);
    const QSizeF icon = SvgIcon::naturalSize(m_picPath);
    SvgIcon::paint(&painter, m_picPath,
                   QRectF(textBox.right() + m_Space, (height() - icon.height()) / 2, icon.width(), icon.height()));
}
