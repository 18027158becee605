/*
 * Builds a frameless dialog around a styled inner frame and supplies what a native title bar
 * would: dragging, a close button and a visible sign of being inactive. The constructor attaches
 * the dialog to the main window, then buildFrame creates the widgets that a subclass fills and
 * adjusts through the protected pointers. Those pointers stay null when no main window is found,
 * so the methods here test them before use. Button clicks pass through onAccept or onReject to the
 * subclass's onOK or onCancel.
 */
#include "capplaybasedlg.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/mainwindowlookup.h"
#include "ui/ctoolbutton.h"
#include "ui/paintbelow.h"
#include "ui/stylerepolish.h"

CApplayBaseDlg::CApplayBaseDlg(QWidget*)
    : QDialog(nullptr)
{
    QWidget* mainWindow = findMainWindow();
    if (!mainWindow) {
        // Callers create these dialogs only while the main window exists;
        // without it the dialog stays a plain empty dialog.
        return;
    }
    setParent(mainWindow);
    // Must follow setParent(), which drops the window type; set before it, the flags would be lost
    // and the dialog would become a plain child inside the main window.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Lets what lies behind show through outside the frame's rounded corners, which would
    // otherwise sit on an opaque rectangle.
    setAttribute(Qt::WA_TranslucentBackground);
    buildFrame();
}

void CApplayBaseDlg::buildFrame()
{
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("mainWidget"));
    frame->setStyleSheet(
        QStringLiteral("#mainWidget{ background: rgba(33, 35, 38, 1);border-radius:8px;border: 1px solid #455265}"));
    auto* dialogLayout = new QHBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);
    dialogLayout->addWidget(frame);

    _titleWidget = new QWidget(frame);
    _titleWidget->setFixedHeight(60);
    QPalette pal = _titleWidget->palette();
    pal.setColor(QPalette::Window, QColor(33, 35, 38));
    _titleWidget->setPalette(pal);

    _checkBox = new QCheckBox(_titleWidget);
    _checkBox->setObjectName(QStringLiteral("BoldEnableCheckBox"));
    _checkBox->setChecked(m_bEnable);
    _titleLabel = new QLabel(_titleWidget);
    QFont titleFont = _titleLabel->font();
    titleFont.setBold(true);
    titleFont.setPixelSize(14);
    _titleLabel->setFont(titleFont);
    // Shown literally: with the default format, a title that looks like markup would be rendered
    // as rich text.
    _titleLabel->setTextFormat(Qt::PlainText);
    _titleLabel->hide();
    m_pCloseButton = new CToolButton(_titleWidget);
    m_pCloseButton->setFixedSize(24, 24);
    m_pCloseButton->setCloseStyle();
    m_pCloseButton->setFrameButton();
    m_pCloseButton->setIconPath(QStringLiteral(":/res/res/image/common/delete_little.svg"));

    auto* titleLayout = new QHBoxLayout(_titleWidget);
    titleLayout->setContentsMargins(24, 16, 16, 16);
    titleLayout->setSpacing(0);
    titleLayout->addWidget(_checkBox, 0, Qt::AlignLeft);
    titleLayout->addWidget(_titleLabel, 0, Qt::AlignLeft);
    titleLayout->addStretch();
    titleLayout->addWidget(m_pCloseButton, 0, Qt::AlignTop | Qt::AlignRight);

    // Left without a layout, because the subclass installs its own, as CBgPicSetDlg does, and a
    // widget can hold only one.
    _customWidget = new QWidget(frame);
    auto* contentRow = new QHBoxLayout;
    contentRow->setContentsMargins(24, 0, 24, 0);
    contentRow->setSpacing(0);
    contentRow->addWidget(_customWidget);

    auto* bottom = new QWidget(frame);
    bottom->setObjectName(QStringLiteral("BottomWidget"));
    bottom->setStyleSheet(QStringLiteral(
        "#BottomWidget{ background: rgba(33, 35, 38, 1); border-bottom-left-radius:8px;"
        "border-bottom-right-radius:8px;border: 1px solid #455265;border-top:none;}"));
    // 68 is the top margin of 16, the 28 high buttons and the bottom margin of 24 set below;
    // change them together.
    bottom->setFixedHeight(68);
    _tipsImg = new QLabel(bottom);
    _tipsImg->setObjectName(QStringLiteral("tipsImgLabel"));
    _tipsImg->setFixedSize(24, 24);
    _tipsImg->setStyleSheet(QStringLiteral("#tipsImgLabel{ border-image: url(:/res/res/image/dialog/tips_yellow.svg);}"));
    _tipsImg->hide();
    _tipsText = new QLabel(bottom);
    _tipsText->setObjectName(QStringLiteral("tipsTextLabel"));
    _tipsText->setStyleSheet(
        QStringLiteral("#tipsTextLabel{ background: transparent; color: rgb(255, 125, 0); border:none; }"));
    _tipsText->setTextFormat(Qt::PlainText);
    _tipsText->hide();
    m_pSureButton = new QPushButton(tr("确定"), bottom);
    m_pSureButton->setFixedSize(96, 28);
    m_pSureButton->setObjectName(QStringLiteral("blueButton"));
    m_pCancelButton = new QPushButton(tr("取消"), bottom);
    m_pCancelButton->setFixedSize(96, 28);
    auto* bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setSpacing(8);
    bottomLayout->setContentsMargins(24, 16, 24, 24);
    bottomLayout->addWidget(_tipsImg);
    bottomLayout->addWidget(_tipsText);
    bottomLayout->addStretch();
    bottomLayout->addWidget(m_pCancelButton);
    bottomLayout->addWidget(m_pSureButton);

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(_titleWidget);
    frameLayout->addLayout(contentRow);
    frameLayout->addWidget(bottom);
    // Spare height collects below the bottom bar. CBgPicSetDlg leaves none: its 492 is 60 for the
    // title, 320 + 16 + 28 of content and 68 for the bar.
    frameLayout->addStretch();

    connect(m_pSureButton, &QPushButton::clicked, this, &CApplayBaseDlg::onAccept);
    connect(m_pCancelButton, &QPushButton::clicked, this, &CApplayBaseDlg::onReject);
    connect(m_pCloseButton, &QPushButton::clicked, this, &CApplayBaseDlg::onReject);
}

void CApplayBaseDlg::SetTitle(const QString& text)
{
    if (_checkBox && _checkBox->isVisible()) {
        _checkBox->setText(text);
    } else if (_titleLabel && _titleLabel->isVisible()) {
        _titleLabel->setText(text);
    }
}

void CApplayBaseDlg::SetTipsText(const QString& text)
{
    if (_tipsText) {
        _tipsText->setText(text);
    }
}

void CApplayBaseDlg::SetTipsVisble(bool isShow)
{
    if (_tipsImg && _tipsText) {
        _tipsImg->setVisible(isShow);
        _tipsText->setVisible(isShow);
    }
}

bool CApplayBaseDlg::GetTipsIsVisible() const
{
    // isVisible() also requires the dialog itself to be shown, so a hidden dialog answers false
    // even after SetTipsVisble(true).
    return _tipsImg && _tipsText && _tipsImg->isVisible() && _tipsText->isVisible();
}

void CApplayBaseDlg::onAccept()
{
    onOK();
}

void CApplayBaseDlg::onReject()
{
    // Runs while the dialog is still open. Escape reaches QDialog::reject() without passing here,
    // so work needed on any close belongs on QDialog::finished, as in CBgPicSetDlg.
    onCancel();
    reject();
}

void CApplayBaseDlg::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // geometry() is relative to the frame and pos() to the dialog; they can be compared because
    // the outer layout has no margins, which puts the frame at (0, 0).
    if (event->buttons() == Qt::LeftButton && _titleWidget && _titleWidget->geometry().contains(event->pos())) {
        m_bPress = true;
        // The offset from the dialog's corner to the pointer stays fixed during the drag: pressed
        // at (500, 300) with the dialog at (400, 280) it is (100, 20), so a pointer at (510, 305)
        // moves the dialog to (410, 285).
        m_mousePos = event->globalPos() - pos();
    }
    setFocus();
}

void CApplayBaseDlg::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // m_bPress keeps a drag that began outside the title bar from moving the dialog.
    if (m_bPress && event->buttons() == Qt::LeftButton) {
        move(event->globalPos() - m_mousePos);
    }
}

void CApplayBaseDlg::mouseReleaseEvent(QMouseEvent* event)
{
    m_bPress = false;
    QWidget::mouseReleaseEvent(event);
}

QPoint CApplayBaseDlg::centredPosition() const
{
    const QPoint centre = mapToGlobal(rect().center());
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* current = nullptr;
    for (QScreen* screen : screens) {
        if (screen->geometry().contains(centre)) {
            current = screen;
            break;
        }
    }
    // The centre may lie on no screen, for example after a monitor was removed; the first screen
    // is used then.
    if (!current && !screens.isEmpty()) {
        current = screens.first();
    }
    if (!current) {
        return pos();
    }
    const QRect s = current->geometry();
    // The screen's own origin is added, as it is not zero on a second monitor. A 632 x 492 dialog
    // on a 1920 x 1080 screen at (0, 0) lands at (644, 294).
    return QPoint(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
}

void CApplayBaseDlg::showEvent(QShowEvent*)
{
    // A position the operator dragged to is not kept over a hide, but its screen is, since the old
    // centre selects it.
    move(centredPosition());
}

void CApplayBaseDlg::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (m_pSureButton) {
            m_pSureButton->setObjectName(isActiveWindow() ? QStringLiteral("blueButton")
                                                          : QStringLiteral("greyButton"));
            // Qt does not apply style sheet rules again when an object name changes, so the button
            // is repolished to take the new look.
            repolish(m_pSureButton);
        }
        event->ignore();
        return;
    }
    QWidget::changeEvent(event);
}

// A spontaneous hide comes from the window system, such as a minimise, and is not a close, so
// nothing is painted for it.
void CApplayBaseDlg::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // A wait for the manager often follows a close: what the dialog covered
    // is painted before it starts.
    if (!event->spontaneous())
        paintBelow(this);
}
