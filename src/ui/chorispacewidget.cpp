/*
 * Fills a margin-free layout with one child of fixed 1-px height; the style rule is bound to the
 * child's object name, so name and selector must change together.
 */
#include "ui/chorispacewidget.h"

#include <QVBoxLayout>

CHoriSpaceWidget::CHoriSpaceWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("pBlackWidget"));
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("QWidget#pBlackWidget{ background: rgba(0, 0, 0, 1); }"));
    line->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(line);
}
