#include "dialog/customUI/toastdialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "ui/mainwindowlookup.h"

namespace {
// Never focused: a toast that took the focus would take the operator's typing
// from the dialog or field it was meant for.
const Qt::WindowFlags kToastFlags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus;
} // namespace

ToastDialog::ToastDialog(QWidget*)
    : QDialog(nullptr)
{
    attachTo(ownerWindow());
    setWindowFlags(kToastFlags);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedHeight(kHeightPx);

    m_pTipText = new QLabel(this);
    m_pTipText->setAlignment(Qt::AlignCenter);
    m_pTipText->setTextFormat(Qt::PlainText);
    m_pTimeText = new QLabel(this);
    m_pTimeText->setFixedHeight(_timeTextWidth);
    m_pTimeText->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignVCenter);
    layout->setContentsMargins(_space, 0, _rightSpace, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pTipText, 0, Qt::AlignLeft);
    layout->addSpacing(_space);
    layout->addWidget(m_pTimeText, 0, Qt::AlignRight);

    m_pHiddenTimer = new QTimer(this);
    m_pHiddenTimer->setInterval(1000);
    connect(m_pHiddenTimer, &QTimer::timeout, this, &ToastDialog::timeoutAction);
}

void ToastDialog::setTickIntervalMs(int intervalMs)
{
    m_pHiddenTimer->setInterval(intervalMs);
}

void ToastDialog::showTip(QString tipText, EDialogType type, int widthLen)
{
    _type = type;
    // The label needs the text's advance (the ink's bounding box is narrower,
    // which cut off both ends of a centred text), in the font the style gives it.
    m_pTipText->ensurePolished();
    const int textWidth = std::max(m_pTipText->fontMetrics().horizontalAdvance(tipText) + 2, widthLen);
    setFixedWidth(textWidth + _timeTextWidth + 2 * _space + _rightSpace);
    m_pTipText->setFixedWidth(textWidth);
    m_pTipText->setText(tipText);
    m_pTimeText->setText(QString::number(_countdown));
    m_pHiddenTimer->start();
    m_slot = freeSlot();
    show();
    raise();
    place();
}

void ToastDialog::popUp(const QString& tipText, EDialogType type, int widthLen)
{
    (new ToastDialog)->showTip(tipText, type, widthLen);
}

QWidget* ToastDialog::ownerWindow(const QWidget* leaving)
{
    // Over the modal dialog on top: the windows it blocks, the main window's
    // among them, are stacked under it (it is raised when one of them would
    // take the focus), so a toast of the main window would be hidden under
    // the dialog the operator is looking at.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal)
        modal = modal->window();
    if (modal && modal != leaving && modal->isVisible() && !qobject_cast<ToastDialog*>(modal))
        return modal;
    QWidget* mainWindow = findMainWindow();
    return mainWindow != leaving ? mainWindow : nullptr;
}

void ToastDialog::attachTo(QWidget* owner)
{
    QWidget* previous = parentWidget();
    if (previous == owner)
        return;
    if (previous)
        previous->removeEventFilter(this);
    const bool shown = isVisible();
    // Taken from its window, it stays a window of its own (setParent would
    // make it a child widget) and is shown again where it belongs.
    setParent(owner, kToastFlags);
    if (owner)
        owner->installEventFilter(this);
    // Placed by the main window (installed once, however often asked).
    if (QWidget* mainWindow = findMainWindow())
        mainWindow->installEventFilter(this);
    if (shown) {
        m_slot = freeSlot();
        show();
        raise();
        place();
    }
}

void ToastDialog::place()
{
    // Where the operator looks for it, below the main window's title bar,
    // whichever window it shows over: the main window's place is the one the
    // window system always reports right (a dialog's may be stale just after
    // the window manager placed it), and a modal dialog is centred over it.
    QWidget* reference = findMainWindow();
    if (!reference)
        reference = parentWidget();
    QScreen* screen = reference ? reference->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    const QRect frame = reference ? reference->geometry() : area;
    int x = int(frame.left() + (frame.width() - width()) / 2.0);
    int y = frame.top() + kTopPx + m_slot * (kHeightPx + kStackGapPx);
    // Wholly on its screen, whatever part of the window is off it.
    if (area.isValid()) {
        x = std::max(area.left(), std::min(x, area.right() + 1 - width()));
        y = std::max(area.top(), std::min(y, area.bottom() + 1 - height()));
    }
    move(x, y);
}

int ToastDialog::freeSlot() const
{
    QList<int> taken;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* toast = qobject_cast<ToastDialog*>(widget);
        // Toasts over a dialog and over the main window share one place.
        if (toast && toast != this && toast->isVisible())
            taken << toast->m_slot;
    }
    int slot = 0;
    while (taken.contains(slot))
        ++slot;
    return slot;
}

bool ToastDialog::eventFilter(QObject* watched, QEvent* event)
{
    QWidget* mainWindow = findMainWindow();
    if (event->type() == QEvent::Move && watched == (mainWindow ? mainWindow : parentWidget())) {
        place();
    } else if (event->type() == QEvent::Hide && watched == parentWidget() && parentWidget() != mainWindow) {
        // Its dialog closes (and may be deleted right after, with its
        // children): the toast goes on over the window below.
        attachTo(ownerWindow(parentWidget()));
    }
    return QDialog::eventFilter(watched, event);
}

void ToastDialog::timeoutAction()
{
    --_countdown;
    if (_countdown < 1) {
        m_pHiddenTimer->stop();
        accept();
    }
    m_pTimeText->setText(QString::number(_countdown));
}

void ToastDialog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill(9, 119, 229);
    if (_type == e_suc) {
        fill = QColor(32, 112, 52);
    } else if (_type == e_erro) {
        fill = QColor(154, 32, 32);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect().adjusted(0, 0, -1, -1), 4, 4);
    QDialog::paintEvent(event);
}
