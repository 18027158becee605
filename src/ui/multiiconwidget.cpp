#include "ui/multiiconwidget.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QLabel>

#include "ui/imagelabel.h"

MultiIconWidget::MultiIconWidget(QString text, QString leftIconPath, QString rightIconPath)
    : QWidget(nullptr)
{
    setMouseTracking(true);
    setObjectName(QStringLiteral("MultiIconWidget"));
    setStyleSheet(QStringLiteral(
        "QWidget#MultiIconWidget {min-width: 100px;min-height: 32px;margin: 2px 5px 2px 5px;padding-left:20px;"
        "padding-right:20px;color:#FFFFFF;background-color: transparent;border-radius:4px;}"
        "QWidget#MultiIconWidget:hover {color:#FFFFFF;background-color: rgb(87, 94, 110);border-radius:4px; }"));
    setAttribute(Qt::WA_StyledBackground);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    // No margin at the left, so that icon and text line up with the menu's
    // own entries; the other sides keep the style's margins of a child widget
    // (the row is built as a window and only becomes a child in the menu).
    const int childMargin = style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, nullptr);
    layout->setContentsMargins(0, childMargin, childMargin, childMargin);
    m_left = new ImageLabel(this);
    m_left->setFixedSize(14, 14);
    m_left->SetIconPath(leftIconPath);
    m_right = new ImageLabel(this);
    m_right->setFixedSize(14, 14);
    m_right->SetIconPath(rightIconPath);
    m_text = new QLabel(text, this);
    m_text->setTextFormat(Qt::PlainText);
    layout->addSpacing(6);
    if (leftIconPath.isEmpty()) {
        m_left->hide();
    } else {
        layout->addWidget(m_left);
        layout->addSpacing(16);
    }
    layout->addWidget(m_text);
    layout->addStretch();
    layout->addWidget(m_right);
}
