#pragma once
// Dark rounded tooltip with a soft shadow, one or two centred lines; its
// owner moves, shows and hides it. It never takes the mouse.
// While shown it also hides itself when a menu or a modal dialog opens and
// when the widget it describes (its owner) hides: the owner's leave event
// never comes once a modal window has taken the pointer.

#include <QPointer>
#include <QWidget>

class QLabel;

class CToolTips : public QWidget
{
    Q_OBJECT
public:
    explicit CToolTips(QWidget* parent = nullptr);

    // An empty group gives one line (height 32), otherwise two (height 46).
    void setTipsText(QString text, QString group);
    void setAglinType(Qt::Alignment alignment);
    QString GetTipsText() const;
    // Visible height without the shadow band.
    int GetTipsShowHeight() const { return height() - 2; }
    // One line of text next to a row of a view (row in the view's viewport):
    // gap px right of it, or, with left, gap px left of it; vertically centred.
    // Sets the owner to the viewport.
    void showBesideRow(QWidget* viewport, const QRect& row, const QString& text, bool left, int gap);
    // The widget the tip describes; when it hides, the tip hides too.
    void setOwner(QWidget* owner) { m_owner = owner; }

signals:
    // The tip hid itself (menu, modal dialog or owner hidden), not by its owner.
    void autoHidden();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_owner;
    bool m_filtering = false;
    QLabel* m_pText = nullptr;
    const int SHADOW_WIDTH = 2;
};
