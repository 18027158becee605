/*
 * Collects the sections that page files register during static initialization and hands out a copy
 * sorted by order, with ties left in registration order.
 */
#include "gallery.h"

#include <QLabel>

#include <algorithm>

namespace Gallery {
namespace {
QList<Section>& registry()
{
    // Built on first use, so a registration running before main() in another source file finds a
    // constructed list.
    static QList<Section> list;
    return list;
}
} // namespace

bool addSection(const Section& section)
{
    registry().append(section);
    return true;
}

QList<Section> sections()
{
    QList<Section> list = registry();
    std::stable_sort(list.begin(), list.end(),
                     [](const Section& a, const Section& b) { return a.order < b.order; });
    return list;
}

QWidget* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153); font-weight: bold;"));
    return label;
}
} // namespace Gallery
