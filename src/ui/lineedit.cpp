/*
 * Measures the text in bytes after each edit by the user. textEdited leads to onNameChanged, which
 * cuts the text if needed, emits SigTextEdited and refreshes the counter. QLineEdit emits no
 * textEdited for setText, so the cut does not call the slot again, and setCurText has to refresh
 * the counter itself.
 */
#include "ui/lineedit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

#include "ui/overridecursor.h"
#include "ui/stylerepolish.h"
#include "utils.h"

LineEdit::LineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setContextMenuPolicy(Qt::NoContextMenu);
    _count = new QLabel(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(6);
    layout->addStretch();
    layout->addWidget(_count, 1, Qt::AlignRight | Qt::AlignVCenter);
    layout->addSpacing(6);
    // Keeps the typed text out from under the counter.
    setTextMargins(0, 0, TEXT_RIGHT_MAGIN, 0);
    connect(this, &QLineEdit::textEdited, this, &LineEdit::onNameChanged);
}

void LineEdit::IsLimitCharLen(bool limit)
{
    _hasMaxLen = limit;
    if (limit) {
        setTextMargins(0, 0, TEXT_RIGHT_MAGIN, 0);
    } else {
        _count->hide();
        setTextMargins(0, 0, 0, 0);
    }
}

LineEdit* LineEdit::SetMaxLength(int bytes)
{
    _maxLength = bytes;
    return this;
}

void LineEdit::setCurText(QString text)
{
    setText(text);
    if (_hasMaxLen) {
        refreshCounter();
    }
}

void LineEdit::SetCurTextError(bool error)
{
    _passwordError = error;
    // The style sheet selects by object name, and the new rule takes effect with the repolish.
    setObjectName(error ? QStringLiteral("redBackgEdit") : QStringLiteral("greyBackgEdit"));
    repolish(this);
}

QString LineEdit::counterText() const
{
    return _count->text();
}

void LineEdit::refreshCounter()
{
    _count->setText(QStringLiteral("%1<font color='gray'>/%2<font>").arg(localByteLength(text())).arg(_maxLength));
}

void LineEdit::onNameChanged(QString text)
{
    if (sender() != this || !_hasMaxLen) {
        return;
    }
    // Where a character takes two bytes, nine of them make 18, over the default 16, and are cut to
    // eight.
    if (localByteLength(text) > _maxLength) {
        // setText puts the cursor at the end, so its place is restored; if that lies beyond the
        // shortened text, it stays at the end.
        const int cursor = cursorPosition();
        // Cut at a character boundary: never half a character.
        text = cutToLocalBytes(text, _maxLength);
        setText(text);
        setCursorPosition(cursor);
    }
    emit SigTextEdited(text);
    refreshCounter();
}

void LineEdit::mousePressEvent(QMouseEvent* event)
{
    // The press that brings the focus stops here, so it does not place the cursor.
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void LineEdit::enterEvent(QEvent* event)
{
    setOverrideCursorShape(Qt::IBeamCursor);
    QLineEdit::enterEvent(event);
}

void LineEdit::leaveEvent(QEvent* event)
{
    setOverrideCursorShape(Qt::ArrowCursor);
    QLineEdit::leaveEvent(event);
}
