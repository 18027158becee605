/*
 * Paints a small bubble as a frameless, translucent window owned by the main window. It starts
 * hidden; showTip() sets the text and shows it, and placing it is left to the caller.
 */
#include "dialog/customUI/creplacesignaltips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/mainwindowlookup.h"
#include "ui/svgicon.h"

CReplaceSignalTips::CReplaceSignalTips(QWidget*)
    : QWidget(nullptr)
{
    // Done before setWindowFlags(), since setParent() clears the window type and the bubble would
    // become a plain child.
    if (QWidget* mainWindow = findMainWindow()) {
        setParent(mainWindow);
    }
    setFixedSize(120, 35);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_pTipText = new QLabel(tr("替换当前信号源"), this);
    QFont font = m_pTipText->font();
    font.setBold(true);
    m_pTipText->setFont(font);
    m_pTipText->setFixedSize(100, 28);
    m_pTipText->setAlignment(Qt::AlignCenter);
    m_pTipText->setTextFormat(Qt::PlainText);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(m_pTipText, 0, Qt::AlignTop);
    hide();
}

void CReplaceSignalTips::showTip(QString text)
{
    m_pTipText->setText(text);
    show();
}

void CReplaceSignalTips::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(42, 195, 75));
    // Of the 35 pixels in height the bubble takes 28, as high as the label. The pointer starts at
    // 27, one row inside it, so that no gap shows, and at x (120 - 14) / 2 = 53.
    painter.drawRoundedRect(rect().adjusted(0, 0, 0, -7), 4, 4);
    SvgIcon::paint(&painter, QStringLiteral(":/res/res/image/signal/triangleAngle.svg"),
                   QRectF((width() - 14) / 2.0, 27, 14, 7));
}
