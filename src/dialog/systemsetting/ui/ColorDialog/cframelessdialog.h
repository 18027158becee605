#pragma once

#include <QDialog>

class QAction;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class CFramelessHelper;
class CTitleBar;

// Base of dialogs that paint their own dark rounded frame under a custom
// title bar, with OK, Cancel and Apply in a bottom bar. Moved by its title
// bar, centred when run, never closed by Escape.
class CFramelessDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CFramelessDialog(QWidget* parent = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // Hide QWidget's: the subclass's layout goes between title and bottom bar.
    void setLayout(QLayout* layout);
    QLayout* layout() const;
    QWidget* getContentHolder();
    QVBoxLayout* getMainLayout() const { return m_pMainLayout; }
    QWidget* bottomWidget() const { return m_pBottomWidget; }
    CTitleBar* titleBar() const { return m_pTitleBar; }
    QPushButton* okButton() const { return m_pOKButton; }
    QPushButton* cancelButton() const { return m_pCancelButton; }
    QPushButton* applyButton() const { return m_pApplyButton; }
    CFramelessHelper* framelessHelper() const { return m_pFramelessHelper; }

    void setWindowTitle(const QString& title);
    QString windowTitle() const;
    void SetTitleName(const QString& title) { setWindowTitle(title); }
    void setWindowTitleAlignment(Qt::Alignment alignment);
    void setWindowIcon(const QIcon& icon);
    QIcon windowIcon() const;
    void setTitleButtonIcon(int type, const QIcon& icon);

    void setMinButtonVisible(bool visible);
    void setMinButtonEnable(bool enable);
    void setMaxButtonVisible(bool visible);
    void setMaxButtonEnabled(bool enable);
    void setCloseButtonVisible(bool visible);
    bool getCloseButtonVisible() const;
    void setOKButtonVisible(bool visible);
    void setOKButtonDefault(bool isDefault);
    void setCancelButtonVisible(bool visible);
    void setApplyButtonVisible(bool visible);
    void setBottomBarVisible(bool visible);

    void setDialogResizable(bool resizable);
    void setRubberBandOnResize(bool enable);
    // The helper never moves the dialog: the title bar does.
    void setDialogMovable(bool movable);
    void setRubberBandOnMove(bool enable);

    void appendExtendTitleButton(QAction* action, QSize size, bool isImage, const QString& imagePath);
    void insertExtendTitleButton(int index, QAction* action, QSize size, bool isImage, const QString& imagePath);

    void swithMaxNormal();

    virtual void UpdateTranslateText();
    virtual void Close();

    // Where the dialog goes when it is run: centred on the screen of its
    // parent, or on the primary screen without one.
    QPoint centredPosition() const;

public slots:
    void show();
    void showNormal();
    int exec() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void centre();

    CTitleBar* m_pTitleBar;
    QVBoxLayout* m_pMainLayout;
    QHBoxLayout* m_pBottomLayout;
    QPushButton* m_pOKButton;
    QPushButton* m_pCancelButton;
    QPushButton* m_pApplyButton;
    QHBoxLayout* m_pTitleBarLayout;
    int m_nDlgRadius = 8;
    QWidget* m_pContentHolder = nullptr;
    QWidget* m_pBottomWidget;
    QLayout* m_pCentralLayout = nullptr;
    CFramelessHelper* m_pFramelessHelper;
};
