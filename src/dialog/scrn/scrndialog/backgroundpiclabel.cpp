/*
 * Turns left-button presses and releases on the box into an add or a delete signal. Whether
 * _backPic is null selects the mode: without a picture the whole box is the button, with one only
 * deleteRect() is. The mouse handlers record the look in _state and _deleteState and ask for a
 * repaint; paintEvent only reads them.
 */
#include "dialog/scrn/scrndialog/backgroundpiclabel.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

BackgroundPicLabel::BackgroundPicLabel(QWidget* parent)
    : QLabel(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and the delete spot
    // could not light up under a bare pointer.
    setMouseTracking(true);
}

BackgroundPicLabel::~BackgroundPicLabel() = default;

void BackgroundPicLabel::SetPixmap(const QPixmap& pixmap)
{
    _backPic = pixmap;
    update();
}

void BackgroundPicLabel::DeletePixmap()
{
    _backPic = QPixmap();
    update();
}

QRect BackgroundPicLabel::deleteRect() const
{
    // QRect::right() is left + width - 1: in a box 100 wide it is 99, so the spot covers x 83 to
    // 98 and y 1 to 16.
    return QRect(rect().right() - 16, rect().top() + 1, 16, 16);
}

void BackgroundPicLabel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // buttons() holds all buttons that are down, so a left press while another one is held arms
    // nothing.
    if (event->buttons() != Qt::LeftButton)
        return;
    if (_backPic.isNull()) {
        _state = e_toolDown;
        update();
    } else if (deleteRect().contains(event->pos())) {
        _deleteState = e_DeleteDown;
        update();
    }
}

void BackgroundPicLabel::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (_backPic.isNull())
        return;
    if (deleteRect().contains(event->pos())) {
        if (_deleteState != e_DeleteHover) {
            _deleteState = e_DeleteHover;
            update();
        }
    } else if (_deleteState != e_DeleteNormal) {
        _deleteState = e_DeleteNormal;
        update();
    }
}

void BackgroundPicLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (_backPic.isNull() && _state == e_toolDown) {
        // The state is settled before the signal, because a directly connected slot runs inside
        // the emit.
        _state = e_toolNormal;
        update();
        emit SigClicked();
    } else if (deleteRect().contains(event->pos()) && _deleteState == e_DeleteDown) {
        _deleteState = e_DeleteNormal;
        // The picture is dropped first, so a slot of SigClickedDelete already finds hasPicture()
        // false.
        DeletePixmap();
        emit SigClickedDelete();
    }
}

void BackgroundPicLabel::enterEvent(QEvent* event)
{
    event->accept();
    _state = e_toolHover;
    update();
}

void BackgroundPicLabel::leaveEvent(QEvent* event)
{
    event->accept();
    _state = e_toolNormal;
    _deleteState = e_DeleteNormal;
    update();
}

void BackgroundPicLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (_backPic.isNull()) {
        const QColor colour = _state == e_toolDown ? QColor(123, 131, 147) : QColor(87, 92, 102);
        if (_state == e_toolNormal) {
            QSvgRenderer icon(QStringLiteral(":/res/res/image/scrntool/add_pic.svg"));
            QSize size = icon.defaultSize();
            // An SVG that did not load has an empty default size; the fallback still gives a valid
            // rectangle, at x 21 in a box 60 wide.
            if (size.isEmpty())
                size = QSize(18, 18);
            icon.render(&painter, QRectF(QPointF((width() - size.width()) / 2.0, (height() - size.height()) / 2.0), size));
        } else {
            painter.setPen(colour);
            painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("jpg/png\n≤2M"));
        }
        QPen pen(colour);
        pen.setDashPattern({2, 3});
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 4, 4);
        return;
    }
    painter.setPen(QColor(87, 92, 102));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame, 4, 4);
    // The pixmap is stretched to this rectangle, without keeping its aspect ratio.
    painter.drawPixmap(rect().adjusted(1, 5, -1, -5), _backPic);
    if (_state == e_toolHover) {
        const QColor fill = _deleteState == e_DeleteDown    ? QColor(218, 40, 40)
                            : _deleteState == e_DeleteHover ? QColor(174, 32, 32)
                                                            : QColor(0, 0, 0, 102);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(deleteRect(), 2, 2);
        QSvgRenderer icon(QStringLiteral(":/res/res/image/common/delete_16.svg"));
        icon.render(&painter, QRectF(deleteRect()));
    }
}
