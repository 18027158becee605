/*
 * Paints a push button from SVG pictures picked by its state and can pass presses and releases on
 * to its parent. Painting asks for the picture path afresh, so a state change needs only a repaint
 * to show. A path ending in .svg is one fixed picture; any other path is a folder.
 */
#include "csvgimagebutton.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

CSvgImageButton::CSvgImageButton(const QString& imagePath, QWidget* parent, bool sendMouseEventToParent)
    : QPushButton(parent)
    , m_strImagePath(imagePath)
    , m_bSendMouseEventToParent(sendMouseEventToParent)
{
}

QString CSvgImageButton::currentImageFile() const
{
    // A single picture serves every state.
    if (m_strImagePath.endsWith(QLatin1String(".svg"))) {
        return m_strImagePath;
    }
    QString base = m_strImagePath;
    // Checkable buttons use one more folder level: a checked one under the cursor looks for
    // Checked/Hover.svg.
    if (isCheckable()) {
        base += isChecked() ? QStringLiteral("/Checked") : QStringLiteral("/UnChecked");
    }
    QStyleOptionButton option;
    // Supplies the State_MouseOver bit tested below, where disabled and pressed outrank hover.
    initStyleOption(&option);
    QString path;
    if (!isEnabled()) {
        path = base + QStringLiteral("/Disable.svg");
    } else if (isDown()) {
        path = base + QStringLiteral("/Down.svg");
    } else if (option.state & QStyle::State_MouseOver) {
        path = base + QStringLiteral("/Hover.svg");
    } else {
        path = base + QStringLiteral("/Normal.svg");
    }
    // A state without its own file shows Normal.svg; if that is missing too, paintEvent adds no
    // picture.
    if (!QFile::exists(path)) {
        path = base + QStringLiteral("/Normal.svg");
    }
    return path;
}

void CSvgImageButton::mousePressEvent(QMouseEvent* event)
{
    // The parent handles a copy in its own coordinates first; sendEvent is synchronous, so a stack
    // object is enough.
    if (m_bSendMouseEventToParent && parentWidget()) {
        QMouseEvent copy(event->type(), parentWidget()->mapFromGlobal(event->globalPos()), event->windowPos(),
                         event->screenPos(), event->button(), event->buttons(), event->modifiers());
        QApplication::sendEvent(parentWidget(), &copy);
    }
    QPushButton::mousePressEvent(event);
}

void CSvgImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_bSendMouseEventToParent && parentWidget()) {
        QMouseEvent copy(event->type(), parentWidget()->mapFromGlobal(event->globalPos()), event->windowPos(),
                         event->screenPos(), event->button(), event->buttons(), event->modifiers());
        QApplication::sendEvent(parentWidget(), &copy);
    }
    QPushButton::mouseReleaseEvent(event);
}

void CSvgImageButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    const QPixmap pixmap(currentImageFile());
    if (pixmap.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), pixmap);
}
