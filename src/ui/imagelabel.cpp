/*
 * Replaces the label's own painting completely, so a text or pixmap set on it would not show; an
 * empty path draws nothing.
 */
#include "ui/imagelabel.h"

#include <QPainter>

#include "ui/svgicon.h"

ImageLabel::ImageLabel(QWidget* parent)
    : QLabel(parent)
{
}

void ImageLabel::SetIconPath(QString path)
{
    _picPath = path;
    update();
}

void ImageLabel::paintEvent(QPaintEvent*)
{
    if (_picPath.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    SvgIcon::paintCentred(&painter, _picPath, rect());
}
