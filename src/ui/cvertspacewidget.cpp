/*
 * Puts a child of fixed width, coloured by its own style sheet, into a layout without margins, so
 * that the line fills the widget's height.
 */
#include "ui/cvertspacewidget.h"

#include <QHBoxLayout>

CVertSpaceWidget::CVertSpaceWidget(QWidget* parent)
    : QWidget(parent)
{
    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("pGreyWidget"));
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("#pGreyWidget{ background: rgba(69, 71, 77, 1); }"));
    line->setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(line);
}
