#pragma once
// Paints one account row of the user table (number with check box, account,
// role badge, phone, e-mail, creation time, state toggle, edit and delete
// icons) and defines the icon rectangles the table hit-tests. Icons the
// logged-in role may not use are drawn disabled.

#include <QEvent>
#include <QStyledItemDelegate>

#include "commonDefine.h"
#include "ui/columnfit.h"

class QListView;

class RightTableDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit RightTableDelegate(QListView* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    void SetCurRole(int role) { _curRole = role; }
    void SetEnabled(bool enable) { _bHandleRight = enable; }
    void SetCurUserID(qint64 userID) { _curDeviceId = userID; }
    qint64 curUserID() const { return _curDeviceId; }
    void SetCurLoginUserID(qint64 userID) { _curLoginUserID = userID; }
    void SetRowHeight(int height) { _rowHeight = height; }
    int rowHeight() const { return _rowHeight; }
    int GetTextIconSpace() const { return TEXT_ICON_SPACE; }

    // The columns: number with check box, account, role, phone, e-mail,
    // creation time, state, actions; natural widths from 1310 px on, and
    // narrower rows take width from the text columns (the header follows
    // the same fit).
    enum EColumn { e_numberColumn, e_accountColumn, e_roleColumn, e_phoneColumn, e_emailColumn,
                   e_createColumn, e_stateColumn, e_actionColumn };
    static ColumnFit columnFit();
    void setRowWidth(int widthPx) { m_fit.setRowWidth(widthPx); }
    const ColumnFit& fit() const { return m_fit; }

    // Icon rectangles relative to the row's top-left corner.
    QRect GetCheckRect() const;
    QRect GetEditRect() const;
    QRect GetDeleteRect() const;
    QRect GetEnableRect() const;

    QString GetCheckIconPath(bool ischeck, int role) const;
    QString GetEnableIconPath(EUserState type, int role) const;
    // The icons of a row of role `role` owned by `userID`.
    QString editIconPath(int role, qint64 userID) const;
    QString deleteIconPath(int role) const;

    static QString stateText(int state);
    static QString roleText(int role);

private:
    bool _bHandleRight = true;
    qint64 _curLoginUserID = 0;
    qint64 _curDeviceId = 0;
    int _rowHeight = 44;
    const int IMG_ENABLE_WID = 28;
    const int IMG_ENABLE_HEI = 16;
    const int IMG_WID_HEI = 16;
    const int BORDER_RADIUS = 0;
    const int MARGIN_L_R = 24;
    const int SPACE = 10;
    const int TEXT_ICON_SPACE = 6;
    ColumnFit m_fit = columnFit();
    int _curRole = 99;
    QPoint _hoverPoint;
    QEvent::Type _type = QEvent::None;
};
