#pragma once
// SVG icons of the kit drawn by hand: at the file's natural size or into a
// box. Renderers are cached per path until the application object ends (GUI
// thread only).

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace SvgIcon {
// The file's natural size; an empty size for an empty or unknown path.
QSizeF naturalSize(const QString& path);
// Renders the file into box; nothing for an empty or unknown path.
void paint(QPainter* painter, const QString& path, const QRectF& box);
// Renders the file at its natural size centred in area.
void paintCentred(QPainter* painter, const QString& path, const QRectF& area);
// Renders the file centred in area, keeping its aspect, within a box of
// `fraction` of the area's width and height (a placeholder that leaves the
// area's edges to what is drawn over them).
void paintCentredFraction(QPainter* painter, const QString& path, const QRectF& area, qreal fraction);
} // namespace SvgIcon
