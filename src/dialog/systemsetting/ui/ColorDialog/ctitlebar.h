#pragma once

#include <QFrame>
#include <QIcon>

class QAbstractButton;
class QAction;
class CTitleBarPrivate;

// Title bar of a frameless window: two logo buttons, the title, two slots
// for extension buttons, and minimise, maximise, restore and close. It drags
// its parent window itself.
class CTitleBar : public QFrame
{
    Q_OBJECT
public:
    enum EButton {
        e_logo = 0,
        e_logo2 = 1,
        e_min = 2,
        e_max = 3,
        e_restore = 4,
        e_close = 5,
    };
    // Distance the cursor travels before a press turns into a drag.
    static constexpr int kDragStartDistance = 5;

    CTitleBar(QWidget* parent, bool bMainTitleBar);
    ~CTitleBar() override;

    void SetTitleAlignment(Qt::Alignment alignment);
    void SetTitleName(const QString& name);
    QString GetTitleName() const;
    // Types outside 0..5: setters act on all six buttons, queries give false,
    // getters give null.
    void SetTitleButtonIcon(const int& type, const QIcon& icon);
    QIcon TitleButtonIcon(const int& type) const;
    QAbstractButton* TitleButton(const int& type) const;
    void SetButtonVisible(const int& type, bool visible);
    bool IsButtonVisible(const int& type) const;
    void SetButtonEnable(const int& type, bool enable);
    bool IsButtonEnable(const int& type) const;
    void SetIconVisible(bool visible);
    void SetMaximized(bool maximized);
    bool IsMaximized() const;
    void SetSupportDoubleClicked(bool support);

    void AppendLeftTitleButton(QAction* action, QSize size, bool isImage, const QString& imagePath);
    void InsertLeftTitleButton(int index, QAction* action, QSize size, bool isImage, const QString& imagePath);
    void AppendRightTitleButton(QAction* action, QSize size, bool isImage, const QString& imagePath);
    void InsertRightTitleButton(int index, QAction* action, QSize size, bool isImage, const QString& imagePath);

signals:
    void signalMax();
    void signalMin();
    void signalNormal();
    void signalClose();

public slots:
    void slotSwitchMaxMin();
    void slotClearChecked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void InitWidget();
    void CreateConnects();
    void SetCloseButtonMask();
    QAbstractButton* CreateExtendButton(QAction* action, QSize size, bool isImage, const QString& imagePath, bool right);
    static bool ValidType(int type) { return type >= 0 && type < 6; }

    CTitleBarPrivate* d_ptr;
};
