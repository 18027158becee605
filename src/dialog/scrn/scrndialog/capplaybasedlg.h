#pragma once

#include <QDialog>
#include <QPoint>

class QCheckBox;
class QLabel;
class QPushButton;
class CToolButton;

// Base of the dialogs that send settings to the manager and stay open after
// each apply: a dark rounded frame with a title bar (enable switch or plain
// title, close button), the subclass's content area, and a bottom bar with a
// tip row, Cancel and OK. OK applies (onOK) and keeps the dialog open;
// Cancel and the close button clean up (onCancel) and close it.
class CApplayBaseDlg : public QDialog
{
    Q_OBJECT
public:
    // The argument is not used: the dialog always belongs to the main window.
    explicit CApplayBaseDlg(QWidget* parent = nullptr);

    void SetTitle(const QString& text);
    void SetTipsText(const QString& text);
    void SetTipsVisble(bool isShow);
    bool GetTipsIsVisible() const;

    virtual void onOK() = 0;
    virtual void onCancel() = 0;

    void onAccept();
    void onReject();

    // Where a show puts the dialog: centred on the screen holding its centre.
    QPoint centredPosition() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

    QWidget* _titleWidget = nullptr;
    QWidget* _customWidget = nullptr;
    CToolButton* m_pCloseButton = nullptr;
    QLabel* _titleLabel = nullptr;
    QCheckBox* _checkBox = nullptr;
    QLabel* _tipsImg = nullptr;
    QLabel* _tipsText = nullptr;
    QPushButton* m_pSureButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    bool m_bEnable = false;
    QPoint m_mousePos;
    bool m_bPress = false;

private:
    void buildFrame();
};
