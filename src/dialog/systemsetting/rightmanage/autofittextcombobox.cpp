/*
 * Makes a combo box as wide as its selected text and lays a label over it as a coloured badge,
 * picked by the integer in the item's data. A change of index drives the resizing and restyling,
 * so padding and item data have to be set before the item is selected. The drop-down is placed by
 * an event filter when its list is shown.
 */
#include "autofittextcombobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include "ui/stylerepolish.h"

AutofitTextComboBox::AutofitTextComboBox(QWidget* parent)
    : QComboBox(parent)
{
    // With a styled delegate the drop-down rows follow item rules in a style sheet, which the
    // combo's default delegate does not fully do.
    setItemDelegate(new QStyledItemDelegate(this));
    SetObjectName(QStringLiteral("roleComboBox"));
    if (QWidget* popup = view()->parentWidget()) {
        popup->setAttribute(Qt::WA_TranslucentBackground);
        popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    }
    view()->installEventFilter(this);
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int index) { OnCurrentIndexChanged(itemText(index)); });
    _showText = new QLabel(this);
    _showText->setAlignment(Qt::AlignCenter);
    _showText->setTextFormat(Qt::PlainText);
    // The label covers the combo, so clicks have to pass through it to open the list.
    _showText->setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Style sheet rules that select by object name are not applied again on a rename, hence the
// repolish.
void AutofitTextComboBox::SetObjectName(const QString& name)
{
    setObjectName(name);
    repolish(this);
}

// Sets the height of the closed combo and its label, whereas SetViewWidth() acts on the drop-down
// list.
void AutofitTextComboBox::SetViewHeight(int height)
{
    setFixedHeight(height);
    _showText->setFixedHeight(height);
}

void AutofitTextComboBox::SetViewWidth(int width)
{
    view()->setFixedWidth(width);
}

void AutofitTextComboBox::SetShowDirectionUp(bool up)
{
    _showDirectUp = up;
}

// Only stored; the width follows at the next change of index.
void AutofitTextComboBox::SetTextViewPadding(int padding)
{
    _padding = padding;
}

QString AutofitTextComboBox::badgeStyle(int data)
{
    switch (data) {
    case 1:
        return QStringLiteral(
            "QLabel { background-color: rgba(211, 158, 24, 30);border-radius:4px; color: rgb(255, 183, 75); }"
            "QLabel:disabled { background-color: rgba(211, 158, 24, 30);border-radius:4px; color: rgba(255, 183, 75, 120); }");
    case 2:
        return QStringLiteral(
            "QLabel { background-color: rgba(14, 133, 200, 28);border-radius:4px; color: rgb(16, 162, 245); }"
            "QLabel:disabled { background-color: rgba(14, 133, 200, 28);border-radius:4px; color: rgba(16, 162, 245, 120); }");
    case 3:
        return QStringLiteral(
            "QLabel { background-color: rgba(104, 107, 109, 43);border-radius:4px; color: rgb(198, 201, 204); }"
            "QLabel:disabled { background-color: rgba(104, 107, 109, 43);border-radius:4px; color: rgba(198, 201, 204, 120); }");
    default:
        return QStringLiteral(
            "QLabel { background-color: transparent;border-radius:4px; color: rgb(198, 201, 204); }"
            "QLabel:disabled { transparent;border-radius:4px; color: rgba(198, 201, 204, 120); }");
    }
}

// With padding 8 and text 40 px wide, the label is 48 and the combo 56 plus DOWN_ARROW_W. An item
// without data gives 0 and so the transparent badge.
void AutofitTextComboBox::OnCurrentIndexChanged(const QString& text)
{
    const int textWidth = fontMetrics().horizontalAdvance(text);
    setFixedWidth(2 * _padding + textWidth + DOWN_ARROW_W);
    _showText->setFixedWidth(_padding + textWidth);
    _showText->setStyleSheet(badgeStyle(currentData().toInt()));
    _showText->setText(text);
}

// Accepting the event also keeps it from reaching a scroll area around the combo.
void AutofitTextComboBox::wheelEvent(QWheelEvent* event)
{
    // The wheel never changes the selection.
    event->accept();
}

void AutofitTextComboBox::showPopup()
{
    if (QWidget* parent = parentWidget()) {
        // Ends any press the parent believes is still held.
        QApplication::postEvent(parent, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::NoButton,
                                                        Qt::NoButton, Qt::NoModifier));
    }
    // The effect setting belongs to the whole application, so the earlier value is put back after
    // the popup opens.
    const bool animate = QApplication::isEffectEnabled(Qt::UI_AnimateCombo);
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, false);
    QComboBox::showPopup();
    QApplication::setEffectEnabled(Qt::UI_AnimateCombo, animate);
}

// Moves the frame at the list's Show event, replacing the place the combo chose. With the combo at
// y 500, 30 high, and a frame of 120, the frame goes to 379 upwards or 530 downwards. Returning
// false lets the list still handle the event.
bool AutofitTextComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Show) {
        // The drop-down's popup frame holds the list.
        if (QWidget* frame = view()->parentWidget()) {
            const QPoint global = mapToGlobal(QPoint(0, 0));
            const int y = _showDirectUp ? global.y() - frame->height() - 1 : global.y() + height();
            frame->move(global.x(), y);
        }
        return false;
    }
    return QComboBox::eventFilter(watched, event);
}
