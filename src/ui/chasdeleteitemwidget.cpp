/*
 * Shows a name that can be swapped in place for a line edit, plus a delete button that appears on
 * hover. A double click or setToEditState() hides the row's widgets and shows the edit;
 * editingFinished copies its text to the label, and the event filter brings the label back once
 * the edit loses focus. m_bEditing is set between these two points and keeps the hover button and
 * the status dot out of the way. Clicks on the button and right presses leave as signals, so the
 * owner does the actual work.
 */
#include "ui/chasdeleteitemwidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "ui/lineedit.h"

CHasDeleteItemWidget::CHasDeleteItemWidget(QString name, int index, QWidget* parent, bool editable)
    : QWidget(parent)
    , m_nIndex(index)
    , m_bEditable(editable)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 10, 8);
    m_pTextLabel = new QLabel(name, this);
    // Names are shown literally, even when they contain something that looks like markup.
    m_pTextLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_pTextLabel, 0, Qt::AlignLeft);
    if (editable) {
        m_pLineEdit = new LineEdit(this);
        m_pLineEdit->IsLimitCharLen(true);
        m_pLineEdit->hide();
        // The filter lets the row see the edit's FocusOut, which is what ends the edit state.
        m_pLineEdit->installEventFilter(this);
        connect(m_pLineEdit, &QLineEdit::editingFinished, this, &CHasDeleteItemWidget::onEditingFinished);
        layout->addWidget(m_pLineEdit);
    }
    m_pDeleteBtn = new QPushButton(this);
    m_pDeleteBtn->setObjectName(QStringLiteral("innerDel"));
    m_pDeleteBtn->setFixedSize(13, 13);
    m_pDeleteBtn->setStyleSheet(QStringLiteral(
        "#innerDel{background:transparent; image: none;border-image: url(:/res/res/image/common/delete_little.svg)}"));
    m_pDeleteBtn->hide();
    connect(m_pDeleteBtn, &QPushButton::clicked, this, &CHasDeleteItemWidget::deleteItemSlots);
    layout->addWidget(m_pDeleteBtn, 0, Qt::AlignRight);
}

QString CHasDeleteItemWidget::getText() const
{
    return m_pTextLabel->text();
}

void CHasDeleteItemWidget::setText(QString text)
{
    m_pTextLabel->setText(text);
}

void CHasDeleteItemWidget::setShowSignal(bool show)
{
    m_bShowSignal = show;
    update();
}

// Does nothing on a row built without editing, where m_pLineEdit is null. Otherwise all widgets
// are hidden first, the delete button included, and then the edit alone is shown with the current
// name.
void CHasDeleteItemWidget::setToEditState()
{
    if (!m_bEditable) {
        return;
    }
    for (int i = 0; i < layout()->count(); ++i) {
        if (QWidget* widget = layout()->itemAt(i)->widget()) {
            widget->hide();
        }
    }
    m_pLineEdit->setCurText(m_pTextLabel->text());
    m_pLineEdit->show();
    m_pLineEdit->setFocus();
    m_bEditing = true;
}

void CHasDeleteItemWidget::deleteItemSlots()
{
    // Both identities are sent, so an owner can listen for the group id or for the row index.
    emit deleteItem(m_id);
    emit deleteItemIndex(m_nIndex);
}

// Takes over the text but does not leave the edit state; eventFilter() does that on FocusOut.
void CHasDeleteItemWidget::onEditingFinished()
{
    m_pTextLabel->setText(m_pLineEdit->text());
    emit editFinish();
}

bool CHasDeleteItemWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pLineEdit && event->type() == QEvent::FocusOut && !m_bReadonly) {
        m_pLineEdit->hide();
        m_bEditing = false;
        for (int i = 0; i < layout()->count(); ++i) {
            QWidget* widget = layout()->itemAt(i)->widget();
            // The delete button stays hidden here, because the next enterEvent() decides whether
            // to show it.
            if (widget != nullptr && widget != m_pLineEdit && widget != m_pDeleteBtn) {
                widget->show();
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CHasDeleteItemWidget::enterEvent(QEvent* event)
{
    if (!m_bEditing && !m_bReadonly) {
        m_pDeleteBtn->show();
    }
    QWidget::enterEvent(event);
}

void CHasDeleteItemWidget::leaveEvent(QEvent* event)
{
    if (!m_bEditing && !m_bReadonly) {
        m_pDeleteBtn->hide();
    }
    QWidget::leaveEvent(event);
}

void CHasDeleteItemWidget::mousePressEvent(QMouseEvent* event)
{
    // The right press is accepted here, so it does not travel on to the parent widget.
    if (event->button() == Qt::RightButton) {
        emit itemMenu(m_id);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CHasDeleteItemWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (m_bEditable && !m_bReadonly) {
        setToEditState();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CHasDeleteItemWidget::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_bShowSignal && !m_bEditing) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(47, 238, 78));
        // The 8-px dot spans x 4 to 12 and so fits in the 14-px left margin of the layout; in a
        // row 36 px high its top is at (36 - 8) / 2 = 14.
        painter.drawEllipse(4, (height() - 8) / 2, 8, 8);
    }
}
