/*
 * Draws its text itself instead of leaving it to QLabel, as copies of the text plus four spaces
 * laid end to end. Entering starts a 60 ms timer if one copy is wider than the constructor's
 * width; a tick moves the copies one pixel left, and leaving stops the timer and returns to the
 * start.
 */
#include "ui/scrolltext.h"

#include <QPainter>
#include <QTimer>

ScrollText::ScrollText(int width, int height, QWidget* parent, const QString& text, bool changeWidth)
    : QLabel(parent)
    , _width(width)
    , _height(height)
{
    setFixedSize(width, height);
    // Runs before _timer exists, so SetText() must not touch the timer.
    SetText(text, changeWidth);
    _timer = new QTimer(this);
    _timer->setInterval(60);
    connect(_timer, &QTimer::timeout, this, &ScrollText::UpdatePosition);
}

void ScrollText::SetText(const QString& text, bool changeWidth)
{
    if (text.isEmpty()) {
        return;
    }
    _text = text;
    _tmptext = text + QStringLiteral("    ");
    // Names from the manager: never markup.
    setTextFormat(Qt::PlainText);
    setText(text);
    if (changeWidth) {
        // Shrinks to a short text but never exceeds the constructor's width: with 100, a 60 px
        // text gives 60 and a 150 px text gives 100.
        setFixedSize(std::min(fontMetrics().horizontalAdvance(text), _width), _height);
    }
}

void ScrollText::Reset()
{
    _timer->stop();
    setText(_text);
    _scrollPos = 0;
    update();
}

bool ScrollText::isScrolling() const
{
    return _timer->isActive();
}

void ScrollText::UpdatePosition()
{
    const int copyWidth = fontMetrics().horizontalAdvance(_tmptext);
    if (_tmptext.isEmpty() || width() >= copyWidth) {
        return;
    }
    ++_scrollPos;
    if (_scrollPos > copyWidth) {
        _scrollPos = 0;
    }
    // Only the strip that comes into view is painted again.
    scroll(-1, 0);
}

void ScrollText::paintEvent(QPaintEvent*)
{
    const int copyWidth = fontMetrics().horizontalAdvance(_tmptext);
    if (copyWidth <= 0) {
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    int x = -_scrollPos;
    if (copyWidth < width()) {
        painter.drawText(QRect(x, 0, copyWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, _tmptext);
        return;
    }
    // With width 100, copy 130 and position 50, copies start at -50 and 80, and 210 ends the loop.
    while (x < width()) {
        painter.drawText(QRect(x, 0, copyWidth, height()), Qt::AlignLeft | Qt::AlignVCenter, _tmptext);
        x += copyWidth;
    }
}

void ScrollText::enterEvent(QEvent* event)
{
    if (_width < fontMetrics().horizontalAdvance(_tmptext)) {
        _timer->start();
    }
    QLabel::enterEvent(event);
}

void ScrollText::leaveEvent(QEvent* event)
{
    if (_timer->isActive()) {
        Reset();
    }
    QLabel::leaveEvent(event);
}
