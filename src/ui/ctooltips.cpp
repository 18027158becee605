/*
 * Paints a box behind a child label and, while visible, sees the events of the whole application
 * through a filter. showEvent installs that filter and hideEvent removes it, with m_filtering
 * keeping the two in step. showBesideRow sets the text before it works out the place, because
 * setTipsText decides the height used for the centring.
 */
#include "ui/ctooltips.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

CToolTips::CToolTips(QWidget* parent)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(SHADOW_WIDTH, SHADOW_WIDTH);
    shadow->setBlurRadius(SHADOW_WIDTH);
    shadow->setColor(QColor(0, 0, 0, 60));
    setGraphicsEffect(shadow);

    m_pText = new QLabel(this);
    m_pText->setAlignment(Qt::AlignCenter);
    // Addresses and names from the manager: shown as typed, never as markup.
    m_pText->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 2);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addWidget(m_pText);
}

void CToolTips::setTipsText(QString text, QString group)
{
    if (group.isEmpty()) {
        setFixedHeight(32);
        m_pText->setText(text);
    } else {
        setFixedHeight(46);
        m_pText->setText(text + QLatin1Char('\n') + group);
    }
}

void CToolTips::setAglinType(Qt::Alignment alignment)
{
    m_pText->setAlignment(alignment);
}

QString CToolTips::GetTipsText() const
{
    return m_pText->text();
}

void CToolTips::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.setPen(QColor(69, 81, 101));
    painter.setBrush(QColor(44, 46, 50));
    // Leaves the right and bottom edges free for the shadow, which is offset by 2 px: in a tip of
    // 130 by 32 the box is 126 by 28, starting at (1, 1).
    painter.drawRoundedRect(rect().adjusted(1, 1, -3, -3), 3, 3);
}

void CToolTips::showEvent(QShowEvent* event)
{
    // Watch the application only while shown: a hidden tip costs nothing.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    QWidget::showEvent(event);
}

void CToolTips::hideEvent(QHideEvent* event)
{
    if (m_filtering) {
        qApp->removeEventFilter(this);
        m_filtering = false;
    }
    QWidget::hideEvent(event);
}

bool CToolTips::eventFilter(QObject* watched, QEvent* event)
{
    bool hideTip = false;
    if (event->type() == QEvent::Show && watched != this && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // Only top-level windows count, either popups or modal ones; a plain window without
        // modality leaves the tip up.
        hideTip = widget->isWindow() && (widget->windowType() == Qt::Popup || widget->isModal());
    } else if (event->type() == QEvent::Hide && m_owner != nullptr && watched == m_owner) {
        // m_owner turns null when the owner is destroyed, and then no hide event matches it.
        hideTip = true;
    }
    if (hideTip && isVisible()) {
        // This runs hideEvent, which removes the very filter that is being executed; Qt permits
        // that.
        hide();
        emit autoHidden();
    }
    // The base returns false, so the event still reaches its target: the tip only watches.
    return QWidget::eventFilter(watched, event);
}

void CToolTips::showBesideRow(QWidget* viewport, const QRect& row, const QString& text, bool left, int gap)
{
    m_owner = viewport;
    setTipsText(text, QString());
    QWidget* owner = parentWidget();
    const QPoint corner = left ? row.topLeft() : row.topRight();
    const QPoint global = viewport->mapToGlobal(corner);
    // A child widget is moved in its parent's coordinates, a tip without a parent in those of the
    // screen.
    const QPoint mapped = owner ? owner->mapFromGlobal(global) : global;
    // On the left the tip's own width counts too: for a row at x 200, a gap of 4 and a width of
    // 130, it starts at 66.
    const int x = left ? mapped.x() - gap - width() : mapped.x() + gap;
    const int y = int(mapped.y() + (row.height() - height()) / 2.0);
    move(x, y);
    show();
    // Siblings created later would otherwise lie above the tip.
    raise();
}
