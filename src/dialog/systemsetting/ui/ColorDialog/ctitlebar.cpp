/*
 * Builds a window's title bar as one row of widgets and turns clicks, double clicks and drags on
 * it into actions on the parent widget, which is treated as the window. The state lives in
 * CTitleBarPrivate, whose button vectors are indexed by EButton. The maximise and restore buttons,
 * a double click and a drag of a maximised window all go through slotSwitchMaxMin, which changes
 * the window and then lets SetMaximized store the state and swap the two buttons. Signals go out
 * before the window itself is changed.
 */
#include "ctitlebar.h"

#include <QAction>
#include <QApplication>
#include <QBitmap>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QWindow>

#include "csvgimagebutton.h"
#include "ctitlebarprivate.h"

namespace {

// Rounds each coordinate to the nearest pixel: (101, -50) scaled by 0.3 gives (30, -15).
QPoint scaledPoint(const QPoint& p, float factor)
{
    return QPoint(qRound(p.x() * factor), qRound(p.y() * factor));
}

} // namespace

CTitleBar::CTitleBar(QWidget* parent, bool bMainTitleBar)
    : QFrame(parent)
    , d_ptr(new CTitleBarPrivate)
{
    d_ptr->m_pTitleBar = this;
    // Has to be set before InitWidget, which picks the layout order from it.
    d_ptr->m_bMainTitleBar = bMainTitleBar;
    setProperty(bMainTitleBar ? "MainTitleBar" : "DlgTitleBar", true);
    // Creates the buttons that CreateConnects and SetCloseButtonMask dereference, so it has to run
    // first.
    InitWidget();
    CreateConnects();
    if (!bMainTitleBar) {
        SetCloseButtonMask();
    }
}

CTitleBar::~CTitleBar()
{
    // Frees only the state; the buttons and the label are child widgets and go with the QWidget
    // base.
    delete d_ptr;
}

void CTitleBar::InitWidget()
{
    setFixedHeight(30);
    setProperty("TitleBar", true);

    for (int i = e_logo; i <= e_logo2; ++i) {
        auto* logo = new QToolButton(this);
        logo->setAutoRaise(true);
        logo->setAutoFillBackground(true);
        logo->setFocusPolicy(Qt::NoFocus);
        logo->setCheckable(false);
        logo->setProperty("TitleButton", true);
        logo->setProperty(i == e_logo ? "LogoButton" : "LogoButton2", true);
        logo->setFixedSize(i == e_logo ? QSize(18, 18) : QSize(80, 10));
        d_ptr->m_vecButtons[i] = logo;
    }
    // Three entries name folders with one picture per state, while the close entry ends in .svg
    // and so keeps the same picture in every state. QT_TR_NOOP only marks the tips for
    // translation; tr() below looks them up.
    const struct {
        int type;
        const char* path;
        const char* tip;
    } pictureButtons[] = {
        {e_min, ":/dark/images/TitleBar/Min", QT_TR_NOOP("Minimize")},
        {e_max, ":/dark/images/TitleBar/Max", QT_TR_NOOP("Maximun")},
        {e_restore, ":/dark/images/TitleBar/Restore", QT_TR_NOOP("Restore")},
        {e_close, ":/res/res/image/common/delete_little.svg", QT_TR_NOOP("Close")},
    };
    for (const auto& b : pictureButtons) {
        auto* button = new CSvgImageButton(QString::fromLatin1(b.path), this, false);
        button->setFixedSize(28, 28);
        button->setToolTip(tr(b.tip));
        button->setProperty("transparentBkBtn", true);
        if (b.type == e_close) {
            button->setProperty("TitleCloseBtn", true);
        }
        d_ptr->m_vecButtons[b.type] = button;
    }

    d_ptr->m_pLabelTitle = new QLabel(this);
    QFont font = d_ptr->m_pLabelTitle->font();
    font.setPixelSize(16);
    font.setBold(true);
    d_ptr->m_pLabelTitle->setFont(font);
    d_ptr->m_pLabelTitle->setTextFormat(Qt::PlainText);

    // Created without a parent because addLayout below hands both extension layouts to the main
    // layout. They start empty and are filled by the Insert methods.
    d_ptr->m_pLeftTitleBtnLayout = new QHBoxLayout;
    d_ptr->m_pLeftTitleBtnLayout->setContentsMargins(10, 0, 0, 0);
    d_ptr->m_pLeftTitleBtnLayout->setSpacing(6);
    d_ptr->m_pRightTitleBtnLayout = new QHBoxLayout;
    d_ptr->m_pRightTitleBtnLayout->setContentsMargins(10, 0, 0, 0);
    d_ptr->m_pRightTitleBtnLayout->setSpacing(0);

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->addWidget(d_ptr->m_vecButtons[e_logo]);
    layout->addSpacing(2);
    layout->addWidget(d_ptr->m_vecButtons[e_logo2]);
    // In a main bar the left extension buttons come before the title. In a dialog bar the title
    // comes first and its stretch of 1 takes the spare width, which pushes the extension buttons
    // over to the window buttons.
    if (d_ptr->m_bMainTitleBar) {
        layout->addLayout(d_ptr->m_pLeftTitleBtnLayout);
        layout->addWidget(d_ptr->m_pLabelTitle, 0, Qt::AlignHCenter | Qt::AlignVCenter);
    } else {
        layout->addWidget(d_ptr->m_pLabelTitle, 1);
        layout->addLayout(d_ptr->m_pLeftTitleBtnLayout);
    }
    layout->addLayout(d_ptr->m_pRightTitleBtnLayout);
    // Relies on e_min to e_close being consecutive; their enum order is the order on screen from
    // left to right.
    for (int i = e_min; i <= e_close; ++i) {
        layout->addWidget(d_ptr->m_vecButtons[i]);
    }
}

void CTitleBar::CreateConnects()
{
    // Directly connected listeners of signalClose run while the window is still open. The window's
    // closeEvent can still refuse the close.
    connect(d_ptr->m_vecButtons[e_close], &QAbstractButton::clicked, this, [this] {
        emit signalClose();
        clearFocus();
        if (parentWidget()) {
            parentWidget()->close();
        }
    });
    connect(d_ptr->m_vecButtons[e_min], &QAbstractButton::clicked, this, [this] {
        emit signalMin();
        clearFocus();
        if (parentWidget()) {
            parentWidget()->showMinimized();
        }
    });
    // Both buttons share one slot, since the direction comes from m_bIsMaximized and not from the
    // button clicked.
    connect(d_ptr->m_vecButtons[e_max], &QAbstractButton::clicked, this, &CTitleBar::slotSwitchMaxMin);
    connect(d_ptr->m_vecButtons[e_restore], &QAbstractButton::clicked, this, &CTitleBar::slotSwitchMaxMin);
}

void CTitleBar::SetCloseButtonMask()
{
    // Rounds the top-right corner, which lies right of the 28-px button.
    QBitmap mask(42, 28);
    // A new QBitmap has undefined content, so it is cleared first; only the color1 pixels filled
    // below stay part of the button.
    mask.clear();
    QPainter painter(&mask);
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, 27);
    path.lineTo(41, 27);
    path.lineTo(41, -16);
    path.arcTo(QRectF(25, 0, 16, 16), 0, 90);
    path.lineTo(0, 0);
    painter.setPen(Qt::NoPen);
    painter.fillPath(path, Qt::color1);
    painter.end();
    d_ptr->m_vecButtons[e_close]->setMask(mask);
}

void CTitleBar::SetTitleAlignment(Qt::Alignment alignment)
{
    d_ptr->m_pLabelTitle->setAlignment(alignment);
}

void CTitleBar::SetTitleName(const QString& name)
{
    d_ptr->m_pLabelTitle->setText(name);
}

QString CTitleBar::GetTitleName() const
{
    return d_ptr->m_pLabelTitle->text();
}

void CTitleBar::SetTitleButtonIcon(const int& type, const QIcon& icon)
{
    // An unknown type changes no icon here, unlike SetButtonVisible and SetButtonEnable, which
    // then act on all six buttons.
    if (ValidType(type)) {
        d_ptr->m_vecButtons[type]->setIcon(icon);
    }
}

QIcon CTitleBar::TitleButtonIcon(const int& type) const
{
    return ValidType(type) ? d_ptr->m_vecButtons[type]->icon() : QIcon();
}

QAbstractButton* CTitleBar::TitleButton(const int& type) const
{
    return ValidType(type) ? d_ptr->m_vecButtons[type] : nullptr;
}

// A valid type touches one button, while any other, such as -1, touches all six. The wish is
// recorded as well as applied, because SetMaximized later consults it.
void CTitleBar::SetButtonVisible(const int& type, bool visible)
{
    for (int i = 0; i < 6; ++i) {
        if (i == type || !ValidType(type)) {
            d_ptr->m_vecButtonVisible[i] = visible;
            d_ptr->m_vecButtons[i]->setVisible(visible);
        }
    }
}

// Reports the recorded wish, not what is on screen: e_max can give true while it is hidden because
// the bar is in the maximised state. ValidType comes first to guard the index.
bool CTitleBar::IsButtonVisible(const int& type) const
{
    return ValidType(type) && d_ptr->m_vecButtonVisible[type];
}

void CTitleBar::SetButtonEnable(const int& type, bool enable)
{
    for (int i = 0; i < 6; ++i) {
        if (i == type || !ValidType(type)) {
            d_ptr->m_vecButtonEnabled[i] = enable;
            d_ptr->m_vecButtons[i]->setEnabled(enable);
        }
    }
}

bool CTitleBar::IsButtonEnable(const int& type) const
{
    return ValidType(type) && d_ptr->m_vecButtonEnabled[type];
}

void CTitleBar::SetIconVisible(bool visible)
{
    d_ptr->m_vecButtons[e_logo]->setVisible(visible);
    d_ptr->m_vecButtons[e_logo2]->setVisible(visible);
}

// Stores the state and swaps the two buttons without touching the window. A button turned off
// through SetButtonVisible stays hidden: with e_restore off, passing true hides e_max and shows
// nothing in its place.
void CTitleBar::SetMaximized(bool maximized)
{
    d_ptr->m_bIsMaximized = maximized;
    if (d_ptr->m_vecButtonVisible[e_max]) {
        d_ptr->m_vecButtons[e_max]->setVisible(!maximized);
    }
    if (d_ptr->m_vecButtonVisible[e_restore]) {
        d_ptr->m_vecButtons[e_restore]->setVisible(maximized);
    }
}

bool CTitleBar::IsMaximized() const
{
    return d_ptr->m_bIsMaximized;
}

void CTitleBar::SetSupportDoubleClicked(bool support)
{
    d_ptr->m_bSupportDoubleClicked = support;
}

// Builds a button for either extension layout; the caller inserts it. The action may be null, and
// the button then gets no tool tip or icon from it.
QAbstractButton* CTitleBar::CreateExtendButton(QAction* action, QSize size, bool isImage, const QString& imagePath,
                                               bool right)
{
    QAbstractButton* button = nullptr;
    if (isImage) {
        button = new CSvgImageButton(imagePath, this, false);
        button->setProperty("transparentBkBtn", true);
    } else {
        auto* toolButton = new QToolButton(this);
        if (right) {
            toolButton->setProperty("TitleToolButton", true);
            // The tool button takes its text, icon and tool tip from the action and triggers it
            // when clicked.
            toolButton->setDefaultAction(action);
        }
        button = toolButton;
    }
    button->setFixedSize(size);
    if (action) {
        button->setToolTip(action->toolTip());
        if (right) {
            button->setIcon(action->icon());
        }
    }
    // Overrides the height set above, so a requested 40x20 becomes 40x28 on the right side; left
    // buttons keep the size as given.
    if (right) {
        button->setFixedHeight(28);
    }
    return button;
}

void CTitleBar::AppendLeftTitleButton(QAction* action, QSize size, bool isImage, const QString& imagePath)
{
    // A negative index makes the box layout append at the end.
    InsertLeftTitleButton(-1, action, size, isImage, imagePath);
}

void CTitleBar::InsertLeftTitleButton(int index, QAction* action, QSize size, bool isImage, const QString& imagePath)
{
    d_ptr->m_pLeftTitleBtnLayout->insertWidget(index, CreateExtendButton(action, size, isImage, imagePath, false));
}

void CTitleBar::AppendRightTitleButton(QAction* action, QSize size, bool isImage, const QString& imagePath)
{
    InsertRightTitleButton(-1, action, size, isImage, imagePath);
}

void CTitleBar::InsertRightTitleButton(int index, QAction* action, QSize size, bool isImage, const QString& imagePath)
{
    d_ptr->m_pRightTitleBtnLayout->insertWidget(index, CreateExtendButton(action, size, isImage, imagePath, true));
}

void CTitleBar::slotClearChecked()
{
    // setChecked does nothing on a button that is not checkable, so looping over all of them is
    // harmless. qAsConst keeps the loop from detaching the vector.
    for (QAbstractButton* button : qAsConst(d_ptr->m_vecButtons)) {
        button->setChecked(false);
    }
}

// Toggles between maximised and normal according to m_bIsMaximized, not the window's own state.
// Listeners of signalMax and signalNormal still see the old value from IsMaximized().
void CTitleBar::slotSwitchMaxMin()
{
    clearFocus();
    QWidget* window = parentWidget();
    if (d_ptr->m_bIsMaximized) {
        emit signalNormal();
        if (window) {
            window->showNormal();
            // The restored window is cut to 70 percent of its normal size, so 1000x800 becomes
            // 700x560.
            const QSize size = window->size();
            window->resize(qRound(size.width() * 0.7f), qRound(size.height() * 0.7f));
        }
    } else {
        emit signalMax();
        if (window) {
            window->showMaximized();
            // Null when the bar's centre lies on no screen; the primary screen then stands in. The
            // available geometry leaves out areas such as a task bar.
            QScreen* screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
            if (!screen) {
                screen = QGuiApplication::primaryScreen();
            }
            if (screen) {
                window->setGeometry(screen->availableGeometry());
            }
        }
    }
    // Flips the flag as it stands now, so a listener that called SetMaximized during the signal
    // would have its value reversed.
    SetMaximized(!d_ptr->m_bIsMaximized);
}

void CTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!d_ptr->m_bSupportDoubleClicked) {
        return;
    }
    slotSwitchMaxMin();
    QWidget* window = parentWidget();
    // The flag already holds the new state, so the window is repositioned only after a restore.
    // With the cursor at x = 1000 it goes to x = 300 at the top of the screen.
    if (window && !d_ptr->m_bIsMaximized) {
        const QPoint global = event->globalPos();
        if (global.x() < 0) {
            window->move(window->frameGeometry().topLeft() - scaledPoint(global, 0.3f));
        } else {
            window->move(int(global.x() * 0.3f), 0);
        }
    }
    d_ptr->m_ptLeftMouseDown = event->globalPos();
}

void CTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->pos().y() > 0) {
        d_ptr->m_bMousePressed = true;
        d_ptr->m_bDragging = false;
        d_ptr->m_ptLeftMouseDown = event->globalPos();
        if (parentWidget()) {
            // Offset from the window's top-left corner to the cursor; keeping it constant during
            // the drag stops the window from jumping to the cursor.
            d_ptr->m_ptDragPos = event->globalPos() - parentWidget()->frameGeometry().topLeft();
        }
    }
    QWidget::mousePressEvent(event);
}

void CTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        d_ptr->m_bMousePressed = false;
        d_ptr->m_bDragging = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void CTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    QWidget* window = parentWidget();
    if (!d_ptr->m_bMousePressed || !window) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint global = event->globalPos();
    // A distance of (3, 2) sums to 5 and still waits, while (3, 3) starts the drag. Once
    // m_bDragging is set the test is skipped, so moving back near the start does not stall the
    // window.
    if (!d_ptr->m_bDragging && (global - d_ptr->m_ptLeftMouseDown).manhattanLength() <= kDragStartDistance) {
        return;
    }
    d_ptr->m_bDragging = true;
    // Restoring changes the window's size and place, so the offset from the press no longer fits
    // and is worked out anew. A cursor at (1000, 10) gives the offset (700, 7), and the move below
    // puts the window at (300, 3). The flag is false afterwards, so this runs once per drag.
    if (d_ptr->m_bIsMaximized) {
        slotSwitchMaxMin();
        if (global.x() < 0) {
            d_ptr->m_ptDragPos = global - (window->frameGeometry().topLeft() - scaledPoint(global, 0.3f));
        } else {
            d_ptr->m_ptDragPos = global - scaledPoint(global, 0.3f);
        }
    }
    window->move(global - d_ptr->m_ptDragPos);
}
