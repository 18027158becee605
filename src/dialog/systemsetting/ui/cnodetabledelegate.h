#pragma once
// Paints a device-node row as table cells: number, name, IP, type, mode and
// connection state, aligned with the header's columns.

#include <QStyledItemDelegate>

class CNodeTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit CNodeTableDelegate(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setCurGroupId(qint64 deviceID) { m_nCurDeviceId = deviceID; }
    qint64 curGroupId() const { return m_nCurDeviceId; }
    void setLayoutParam(int margin, int space, int numWidth, int stateWidth);

    // Texts of the type and mode cells of a node.
    static QString typeText(int type);
    static QString modeText(int type, int devMode);

private:
    const int m_nBorderRadius = 0;
    qint64 m_nCurDeviceId = 0;
    int m_nNumWidth = 130;
    int m_nStateWidth = 130;
    int m_nMarginLAndR = 36;
    int m_nSpace = 10;
};
