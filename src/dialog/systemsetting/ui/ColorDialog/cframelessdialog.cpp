/*
 * Builds a dialog without a system frame from three stacked parts: a title bar, the subclass's
 * content and a bottom row of buttons. Title calls go to the title bar and resizing calls to a
 * frameless helper, which filters the dialog's mouse events; the constructor creates both before
 * it uses any setter. Several methods hide non-virtual QWidget ones, so they take effect when
 * called through this type and not through a QWidget pointer. exec() settles the size and the
 * position first and then runs the dialog modally.
 */
#include "cframelessdialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "cframelesshelper.h"
#include "ctitlebar.h"
#include "ui/ccommontranslate.h"

namespace {

// The frame hints are added to the caller's flags, not put in their place.
Qt::WindowFlags dialogFlags(Qt::WindowFlags f)
{
#if defined(Q_OS_WIN)
    return f | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint;
#else
    // On X11 a window that bypasses the window manager never gets the
    // keyboard focus; the frameless hint alone drops the system frame.
    return f | Qt::FramelessWindowHint;
#endif
}

} // namespace

CFramelessDialog::CFramelessDialog(QWidget* parent, Qt::WindowFlags f)
    : QDialog(parent, dialogFlags(f))
{
    // Leaves the pixels outside the rounded frame transparent; without it the corners of the
    // window would not be see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    setProperty("FramelessDialog", true);
    setProperty("FrameDialogActived", false);

    m_pTitleBar = new CTitleBar(this, false);
    m_pTitleBar->SetTitleAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_pTitleBar->SetIconVisible(false);

    if (QScreen* s = screen()) {
        setMaximumSize(s->availableGeometry().size());
    }

    m_pTitleBarLayout = new QHBoxLayout;
    m_pTitleBarLayout->setSpacing(0);
    m_pTitleBarLayout->setContentsMargins(0, 0, 0, 0);
    m_pTitleBarLayout->addWidget(m_pTitleBar);

    m_pBottomWidget = new QWidget(this);
    m_pBottomLayout = new QHBoxLayout(m_pBottomWidget);
    m_pBottomLayout->setSpacing(12);
    m_pBottomLayout->setContentsMargins(18, 5, 18, 16);
    m_pOKButton = new QPushButton(tr("OK"), m_pBottomWidget);
    m_pOKButton->setDefault(true);
    m_pOKButton->setFixedSize(72, 24);
    m_pCancelButton = new QPushButton(tr("Cancel"), m_pBottomWidget);
    m_pCancelButton->setFixedSize(72, 24);
    m_pApplyButton = new QPushButton(tr("Apply"), m_pBottomWidget);
    m_pApplyButton->setFixedSize(72, 24);
    m_pApplyButton->hide();
    m_pBottomLayout->addStretch();
    m_pBottomLayout->addWidget(m_pOKButton, 0, Qt::AlignRight | Qt::AlignHCenter);
    m_pBottomLayout->addWidget(m_pCancelButton, 0, Qt::AlignRight | Qt::AlignHCenter);
    m_pBottomLayout->addWidget(m_pApplyButton, 0, Qt::AlignRight | Qt::AlignHCenter);

    m_pMainLayout = new QVBoxLayout;
    m_pMainLayout->setSpacing(0);
    m_pMainLayout->setContentsMargins(2, 2, 1, 2);
    m_pMainLayout->addLayout(m_pTitleBarLayout);
    m_pMainLayout->addWidget(m_pBottomWidget);
    // Qualified, because this class's own setLayout() would insert the layout into m_pMainLayout,
    // that is, into itself.
    QDialog::setLayout(m_pMainLayout);

    m_pFramelessHelper = new CFramelessHelper(this);
    m_pFramelessHelper->ActiveOn(this);
    // The title height is static, so the dialog built last sets it for every helper.
    CFramelessHelper::SetTitleHeight(m_pTitleBar->height());
    m_pFramelessHelper->SetResizable(true);

    connect(m_pTitleBar, &CTitleBar::signalClose, this, &QWidget::close);
    connect(m_pTitleBar, &CTitleBar::signalMin, this, &QWidget::showMinimized);
    connect(m_pTitleBar, &CTitleBar::signalMax, this, &CFramelessDialog::swithMaxNormal);
    connect(m_pTitleBar, &CTitleBar::signalNormal, this, &CFramelessDialog::swithMaxNormal);
    connect(m_pOKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pCancelButton, &QPushButton::clicked, this, &QDialog::reject);

    setMinButtonVisible(false);
    // Has to come after the helper is created: hiding the maximise button also calls
    // setDialogResizable(false), which uses it. A new dialog therefore starts with edge resizing
    // off, and a subclass that wants it calls setDialogResizable(true).
    setMaxButtonVisible(false);
}

void CFramelessDialog::setLayout(QLayout* layout)
{
    if (!layout) {
        return;
    }
    m_pCentralLayout = layout;
    // The title row has index 0, so index 1 puts the layout below it and moves the bottom bar
    // down.
    m_pMainLayout->insertLayout(1, layout);
}

QLayout* CFramelessDialog::layout() const
{
    // A layout given to setLayout() wins over that of the content holder; the result is null when
    // there is neither.
    if (m_pCentralLayout) {
        return m_pCentralLayout;
    }
    return m_pContentHolder ? m_pContentHolder->layout() : nullptr;
}

QWidget* CFramelessDialog::getContentHolder()
{
    if (!m_pContentHolder) {
        m_pContentHolder = new QWidget(this);
        m_pContentHolder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_pMainLayout->insertWidget(2, m_pContentHolder);
    }
    return m_pContentHolder;
}

void CFramelessDialog::setWindowTitle(const QString& title)
{
    m_pTitleBar->SetTitleName(title);
}

QString CFramelessDialog::windowTitle() const
{
    return m_pTitleBar->GetTitleName();
}

void CFramelessDialog::setWindowTitleAlignment(Qt::Alignment alignment)
{
    m_pTitleBar->SetTitleAlignment(alignment);
}

void CFramelessDialog::setWindowIcon(const QIcon& icon)
{
    m_pTitleBar->SetTitleButtonIcon(CTitleBar::e_logo, icon);
    // Qualified, since the plain name would call this method again without end. The title bar
    // shows the icon inside the window, and this call hands it to the window system.
    QDialog::setWindowIcon(icon);
}

QIcon CFramelessDialog::windowIcon() const
{
    return m_pTitleBar->TitleButtonIcon(CTitleBar::e_logo);
}

void CFramelessDialog::setTitleButtonIcon(int type, const QIcon& icon)
{
    m_pTitleBar->SetTitleButtonIcon(type, icon);
}

void CFramelessDialog::setMinButtonVisible(bool visible)
{
    m_pTitleBar->SetButtonVisible(CTitleBar::e_min, visible);
}

void CFramelessDialog::setMinButtonEnable(bool enable)
{
    m_pTitleBar->SetButtonEnable(CTitleBar::e_min, enable);
}

void CFramelessDialog::setMaxButtonVisible(bool visible)
{
    m_pTitleBar->SetButtonVisible(CTitleBar::e_max, visible);
    m_pTitleBar->SetButtonVisible(CTitleBar::e_restore, visible);
    if (visible) {
        m_pTitleBar->SetMaximized(isMaximized());
    } else {
        // Resizing follows the button in this direction only: showing the button again does not
        // turn it back on.
        setDialogResizable(false);
    }
}

void CFramelessDialog::setMaxButtonEnabled(bool enable)
{
    m_pTitleBar->SetButtonEnable(CTitleBar::e_max, enable);
}

void CFramelessDialog::setCloseButtonVisible(bool visible)
{
    m_pTitleBar->SetButtonVisible(CTitleBar::e_close, visible);
}

bool CFramelessDialog::getCloseButtonVisible() const
{
    return m_pTitleBar && m_pTitleBar->IsButtonVisible(CTitleBar::e_close);
}

void CFramelessDialog::setOKButtonVisible(bool visible)
{
    m_pOKButton->setVisible(visible);
}

void CFramelessDialog::setOKButtonDefault(bool isDefault)
{
    m_pOKButton->setDefault(isDefault);
}

void CFramelessDialog::setCancelButtonVisible(bool visible)
{
    m_pCancelButton->setVisible(visible);
}

void CFramelessDialog::setApplyButtonVisible(bool visible)
{
    m_pApplyButton->setVisible(visible);
}

void CFramelessDialog::setBottomBarVisible(bool visible)
{
    m_pBottomWidget->setVisible(visible);
}

void CFramelessDialog::setDialogResizable(bool resizable)
{
    m_pFramelessHelper->SetResizable(resizable);
}

void CFramelessDialog::setRubberBandOnResize(bool enable)
{
    m_pFramelessHelper->SetRubberBandOnResize(enable);
}

void CFramelessDialog::setDialogMovable(bool)
{
    m_pFramelessHelper->SetMovable(false);
}

void CFramelessDialog::setRubberBandOnMove(bool)
{
    m_pFramelessHelper->SetRubberBandOnMove(false);
}

void CFramelessDialog::appendExtendTitleButton(QAction* action, QSize size, bool isImage, const QString& imagePath)
{
    m_pTitleBar->AppendLeftTitleButton(action, size, isImage, imagePath);
}

void CFramelessDialog::insertExtendTitleButton(int index, QAction* action, QSize size, bool isImage,
                                               const QString& imagePath)
{
    m_pTitleBar->InsertLeftTitleButton(index, action, size, isImage, imagePath);
}

void CFramelessDialog::swithMaxNormal()
{
    if (isMaximized()) {
        // This class's showNormal(), so a restored dialog is centred and does not go back to its
        // earlier place.
        showNormal();
    } else {
        showMaximized();
    }
}

void CFramelessDialog::UpdateTranslateText()
{
    m_pOKButton->setText(CCommonTranslate::OK());
    m_pCancelButton->setText(CCommonTranslate::Cancel());
    m_pApplyButton->setText(CCommonTranslate::Apply());
}

void CFramelessDialog::Close()
{
    // QDialog answers the close of a visible dialog with reject(), so a running exec() returns
    // Rejected.
    QWidget::close();
}

void CFramelessDialog::show()
{
    QWidget::show();
    m_pTitleBar->SetMaximized(isMaximized());
}

void CFramelessDialog::showNormal()
{
    QWidget::showNormal();
    centre();
}

int CFramelessDialog::exec()
{
    // Shown once first so that the layout gives the dialog its final size.
    setVisible(true);
    centre();
    // Hidden again because exec() makes the dialog modal, and Qt applies a change of modality only
    // when the window is next shown.
    setVisible(false);
    return QDialog::exec();
}

QPoint CFramelessDialog::centredPosition() const
{
    if (QWidget* parent = parentWidget()) {
        QScreen* screen = parent->screen();
        if (screen) {
            const QRect s = screen->geometry();
            // The screen's left and top count on a second monitor: for one that starts at 1920 and
            // is 1920 wide, a dialog 570 wide gets x = 1920 + 675 = 2595.
            return QPoint(s.left() + (s.width() - width()) / 2, s.top() + (s.height() - height()) / 2);
        }
    }
    QScreen* primary = QGuiApplication::primaryScreen();
    // With no screen at all, the dialog's own size stands in and the result is (0, 0).
    const QSize s = primary ? primary->size() : QSize(width(), height());
    return QPoint((s.width() - width()) / 2, (s.height() - height()) / 2);
}

void CFramelessDialog::centre()
{
    move(centredPosition());
}

void CFramelessDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would reject on Escape. Other keys still reach it, so Enter presses the default
    // button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CFramelessDialog::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath fill;
    fill.addRoundedRect(QRectF(0, 0, width(), height()), m_nDlgRadius, m_nDlgRadius);
    painter.fillPath(fill, QColor(33, 35, 38));
    painter.setPen(QPen(QColor(69, 82, 101), 1));
    painter.setBrush(Qt::NoBrush);
    // The inset keeps the one pixel pen inside the window: at 570 by 420 the outline runs from 1
    // to 569 across and from 1 to 419 down.
    painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), m_nDlgRadius, m_nDlgRadius);
}

void CFramelessDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A virtual call, so a subclass that overrides it can translate its own texts here too.
        UpdateTranslateText();
    }
    QWidget::changeEvent(event);
}
