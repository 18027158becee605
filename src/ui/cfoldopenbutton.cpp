/*
 * Toggles its checked state on mouse release and draws a tab with square top corners and an arrow
 * icon for that state.
 */
#include "ui/cfoldopenbutton.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/svgicon.h"

CFoldOpenButton::CFoldOpenButton(QWidget* parent)
    : QPushButton(parent)
{
    setCheckable(true);
}

void CFoldOpenButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Toggled before clicked is emitted, so slots see the new state in isChecked. The signal's own
    // argument is false in both states.
    setChecked(!isChecked());
    emit clicked(false);
    // The plain widget handler: the button's own would toggle and click again.
    setDown(false);
    QWidget::mouseReleaseEvent(event);
}

void CFoldOpenButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QColor body = isDown() ? QColor(106, 108, 112) : QColor(87, 92, 102);
    painter.setPen(Qt::NoPen);
    painter.setBrush(body);
    // The same rectangle moved up by 6 px covers the upper corners of the rounded one drawn next,
    // leaving only the bottom corners round.
    painter.drawRect(rect().adjusted(0, -6, 0, -6));
    painter.drawRoundedRect(rect(), 6, 6);
    const QString icon = isChecked() ? QStringLiteral(":/res/res/image/signal/bottom_unfold_list.svg")
                                     : QStringLiteral(":/res/res/image/signal/bottom_fold_list.svg");
    SvgIcon::paint(&painter, icon, QRectF((width() - 10) / 2.0, (height() - 6) / 2.0, 10, 6));
}
