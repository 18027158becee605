/*
 * Builds the frame shared by the dialogs and routes its three buttons to two outcomes: OK runs the
 * subclass's onOK() and accepts if quitting is allowed, while Cancel and the close button run
 * onCancel() and reject. Subclasses lay out their content on m_pCustomWidget after this
 * constructor has run, and may replace the title and button texts. As there is no system frame,
 * the mouse handlers move the window by its title bar.
 */
#include "dialog/customUI/ccustomdialog.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/mainwindowlookup.h"
#include "ui/ctoolbutton.h"
#include "ui/paintbelow.h"
#include "ui/imagelabel.h"
#include "ui/stylerepolish.h"

namespace {
QString typeIconPath(EDialogType type)
{
    switch (type) {
    case e_tip:
        return QStringLiteral(":/res/res/image/dialog/tips_dlg.svg");
    case e_suc:
        return QStringLiteral(":/res/res/image/dialog/suc_dlg.svg");
    case e_erro:
        return QStringLiteral(":/res/res/image/dialog/error_dlg.svg");
    case e_inquiry:
        return QStringLiteral(":/res/res/image/dialog/inquiry_dlg.svg");
    case e_warning:
        return QStringLiteral(":/res/res/image/dialog/warning_dlg.svg");
    default:
        return QString();
    }
}
} // namespace

CCustomDialog::CCustomDialog(QWidget* parent, EDialogType type)
    : QDialog(parent)
    , _dialogTitleType(type)
{
    // Must come before setWindowFlags() below: setParent() clears the window type, and without the
    // flags set again the dialog would be embedded in the main window.
    if (parent == nullptr) {
        if (QWidget* mainWindow = findMainWindow()) {
            setParent(mainWindow);
        }
    }
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("mainWidget"));
    panel->setStyleSheet(QStringLiteral(
        "#mainWidget{ background: rgba(33, 35, 38, 1);border-radius:8px;border: 1px solid rgb(69, 82, 101);}"));

    m_titleWidget = new QWidget(panel);
    m_titleWidget->setFixedHeight(60);
    auto* titleLayout = new QHBoxLayout(m_titleWidget);
    titleLayout->setContentsMargins(24, 16, 16, 16);
    titleLayout->setSpacing(0);
    m_pTitleIcon = new ImageLabel(m_titleWidget);
    m_pTitleIcon->setFixedSize(24, 24);
    m_pTitleIcon->SetIconPath(typeIconPath(type));
    const bool hasIcon = type != e_null;
    if (hasIcon) {
        titleLayout->addWidget(m_pTitleIcon, 0, Qt::AlignLeft);
        titleLayout->addSpacing(4);
    } else {
        m_pTitleIcon->hide();
    }
    m_pTitle = new QLabel(m_titleWidget);
    m_pTitle->setFixedHeight(28);
    QFont titleFont = m_pTitle->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(16);
    m_pTitle->setFont(titleFont);
    QPalette titlePalette = m_pTitle->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    m_pTitle->setPalette(titlePalette);
    m_pTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTitle->setTextFormat(Qt::PlainText);
    titleLayout->addWidget(m_pTitle);
    titleLayout->addStretch();
    m_pCloseButton = new CToolButton(m_titleWidget);
    m_pCloseButton->setFixedSize(28, 28);
    m_pCloseButton->setCloseStyle();
    m_pCloseButton->setFrameButton();
    m_pCloseButton->setIconPath(QStringLiteral(":/res/res/image/common/delete_little.svg"));
    titleLayout->addWidget(m_pCloseButton, 0, Qt::AlignVCenter | Qt::AlignRight);

    m_pCustomWidget = new QWidget(panel);
    auto* contentRow = new QHBoxLayout;
    // With an icon the content lines up under the title text: 24 margin + 24 icon + 4 spacing = 52
    // px. Without one both start at 24.
    contentRow->setContentsMargins(hasIcon ? 24 + 28 : 24, 0, 24, 0);
    contentRow->setSpacing(0);
    contentRow->addWidget(m_pCustomWidget);

    auto* bottom = new QWidget(panel);
    bottom->setObjectName(QStringLiteral("BottomWidget"));
    bottom->setFixedHeight(68);
    bottom->setStyleSheet(QStringLiteral(
        "#BottomWidget{ background: rgba(33, 35, 38, 1); border-bottom-left-radius:8px;"
        "border-bottom-right-radius:8px;border: 1px solid #455265;border-top:none;}"));
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(24, 16, 24, 24);
    bottomLayout->setSpacing(8);
    _tipsImg = new QLabel(bottom);
    _tipsImg->setFixedSize(24, 24);
    _tipsImg->setObjectName(QStringLiteral("CustomTipsImg"));
    _tipsImg->setStyleSheet(
        QStringLiteral("#CustomTipsImg{ border-image: url(:/res/res/image/dialog/tips_yellow.svg);}"));
    // The tips line starts hidden and takes no room in the layout; SetTipsText() alone does not
    // show it, SetTipsVisible() does.
    _tipsImg->hide();
    _tipsText = new QLabel(bottom);
    _tipsText->setObjectName(QStringLiteral("CustomTipsText"));
    _tipsText->setStyleSheet(
        QStringLiteral("#CustomTipsText{ background: transparent; color: rgb(255, 125, 0); border:none; }"));
    _tipsText->setTextFormat(Qt::PlainText);
    _tipsText->hide();
    m_pCancelButton = new QPushButton(tr("取消"), bottom);
    m_pCancelButton->setFixedSize(96, 28);
    m_pSureButton = new QPushButton(tr("确定"), bottom);
    m_pSureButton->setFixedSize(96, 28);
    m_pSureButton->setObjectName(QStringLiteral("blueButton"));
    bottomLayout->addWidget(_tipsImg);
    bottomLayout->addWidget(_tipsText);
    bottomLayout->addStretch();
    bottomLayout->addWidget(m_pCancelButton);
    bottomLayout->addWidget(m_pSureButton);

    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(m_titleWidget);
    panelLayout->addLayout(contentRow);
    panelLayout->addWidget(bottom);

    auto* dialogLayout = new QHBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);
    dialogLayout->addWidget(panel);

    connect(m_pCloseButton, &QPushButton::clicked, this, &CCustomDialog::onCloseClicked);
    connect(m_pSureButton, &QPushButton::clicked, this, &CCustomDialog::onSureClicked);
    connect(m_pCancelButton, &QPushButton::clicked, this, &CCustomDialog::onCancelClicked);

    switch (type) {
    case e_suc:
        m_pTitle->setText(tr("成功"));
        break;
    case e_erro:
        m_pTitle->setText(tr("错误"));
        break;
    case e_warning:
        m_pTitle->setText(tr("警告"));
        break;
    default:
        m_pTitle->setText(tr("提示"));
        break;
    }
}

void CCustomDialog::setHiddenCancel()
{
    m_pCancelButton->hide();
}

void CCustomDialog::setShowCancel()
{
    m_pCancelButton->show();
}

void CCustomDialog::SetTipsText(QString text)
{
    _tipsText->setText(text);
}

void CCustomDialog::SetTipsVisible(bool visible)
{
    _tipsImg->setVisible(visible);
    _tipsText->setVisible(visible);
}

// m_bAcceptQuit is read after onOK(), so a subclass can call setAcceptQuit(false) in there to keep
// the dialog open. The flag keeps its value: it must be set to true again before a later OK can
// close the dialog.
void CCustomDialog::onSureClicked()
{
    onOK();
    if (m_bAcceptQuit) {
        accept();
    }
}

// Closes whatever m_bAcceptQuit says; that flag holds back OK only.
void CCustomDialog::onCancelClicked()
{
    onCancel();
    reject();
}

// The flag is set first so that onCancel() can already tell the close button from Cancel through
// IsCloseClicked().
void CCustomDialog::onCloseClicked()
{
    m_bClosePress = true;
    onCancelClicked();
}

void CCustomDialog::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The position is relative to the dialog, the title's geometry to the panel. They compare
    // correctly because the panel fills the dialog without margins; a margin in dialogLayout would
    // shift the drag area.
    if (event->buttons() == Qt::LeftButton && m_titleWidget->geometry().contains(event->pos())) {
        m_bPress = true;
        // Cursor offset from the dialog's corner: a press at (500,300) with the dialog at
        // (400,280) stores (100,20), and dragging to (520,310) then moves the dialog to (420,290).
        m_mousePos = event->globalPos() - pos();
    }
    setFocus();
}

void CCustomDialog::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_bPress && event->buttons() == Qt::LeftButton) {
        move(event->globalPos() - m_mousePos);
    }
}

void CCustomDialog::mouseReleaseEvent(QMouseEvent* event)
{
    m_bPress = false;
    QDialog::mouseReleaseEvent(event);
}

// Escape stops here because QDialog would reject directly, without onCancel() being run. Return
// and Enter that reach the dialog are swallowed too, otherwise QDialog would click its default
// button.
void CCustomDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Period:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CCustomDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres on the screen that holds the cursor, at each show. The screen's own origin counts:
    // on a 1920 px wide screen starting at x=1920, a 480 px dialog goes to 1920 + 720 = 2640. If
    // no screen is found, the position is left alone.
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos())) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

void CCustomDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        // The object name selects the style sheet rule, and Qt does not apply the rules again on a
        // rename, hence the repolish. Code that looks this button up by name has to expect both
        // names.
        m_pSureButton->setObjectName(isActiveWindow() ? QStringLiteral("blueButton") : QStringLiteral("greyButton"));
        repolish(m_pSureButton);
    }
}

// Only a hide asked for by the program paints what lies below; a spontaneous one comes from the
// window system, for example on minimising.
void CCustomDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A wait for the manager often follows a close: what the dialog covered
    // is painted before it starts.
    if (!event->spontaneous())
        paintBelow(this);
}
