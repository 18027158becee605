/*
 * Keeps a numeric text field usable while the user types and corrects it when editing ends. Each
 * text change runs through onTextChanged(), which strips zeros, limits the length and reports
 * values inside the range. onEditingFinished() then fills in the default or clamps, and sends
 * sigEditingFinished last. Corrections use setText(), which triggers onTextChanged() again, so
 * each must settle on a text it no longer changes.
 */
#include "ui/clineedit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpressionValidator>

#include "ui/overridecursor.h"

CLineEdit::CLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]+$")), this));
    _suffix = new QLabel(this);
    _suffix->setObjectName(QStringLiteral("greyLabel"));
    _suffix->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addStretch(1);
    layout->addWidget(_suffix, 0, Qt::AlignRight);
    connect(this, &QLineEdit::textChanged, this, &CLineEdit::onTextChanged);
    connect(this, &QLineEdit::editingFinished, this, &CLineEdit::onEditingFinished);
}

// Until this is called no clamping takes place.
void CLineEdit::setRange(int min, int max)
{
    m_nMin = min;
    m_nMax = max;
    m_bCheckRange = true;
}

void CLineEdit::setDefaultValue(int value)
{
    m_nDefaultValue = value;
    m_bCheckEmpty = true;
}

CLineEdit* CLineEdit::setCharLen(int length)
{
    m_nEditLen = length;
    return this;
}

void CLineEdit::setSuffix(QString text, int rightMargin)
{
    _suffixText = text;
    _suffix->setText(text);
    _suffix->show();
    // The margin keeps typed digits from running under the suffix label.
    setTextMargins(0, 0, rightMargin, 0);
}

// Turns 007 into 7 and 000 into 0. Text is set only when it differs, which ends the re-entry
// through textChanged. An empty text would become 0, so callers test for that first.
void CLineEdit::removeLeadingZeros()
{
    const QString normal = QString::number(text().toInt());
    if (normal != text()) {
        setText(normal);
    }
}

bool CLineEdit::checkRange(bool correct)
{
    if (!m_bCheckRange) {
        return false;
    }
    int value = text().toInt();
    if (value < m_nMin) {
        value = m_nMin;
    } else if (value > m_nMax) {
        value = m_nMax;
    } else {
        return false;
    }
    if (correct) {
        setText(QString::number(value));
    }
    return true;
}

void CLineEdit::onTextChanged(const QString& received)
{
    // An empty field is left alone so the user can clear it and type anew; the default waits for
    // onEditingFinished().
    if (received.isEmpty()) {
        return;
    }
    removeLeadingZeros();
    if (received.size() > m_nEditLen) {
        // One surplus digit stays: callers compare the length with GetCharLen().
        setText(text().left(m_nEditLen + 1));
        checkRange(true);
        emit sigTextEdited(text());
        return;
    }
    // A value outside the range is not reported yet, as it may be half typed: with a minimum of 8,
    // the 1 of 12 stays silent and 12 is sent. Without a range every value passes.
    if (!checkRange(false)) {
        emit sigTextEdited(text());
    }
}

// The setText() calls here may already report the value through onTextChanged(), so receivers of
// sigTextEdited must cope with the same value twice.
void CLineEdit::onEditingFinished()
{
    if (m_bCheckEmpty && text().isEmpty()) {
        setText(QString::number(m_nDefaultValue));
        emit sigTextEdited(text());
    } else if (checkRange(true)) {
        emit sigTextEdited(text());
    }
    if (!text().isEmpty()) {
        removeLeadingZeros();
    }
    emit sigEditingFinished();
}

void CLineEdit::focusInEvent(QFocusEvent* event)
{
    m_bHasFocus = true;
    QLineEdit::focusInEvent(event);
}

void CLineEdit::focusOutEvent(QFocusEvent* event)
{
    m_bHasFocus = false;
    // QLineEdit does not emit this for text its validator finds incomplete, such as an empty
    // field, so without this line the default would not be filled in on focus loss. The base class
    // may emit it again afterwards, so sigEditingFinished can arrive twice.
    emit editingFinished();
    QLineEdit::focusOutEvent(event);
}

void CLineEdit::keyPressEvent(QKeyEvent* event)
{
    if (!m_bHasFocus) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (m_bKeyEnable) {
        int value = text().toInt();
        if (event->key() == Qt::Key_Up) {
            ++value;
        } else if (event->key() == Qt::Key_Down) {
            --value;
        } else {
            QLineEdit::keyPressEvent(event);
            return;
        }
        // Stepping needs setRange(): with both bounds at 0 no other value would be taken. A step
        // past a bound changes nothing.
        if (value >= m_nMin && value <= m_nMax) {
            event->accept();
            setText(QString::number(value));
            emit sigTextEdited(text());
        }
        return;
    }
    // Reached only with stepping off. Key_Enter is the keypad key; dropping the focus ends editing
    // through focusOutEvent().
    if (event->key() == Qt::Key_Enter) {
        event->accept();
        clearFocus();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CLineEdit::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void CLineEdit::enterEvent(QEvent* event)
{
    setOverrideCursorShape(Qt::IBeamCursor);
    QLineEdit::enterEvent(event);
}

void CLineEdit::leaveEvent(QEvent* event)
{
    setOverrideCursorShape(Qt::ArrowCursor);
    QLineEdit::leaveEvent(event);
}
