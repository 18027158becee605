/*
 * Couples the widgets of a row with the state that decides which of them show. The editable flag
 * is fixed at construction, while read-only, the status dot, the index and the group id can change
 * later. The row stores the index and id just to hand them back in its signals.
 */
#pragma once
// Row widget of list-widget rows: name, hover delete button, optional
// in-place rename and an optional green status dot.

#include <QWidget>

class LineEdit;
class QLabel;
class QPushButton;

class CHasDeleteItemWidget : public QWidget
{
    Q_OBJECT
public:
    CHasDeleteItemWidget(QString name, int index, QWidget* parent = nullptr, bool editable = false);

    void setToEditState();
    void setReadonly(bool readonly) { m_bReadonly = readonly; }
    QString getText() const;
    void setText(QString text);
    void setShowSignal(bool show);
    // The row does not track its own position, so the owner must renumber it when rows move or
    // disappear.
    void setIndex(int index) { m_nIndex = index; }
    void setGroupID(int64_t id) { m_id = id; }
    int64_t getGroupID() const { return m_id; }
    bool isEditing() const { return m_bEditing; }
    QPushButton* deleteButton() const { return m_pDeleteBtn; }
    // Null when the row was built with editable false.
    LineEdit* lineEdit() const { return m_pLineEdit; }

public slots:
    void deleteItemSlots();
    void onEditingFinished();

signals:
    void deleteItem(int64_t groupID);
    void deleteItemIndex(int index);
    void itemMenu(int64_t groupID);
    void editFinish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int m_nIndex;
    bool m_bEditable;
    // True from setToEditState() until the edit loses focus.
    bool m_bEditing = false;
    LineEdit* m_pLineEdit = nullptr;
    QPushButton* m_pDeleteBtn = nullptr;
    QLabel* m_pTextLabel = nullptr;
    int64_t m_id = 0;
    bool m_bReadonly = false;
    bool m_bShowSignal = false;
};
