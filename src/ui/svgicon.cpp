#include "ui/svgicon.h"

#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {
QSvgRenderer* rendererFor(const QString& path)
{
    if (path.isEmpty()) {
        return nullptr;
    }
    // Kept for the whole run: a handful of small files, read once each.
    static QHash<QString, QSvgRenderer*> cache;
    auto it = cache.find(path);
    if (it == cache.end()) {
        auto* renderer = new QSvgRenderer(path);
        if (!renderer->isValid()) {
            delete renderer;
            renderer = nullptr;
        }
        it = cache.insert(path, renderer);
    }
    return it.value();
}
} // namespace

namespace SvgIcon {
QSizeF naturalSize(const QString& path)
{
    QSvgRenderer* renderer = rendererFor(path);
    return renderer ? QSizeF(renderer->defaultSize()) : QSizeF();
}

void paint(QPainter* painter, const QString& path, const QRectF& box)
{
    if (QSvgRenderer* renderer = rendererFor(path)) {
        renderer->render(painter, box);
    }
}

void paintCentred(QPainter* painter, const QString& path, const QRectF& area)
{
    const QSizeF size = naturalSize(path);
    if (size.isEmpty()) {
        return;
    }
    paint(painter, path, QRectF(area.x() + (area.width() - size.width()) / 2,
                                area.y() + (area.height() - size.height()) / 2, size.width(), size.height()));
}
} // namespace SvgIcon
