#pragma once
// Search field with a small clear button inside, shown while the field has
// focus; Return reports the search text.

#include <QLineEdit>

class CToolButton;

class CResearchEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CResearchEdit(QWidget* parent = nullptr);
    void setEditObjectName(QString name);
    CToolButton* clearButton() const { return m_pDeleteBtn; }

signals:
    void sigEditFinish(QString text);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    CToolButton* m_pDeleteBtn = nullptr;
    const int buttonMargin = 4;
};
