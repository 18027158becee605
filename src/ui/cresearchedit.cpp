/*
 * Shows the clear button while the field has focus and hides it when the focus goes. Return or
 * Enter drops the focus first, which hides the button, and then sends the text through
 * sigEditFinish. Entering and leaving switch the override cursor between text beam and arrow.
 */
#include "ui/cresearchedit.h"

#include <QHBoxLayout>
#include <QKeyEvent>

#include "ui/ctoolbutton.h"
#include "ui/overridecursor.h"
#include "ui/stylerepolish.h"

CResearchEdit::CResearchEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    m_pDeleteBtn = new CToolButton(this);
    m_pDeleteBtn->setCursorStyleChange(true);
    m_pDeleteBtn->setIconPath(QStringLiteral(":/res/res/image/common/delete_mini.svg"));
    m_pDeleteBtn->setFixedSize(18, 18);
    m_pDeleteBtn->hide();
    m_pDeleteBtn->setFlat(true);
    // If a click on the button took the focus from the field, focusOutEvent would hide the button
    // in mid-press.
    m_pDeleteBtn->setFocusPolicy(Qt::NoFocus);
    m_pDeleteBtn->setCursor(Qt::ArrowCursor);
    connect(m_pDeleteBtn, &QPushButton::released, this, &QLineEdit::clear);
    auto* layout = new QHBoxLayout(this);
    layout->addStretch();
    layout->addWidget(m_pDeleteBtn);
    layout->setAlignment(Qt::AlignRight);
    layout->setContentsMargins(buttonMargin, 0, buttonMargin, 0);
    // Keeps typed text from running under the button; relies on the fixed size set above, which
    // makes width() 18.
    setTextMargins(0, 0, m_pDeleteBtn->width(), 0);
}

void CResearchEdit::setEditObjectName(QString name)
{
    setObjectName(name);
    repolish(this);
}

void CResearchEdit::focusInEvent(QFocusEvent* event)
{
    m_pDeleteBtn->show();
    QLineEdit::focusInEvent(event);
}

void CResearchEdit::focusOutEvent(QFocusEvent* event)
{
    m_pDeleteBtn->hide();
    QLineEdit::focusOutEvent(event);
    // When the whole window is deactivated, the field would otherwise remain its focus widget and
    // get the focus back on activation.
    clearFocus();
}

void CResearchEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        clearFocus();
        emit sigEditFinish(text());
    }
    QLineEdit::keyPressEvent(event);
}

void CResearchEdit::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    QWidget::mouseReleaseEvent(event);
}

void CResearchEdit::enterEvent(QEvent* event)
{
    setOverrideCursorShape(Qt::IBeamCursor);
    QLineEdit::enterEvent(event);
}

void CResearchEdit::leaveEvent(QEvent* event)
{
    setOverrideCursorShape(Qt::ArrowCursor);
    QLineEdit::leaveEvent(event);
}
