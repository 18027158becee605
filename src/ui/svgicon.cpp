#include "ui/svgicon.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

namespace {
// Kept while the application runs: a handful of small files, read once each
// (an unreadable one as nullptr).
QHash<QString, QSvgRenderer*>& cache()
{
    static QHash<QString, QSvgRenderer*> renderers;
    return renderers;
}
bool g_freeAtExitRegistered = false;

// Runs when the application object is destroyed, so the renderers end with
// it instead of outliving it (and a later application starts anew).
void freeCache()
{
    qDeleteAll(cache());
    cache().clear();
    g_freeAtExitRegistered = false;
}

QSvgRenderer* rendererFor(const QString& path)
{
    if (path.isEmpty()) {
        return nullptr;
    }
    auto it = cache().find(path);
    if (it == cache().end()) {
        if (!g_freeAtExitRegistered) {
            qAddPostRoutine(freeCache);
            g_freeAtExitRegistered = true;
        }
        auto* renderer = new QSvgRenderer(path);
        if (!renderer->isValid()) {
            delete renderer;
            renderer = nullptr;
        }
        it = cache().insert(path, renderer);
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

void paintCentredFraction(QPainter* painter, const QString& path, const QRectF& area, qreal fraction)
{
    const QSizeF size = naturalSize(path);
    if (size.isEmpty()) {
        return;
    }
    const QSizeF box = size.scaled(area.size() * fraction, Qt::KeepAspectRatio);
    paint(painter, path, QRectF(area.x() + (area.width() - box.width()) / 2,
                                area.y() + (area.height() - box.height()) / 2, box.width(), box.height()));
}
} // namespace SvgIcon
