/*
 * Splits the work between the view, which decides what a click means, and CCustomListViewDelegate,
 * which keeps the row geometry and draws.
 */
#pragma once
// List of plain strings with a small delete icon per row (the drop-down of
// the login dialog's remembered accounts).

#include <QListView>

class QStandardItemModel;
class CCustomListViewDelegate;

class CCustomListView : public QListView
{
    Q_OBJECT
public:
    CCustomListView(bool hasDeleteBtn, QWidget* parent = nullptr);
    ~CCustomListView() override;

    void setStringList(QStringList items);
    void setDataModel(QStandardItemModel* model);
    void setLeftSpace(int space);
    void setItemHeight(int height);
    void setBorderRadius(int radius);
    CCustomListViewDelegate* listDelegate() const { return m_pListDelegate; }

signals:
    // Carries the row's ItemIdRole text, as does sigDeleteGroup.
    void sigCurGroupChanged(QString item);
    void sigDeleteGroup(QString item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void slotClicked(const QModelIndex& index, const QPoint& pos);

    // The model in use; the same as m_ownModel until setDataModel replaces it.
    QStandardItemModel* m_pModel = nullptr;
    QStandardItemModel* m_ownModel = nullptr;
    CCustomListViewDelegate* m_pListDelegate = nullptr;
    bool m_bHasDeleteBtn;
    // Viewport position of the last press, compared with the release to find out whether both hit
    // one row.
    QPoint m_lastPos;
};
