/*
 * Wraps a plain-text editor in a styled frame with a byte counter. A text change, typed or set by
 * setCurText, reaches onNameChanged, which cuts the text to the limit, refreshes the counter and
 * emits SigTextChanged. With the limit switched off it does none of these.
 */
#include "dialog/customUI/textedit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include "ui/overridecursor.h"
#include "utils.h"

TextEdit::TextEdit(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("OSDTextEdit"));
    // The object name keeps the rule to this frame; the label and the editor are QFrames too and
    // would match a bare QFrame selector.
    setStyleSheet(QStringLiteral(
        "QFrame#OSDTextEdit{ background-color: rgba(25, 26, 29, 1); border-top: 1px solid rgb(32, 34, 39);}"));
    _TextEdit = new QTextEdit(this);
    _TextEdit->setAcceptRichText(false);
    _TextEdit->setPlaceholderText(tr("在此输入文本"));
    _TextEdit->setContextMenuPolicy(Qt::NoContextMenu);
    _count = new QLabel(this);
    _count->setTextFormat(Qt::RichText);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 10, 0);
    layout->setSpacing(0);
    layout->addWidget(_TextEdit);
    layout->addWidget(_count, 1, Qt::AlignRight | Qt::AlignBottom);
    layout->addSpacing(6);

    connect(_TextEdit, &QTextEdit::textChanged, this, &TextEdit::onNameChanged);
    // No text change has happened yet, so the counter is first filled here.
    updateCounter();
}

void TextEdit::IsLimitCharLen(bool limit)
{
    _hasMaxLen = limit;
    _count->setVisible(limit);
}

QString TextEdit::GetText() const
{
    return _TextEdit->toPlainText();
}

void TextEdit::SetPlaceholderText(const QString& text)
{
    _TextEdit->setPlaceholderText(text);
}

void TextEdit::setCurText(const QString& text)
{
    _TextEdit->setPlainText(text);
    if (_hasMaxLen) {
        updateCounter();
    }
}

QString TextEdit::counterText() const
{
    return _count->text();
}

void TextEdit::updateCounter()
{
    _count->setText(QStringLiteral("%1<font color='gray'>/%2<font>")
                        .arg(localByteLength(_TextEdit->toPlainText()))
                        .arg(_maxLength));
}

void TextEdit::onNameChanged()
{
    if (!_hasMaxLen) {
        return;
    }
    const QString text = _TextEdit->toPlainText();
    // 199 ASCII characters plus one two-byte character make 201 bytes, so the last one goes and
    // 199 remain. setPlainText enters this slot again, so a cut emits SigTextChanged twice; it
    // also puts the cursor at the start, hence the move to the end.
    if (localByteLength(text) > _maxLength) {
        // Cut at a character boundary: never half of a two-byte character.
        _TextEdit->setPlainText(cutToLocalBytes(text, _maxLength));
        _TextEdit->moveCursor(QTextCursor::End);
    }
    updateCounter();
    emit SigTextChanged();
}

void TextEdit::mousePressEvent(QMouseEvent* event)
{
    // A press that reaches the frame, such as one on its margins, puts the focus in the editor.
    if (!_TextEdit->hasFocus()) {
        event->accept();
        _TextEdit->setFocus();
        return;
    }
    QFrame::mousePressEvent(event);
}

void TextEdit::enterEvent(QEvent* event)
{
    event->accept();
    setOverrideCursorShape(Qt::IBeamCursor);
}

void TextEdit::leaveEvent(QEvent* event)
{
    event->accept();
    setOverrideCursorShape(Qt::ArrowCursor);
}
