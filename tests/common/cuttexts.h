#pragma once
// Texts of the kit's fixed-width controls under a widget that do not fit
// where they are drawn, for widget tests in either language: a bordered
// button's text wider than its text box, a pager's page-size item wider than
// the box's text field. Hidden controls count too (an option shows some).

#include <QComboBox>
#include <QFontMetrics>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "dialog/customUI/btnpagelistwidget.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/cborderbutton.h"

// Width the box's current style gives its text: the edit field, of which
// the label leaves a pixel on either side.
inline int comboTextRoom(const QComboBox* box)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    option.frame = box->hasFrame();
    return box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width() - 2;
}

inline QStringList cutTexts(const QWidget* root)
{
    QStringList cut;
    QList<CBorderButton*> buttons = root->findChildren<CBorderButton*>();
    if (auto* button = qobject_cast<CBorderButton*>(const_cast<QWidget*>(root)))
        buttons << button;
    for (const CBorderButton* button : qAsConst(buttons)) {
        const int need = button->fontMetrics().horizontalAdvance(button->btnText());
        const QRectF room = button->textRect();
        if (need > room.width() || room.left() < 0 || room.right() > button->width())
            cut << QStringLiteral("button \"%1\" needs %2 px, has %3 of %4")
                       .arg(button->btnText())
                       .arg(need)
                       .arg(room.width())
                       .arg(button->width());
    }
    QList<BtnPageListWidget*> pagers = root->findChildren<BtnPageListWidget*>();
    if (auto* pager = qobject_cast<BtnPageListWidget*>(const_cast<QWidget*>(root)))
        pagers << pager;
    for (const BtnPageListWidget* pager : qAsConst(pagers)) {
        const QComboBox* box = pager->prePageBox();
        if (!box)
            continue;
        const int room = comboTextRoom(box);
        for (int i = 0; i < box->count(); ++i) {
            const int need = box->fontMetrics().horizontalAdvance(box->itemText(i));
            if (need > room)
                cut << QStringLiteral("page-size item \"%1\" needs %2 px, has %3 of %4")
                           .arg(box->itemText(i))
                           .arg(need)
                           .arg(room)
                           .arg(box->width());
        }
    }
    return cut;
}
