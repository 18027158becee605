#include "dialog/customUI/layoutcountpanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/clineedit.h"
#include "ui/windowfill.h"

namespace {
CLineEdit* makeCountEdit(QWidget* parent, int max, int charLen)
{
    auto* edit = new CLineEdit(parent);
    edit->setFixedSize(48, 28);
    edit->setDefaultValue(max);
    edit->setText(QStringLiteral("4"));
    edit->setRange(1, max);
    edit->setKeyEnabled(true);
    edit->setCharLen(charLen);
    return edit;
}
} // namespace

LayoutCountPanel buildLayoutCountPanel(QWidget* picker, QSize panelSize, int maxRows, int maxColumns, int charLen)
{
    LayoutCountPanel parts;
    parts.panel = new QWidget(picker);
    parts.panel->setFixedSize(panelSize);
    fillWindow(parts.panel, QColor(22, 23, 25));
    auto* editors = new QHBoxLayout(parts.panel);
    editors->setContentsMargins(0, 0, 0, 0);
    editors->setSpacing(8);
    parts.rows = makeCountEdit(parts.panel, maxRows, charLen);
    parts.columns = makeCountEdit(parts.panel, maxColumns, charLen);
    auto* times = new QLabel(QStringLiteral("X"), parts.panel);
    times->setFixedSize(9, 16);
    editors->addStretch();
    editors->addWidget(parts.rows, 0, Qt::AlignVCenter);
    editors->addWidget(times, 0, Qt::AlignVCenter);
    editors->addWidget(parts.columns, 0, Qt::AlignVCenter);
    editors->addStretch();

    auto* layout = new QVBoxLayout(picker);
    layout->setContentsMargins(0, 0, 3, 27);
    layout->setSpacing(0);
    layout->addWidget(parts.panel, 0, Qt::AlignRight | Qt::AlignBottom);
    parts.panel->setEnabled(false);
    return parts;
}
