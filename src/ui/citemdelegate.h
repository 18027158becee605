#pragma once
// Row painter of CTreeView: 36-px rows, expand arrows at 16 px per level and
// icon sizes by the row's kind (folder, signal, clip, preset).

#include <QStyledItemDelegate>

class CItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CItemDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Nesting level of a row: 0 top level, 1 second level, 2 third or deeper.
    static int level(const QModelIndex& index);
    static QSize iconSize(int level, int kind);
    static int contentInset(int level, int kind);

private:
    const int m_pHeight = 36;
};
