/*
 * Paints a button whose look depends on the checked flag and on m_state. The enter and leave
 * handlers move m_state between normal and hover while the button is enabled and unchecked.
 * paintEvent brings it back in line with the checked flag before it draws, and the setters store
 * their value and schedule a repaint.
 */
#include "ui/cmainbutton.h"

#include <QEvent>
#include <QPainter>

#include "ui/svgicon.h"

CMainButton::CMainButton(QWidget* parent)
    : CLatchButton(parent)
{
    setCheckable(true);
}

void CMainButton::setBtnText(QString text)
{
    m_Text = text;
    update();
}

void CMainButton::setIconPath(QString normalPath, QString checkedPath)
{
    m_normal_Path = normalPath;
    m_check_Path = checkedPath;
    update();
}




void CMainButton::enterEvent(QEvent* event)
{
    if (isEnabled() && !isChecked() && m_state != e_toolHover) {
        m_state = e_toolHover;
        update();
    }
    event->accept();
}

void CMainButton::leaveEvent(QEvent* event)
{
    if (isEnabled() && !isChecked() && m_state != e_toolNormal) {
        m_state = e_toolNormal;
        update();
    }
    event->accept();
}

void CMainButton::paintEvent(QPaintEvent*)
{
    // The checked flag can change without a mouse event, so the down state is derived here and
    // dropped once the button is unchecked.
    if (isChecked()) {
        m_state = e_toolDown;
    } else if (m_state == e_toolDown) {
        m_state = e_toolNormal;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QFont font = QFont();
    font.setPixelSize(14);
    painter.setFont(font);
    painter.fillRect(rect(), isChecked() ? QColor(22, 23, 26) : QColor(44, 46, 51));
    QColor bar = Qt::transparent;
    if (isChecked()) {
        bar = QColor(9, 119, 229);
    } else if (m_state == e_toolHover) {
        bar = QColor(87, 92, 102);
    }
    painter.fillRect(QRect(0, height() - 2, width(), 2), bar);

    const QString path = isChecked() ? m_check_Path : m_normal_Path;
    if (path.isEmpty()) {
        return;
    }
    // Set after the background and the bar are filled, so a disabled button fades only its icon
    // and text.
    if (!isEnabled()) {
        painter.setOpacity(0.3);
    }
    const QSizeF icon = SvgIcon::naturalSize(path);
    const int textWidth = QFontMetrics(font).boundingRect(m_Text).width();
    // Icon, gap and text are centred as one block: width 120, icon 20 and text 40 give (120 - 20 -
    // 8 - 40) / 2 = 26, with the text at 54.
    const int iconX = int((width() - icon.width() - s_picTextspace - textWidth) / 2);
    SvgIcon::paint(&painter, path, QRectF(iconX, (height() - icon.height()) / 2, icon.width(), icon.height()));
    if (!m_Text.isEmpty()) {
        painter.setPen(isChecked() ? QColor(Qt::white) : QColor(204, 204, 204));
        painter.drawText(QRect(int(iconX + icon.width() + s_picTextspace), 0, textWidth, height()),
                         Qt::AlignLeft | Qt::AlignVCenter, m_Text);
    }
}
