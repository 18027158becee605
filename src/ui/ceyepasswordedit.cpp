/*
 * Wraps a line edit and an eye button in a frame whose object name selects its look. Each text
 * change passes through onInnerTextChanged, which enforces the byte limit before textEdited goes
 * out. An event filter on the line edit turns focus changes into signals and clears the error look
 * when the user returns to the field. The end of input is reported on loss of focus and on the
 * Enter key, so listeners can hear it twice for one entry.
 */
#include "ui/ceyepasswordedit.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "ui/stylerepolish.h"
#include "utils.h"

CEyePasswordEdit::CEyePasswordEdit(QWidget* parent)
    : QWidget(parent)
{
    m_pFrame = new QFrame(this);
    m_pLineEdit = new QLineEdit(m_pFrame);
    m_pLineEdit->setEchoMode(QLineEdit::Password);
    m_pLineEdit->setObjectName(QStringLiteral("eyePswEdit"));
    m_pLineEdit->setStyleSheet(QStringLiteral(
        "QLineEdit#eyePswEdit:hover{ background-color: transparent; border:none; }"
        "QLineEdit#eyePswEdit{ background-color: transparent; border:none; }"));
    m_pLineEdit->installEventFilter(this);
    // Only ASCII letters and digits can be typed or pasted.
    m_pLineEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[a-zA-Z0-9]*")), m_pLineEdit));

    m_pVisibalBtn = new QPushButton(m_pFrame);
    m_pVisibalBtn->setObjectName(QStringLiteral("eyeBtn"));
    m_pVisibalBtn->setFixedSize(14, 14);
    connect(m_pVisibalBtn, &QPushButton::clicked, this, [this] {
        m_bShowPsw = !m_bShowPsw;
        setShowPassWord(m_bShowPsw);
    });

    m_pFrame->setObjectName(QStringLiteral("framePassword"));
    setShowPassWord(false);
    auto* frameLayout = new QHBoxLayout(m_pFrame);
    frameLayout->setContentsMargins(5, 0, 10, 0);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(m_pLineEdit);
    frameLayout->addWidget(m_pVisibalBtn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pFrame);
    SetCurBkgType(false, true);

    connect(m_pLineEdit, &QLineEdit::textChanged, this, &CEyePasswordEdit::onInnerTextChanged);
}

QString CEyePasswordEdit::getPsw() const
{
    return m_pLineEdit ? m_pLineEdit->text() : QString();
}

void CEyePasswordEdit::setText(QString text)
{
    m_pLineEdit->setText(text);
}

void CEyePasswordEdit::SetPlaceholderText(QString text)
{
    m_pLineEdit->setPlaceholderText(text);
}

CEyePasswordEdit* CEyePasswordEdit::setTextLength(int bytes)
{
    // Applies from the next text change on; text already present is not cut.
    _strLen = bytes;
    return this;
}

void CEyePasswordEdit::SetCurBkgType(bool isError, bool transparentBkg)
{
    // Remembered so that the focus handler can drop the error look without changing the
    // background.
    _transparentBkg = transparentBkg;
    QString name = isError ? QStringLiteral("framePasswordError") : QStringLiteral("framePassword");
    if (transparentBkg) {
        // An error on a transparent background gives "framePasswordError_transparent".
        name += QStringLiteral("_transparent");
    }
    m_pFrame->setObjectName(name);
    // Style sheet rules chosen by object name are not evaluated again by the rename alone.
    repolish(m_pFrame);
}

void CEyePasswordEdit::setShowPassWord(bool show)
{
    if (m_pFrame == nullptr || m_pLineEdit == nullptr) {
        return;
    }
    m_pVisibalBtn->setStyleSheet(
        QStringLiteral("QPushButton#eyeBtn{ background-color:transparent;image: url(:/res/res/image/common/%1) }")
            .arg(show ? QStringLiteral("eye_normal.svg") : QStringLiteral("eye_hide.svg")));
    m_pLineEdit->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
}

void CEyePasswordEdit::onInnerTextChanged(const QString& text)
{
    QString shown = text;
    if (localByteLength(text) > _strLen) {
        const int cursor = m_pLineEdit->cursorPosition();
        shown = cutToLocalBytes(text, _strLen);
        // Replacing the text enters this slot again through textChanged; the nesting ends once the
        // text fits.
        m_pLineEdit->setText(shown);
        // setText moved the cursor to the end. Typing after the third character of a full field
        // drops the last character and leaves the cursor at 4.
        m_pLineEdit->setCursorPosition(cursor);
    }
    // Fires for setText from code as well, since it hangs on textChanged.
    emit textEdited(shown);
}

bool CEyePasswordEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pLineEdit) {
        if (event->type() == QEvent::FocusIn) {
            emit SigFocusIn();
            // Runs after the signal, so an error look set by a slot of SigFocusIn is cleared
            // again.
            SetCurBkgType(false, _transparentBkg);
        } else if (event->type() == QEvent::FocusOut) {
            emit sigInputFinish();
        }
    }
    // Passed on so that the line edit still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

void CEyePasswordEdit::keyPressEvent(QKeyEvent* event)
{
    // This is the keypad key; the main Return key has its own code, Qt::Key_Return, and takes the
    // base path.
    if (event->key() == Qt::Key_Enter) {
        event->accept();
        emit sigInputFinish();
        return;
    }
    QWidget::keyPressEvent(event);
}
