#include "ui/cfontstylecombox.h"

#include <QListView>

CFontStyleCombox::CFontStyleCombox(QWidget* parent)
    : QFontComboBox(parent)
{
    setView(new QListView(this));
    setCurrentIndex(0);
}

void CFontStyleCombox::showPopup()
{
    QFontComboBox::showPopup();
    // The first widget child is the box's own line edit; the popup comes next.
    int widgets = 0;
    for (QObject* child : children()) {
        if (child->isWidgetType() && ++widgets == 2) {
            static_cast<QWidget*>(child)->move(mapToGlobal(QPoint(0, height())));
            break;
        }
    }
}
