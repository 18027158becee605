#pragma once
// Row painter of the screen picker: the standard row, and the check icon
// on the row of the current screen group (marked "selectedItemRole" at
// Qt::UserRole).

#include <QStyledItemDelegate>

class CustomItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CustomItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
