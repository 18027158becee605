#pragma once
// Base of the program's frameless modal dialogs: a dark rounded panel with a
// title bar (type icon, title, close button), a content area that each
// subclass fills, and a bottom bar with a tips line, Cancel and OK.
// exec() gives 1 after OK and 0 after Cancel or the close button.

#include <QDialog>
#include <QPoint>

#include "commonDefine.h"

class QLabel;
class QPushButton;
class CToolButton;
class ImageLabel;

class CCustomDialog : public QDialog
{
    Q_OBJECT
public:
    CCustomDialog(QWidget* parent, EDialogType type);

    void setAcceptQuit(bool acceptQuit) { m_bAcceptQuit = acceptQuit; }
    void setHiddenCancel();
    void setShowCancel();
    bool IsCloseClicked() const { return m_bClosePress; }
    void SetTipsText(QString text);
    void SetTipsVisible(bool visible);
    // The title bar's close button (tests).
    CToolButton* closeButton() const { return m_pCloseButton; }

    virtual void onOK() = 0;
    virtual void onCancel() = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

    QWidget* m_titleWidget = nullptr;
    QWidget* m_pCustomWidget = nullptr;
    QLabel* _tipsImg = nullptr;
    QLabel* _tipsText = nullptr;
    QPushButton* m_pSureButton = nullptr;
    QPushButton* m_pCancelButton = nullptr;
    CToolButton* m_pCloseButton = nullptr;
    QLabel* m_pTitle = nullptr;
    ImageLabel* m_pTitleIcon = nullptr;

private:
    void onSureClicked();
    void onCancelClicked();
    void onCloseClicked();

    QPoint m_mousePos;
    bool m_bPress = false;
    bool m_bClosePress = false;
    bool m_bAcceptQuit = true;
    EDialogType _dialogTitleType = e_null;
};
