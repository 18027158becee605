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

ToastDialog::ToastDialog(QWidget*)
    : QDialog(nullptr)
{
    if (QWidget* mainWindow = findMainWindow()) {
        setParent(mainWindow);
        mainWindow->installEventFilter(this);
    }
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_DeleteOnClose);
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

void ToastDialog::place()
{
    QRect reference;
    if (QWidget* owner = parentWidget()) {
        reference = owner->geometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        reference = screen->availableGeometry();
    }
    move(int(reference.left() + (reference.width() - width()) / 2.0),
         reference.top() + kTopPx + m_slot * (kHeightPx + kStackGapPx));
}

int ToastDialog::freeSlot() const
{
    QList<int> taken;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        const auto* toast = qobject_cast<ToastDialog*>(widget);
        if (toast && toast != this && toast->isVisible() && toast->parentWidget() == parentWidget())
            taken << toast->m_slot;
    }
    int slot = 0;
    while (taken.contains(slot))
        ++slot;
    return slot;
}

bool ToastDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Move) {
        place();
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
