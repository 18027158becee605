/*
 * Opens the drop-down list at a position of its own choosing instead of the style's. The
 * constructor makes the popup window frameless and installs an event filter on the list view.
 * showPopup runs the base call with the combo animation off, and the view's Show event that
 * follows lets eventFilter move the popup. The direction flag and the height limit are read at
 * that moment, so they must be set before the popup opens.
 */
#include "ui/cbanwheelcombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "ui/stylerepolish.h"

CBanWheelComboBox::CBanWheelComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // Style sheet rules for the list's items need a styled delegate to take effect.
    setItemDelegate(new QStyledItemDelegate(this));
    if (QWidget* popup = view()->parentWidget()) {
        popup->setAttribute(Qt::WA_TranslucentBackground);
        popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    }
    view()->installEventFilter(this);
}

void CBanWheelComboBox::setComboboxObjectName(QString name)
{
    setObjectName(name);
    repolish(this);
}

CBanWheelComboBox* CBanWheelComboBox::setComboboxShowHeight(int height)
{
    m_pShowHeight = height;
    return this;
}

void CBanWheelComboBox::wheelEvent(QWheelEvent* event)
{
    // Consumed: neither the item nor a surrounding scroll area moves.
    event->accept();
}

void CBanWheelComboBox::showPopup()
{
    if (QWidget* owner = parentWidget()) {
        // Lets the page finish a pending release (posted, delivered later).
        QApplication::postEvent(owner, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::NoButton,
                                                       Qt::NoButton, Qt::NoModifier));
    }
    const bool animated = QApplication::isEffectEnabled(Qt::UI_AnimateCombo);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QComboBox::showPopup();
    // The effect setting is application-wide, so the former value is put back for the other combo
    // boxes.
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, animated);
}

bool CBanWheelComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Show) {
        const QPoint p = mapToGlobal(QPoint(0, 0));
        QWidget* frame = nullptr;
        for (QObject* child : children()) {
            if (child->isWidgetType()) {
                frame = static_cast<QWidget*>(child);
                break;
            }
        }
        if (frame != nullptr) {
            // The flag wins over the limit. With a limit of 200, a popup 240 px high starts 241 px
            // above the box's top edge, while one of 199 px starts at its bottom edge.
            if (_showDirectUp || (m_pShowHeight != 0 && frame->height() >= m_pShowHeight)) {
                frame->move(p.x(), p.y() - frame->height() - 1);
            } else {
                frame->move(p.x(), p.y() + height());
            }
        }
    }
    return QComboBox::eventFilter(watched, event);
}
