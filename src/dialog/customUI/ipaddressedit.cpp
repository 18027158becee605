#include "ipaddressedit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QRegExpValidator>

#include "ui/overridecursor.h"
#include "utils.h"

namespace {

const QColor kBorderNormal(69, 71, 77);
const QColor kBorderActive(9, 119, 229);

} // namespace

IPAddressEdit::IPAddressEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    installEventFilter(this);

    // The last alternative takes any one to three digits: the range is
    // enforced by OnEditChanged, the validator only keeps out non-digits.
    const QRegExp pattern(QStringLiteral("(2[0-5]{2}|2[0-4][0-9]|1?[0-9]{1,3})"));

    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addSpacing(LEFT_MARGIN);
    for (int i = 0; i < IP_BIT_COUNT; ++i) {
        QLineEdit* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("ipEdit"));
        edit->setFrame(false);
        edit->setMaxLength(3);
        edit->setValidator(new QRegExpValidator(pattern, edit));
        if (i < IP_BIT_COUNT - 1) {
            edit->setFixedWidth(36);
            edit->setAlignment(Qt::AlignCenter);
        }
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this, &IPAddressEdit::OnEditChanged);
        layout->addWidget(edit);
        _lineEdit[i] = edit;
    }
}

IPAddressEdit::~IPAddressEdit()
{
    // The fields are children and go with the editor.
    for (QLineEdit*& edit : _lineEdit) {
        edit = nullptr;
    }
}

void IPAddressEdit::SetFixedSize(int width, int height)
{
    setFixedSize(width, height);
}

void IPAddressEdit::SetEditReadOnly(int index, bool readOnly)
{
    if (QLineEdit* edit = field(index)) {
        edit->setReadOnly(readOnly);
    }
}

void IPAddressEdit::SetText(const QString& strIP)
{
    if (!IsValidIP(strIP)) {
        return;
    }
    const QStringList parts = strIP.split(QLatin1Char('.'));
    for (int i = 0; i < IP_BIT_COUNT && i < parts.size(); ++i) {
        _lineEdit[i]->setText(parts.at(i));
    }
}

void IPAddressEdit::SetNumberToIndex(int index, int num)
{
    if (num < 0 || num > 255 || index < 1 || index > IP_BIT_COUNT) {
        return;
    }
    _lineEdit[index - 1]->setText(QString::number(num));
}

QString IPAddressEdit::GetText() const
{
    QStringList parts;
    for (QLineEdit* edit : _lineEdit) {
        parts << edit->text();
    }
    return parts.join(QLatin1Char('.'));
}

int IPAddressEdit::fieldIndex(QObject* object) const
{
    for (int i = 0; i < IP_BIT_COUNT; ++i) {
        if (_lineEdit[i] == object) {
            return i;
        }
    }
    return -1;
}

bool IPAddressEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (!isEditable()) {
        return QLineEdit::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        _isFocus = true;
        _borderClr = kBorderActive;
        update();
        break;
    case QEvent::FocusOut:
        _isFocus = false;
        _borderClr = kBorderNormal;
        update();
        break;
    case QEvent::KeyPress: {
        const int index = fieldIndex(watched);
        if (index >= 0) {
            return handleKeyPress(index, static_cast<QKeyEvent*>(event));
        }
        break;
    }
    default:
        break;
    }
    return QLineEdit::eventFilter(watched, event);
}

// True consumes the key; false lets the field handle it after what was done here.
bool IPAddressEdit::handleKeyPress(int index, QKeyEvent* event)
{
    QLineEdit* edit = _lineEdit[index];
    const int key = event->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        event->accept();
        if (edit->hasSelectedText()) {
            return false;
        }
        const QString text = edit->text();
        if (text.size() >= 3 || text.toInt() * 10 > 255) {
            if (index < IP_BIT_COUNT - 1) {
                _lineEdit[index + 1]->setFocus();
                _lineEdit[index + 1]->selectAll();
            }
            // The digit still reaches this field, which refuses it when full
            // and otherwise clamps the value in OnEditChanged.
            return false;
        }
        if (text == QLatin1String("0")) {
            edit->setText(QString(QChar('0' + (key - Qt::Key_0))));
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Period) {
        if (index < IP_BIT_COUNT - 1) {
            _lineEdit[index + 1]->setFocus(Qt::TabFocusReason);
        } else {
            focusNextChild();
        }
        return true;
    }
    if (key == Qt::Key_Backspace) {
        event->accept();
        if (index > 0 && (edit->text().isEmpty() || edit->cursorPosition() == 0)) {
            QLineEdit* previous = _lineEdit[index - 1];
            previous->setFocus();
            previous->setCursorPosition(previous->text().size());
        }
        return false;
    }
    if (key == Qt::Key_Right || key == Qt::Key_Down) {
        event->accept();
        if (edit->cursorPosition() == edit->text().size() && index < IP_BIT_COUNT - 1) {
            _lineEdit[index + 1]->setFocus();
            _lineEdit[index + 1]->setCursorPosition(0);
        }
        return false;
    }
    return false;
}

void IPAddressEdit::OnEditChanged(const QString&)
{
    auto* edit = qobject_cast<QLineEdit*>(sender());
    const int index = fieldIndex(edit);
    if (index >= 0 && !edit->text().isEmpty()) {
        const int value = edit->text().toInt();
        if (index == 0) {
            edit->setText(QString::number(qBound(1, value, 255)));
        } else if (value > 255) {
            edit->setText(QStringLiteral("255"));
        } else if (value == 0) {
            edit->setText(QStringLiteral("0"));
        }
    }
    emit SigEditFinished(GetText());
}

void IPAddressEdit::paintEvent(QPaintEvent*)
{
    QColor dotColor(255, 255, 255);
    QColor fillColor(13, 14, 16);
    if (!isEditable()) {
        dotColor = QColor(255, 255, 255, 102);
        fillColor = QColor(13, 14, 16, 102);
        _borderClr = QColor(69, 71, 77, 102);
    }
    QPainter painter(this);
    painter.setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(_borderClr, 1));
    painter.setBrush(fillColor);
    painter.drawRoundedRect(rect().adjusted(1, 1, -1, -1), 2, 2);

    painter.setPen(Qt::NoPen);
    painter.setBrush(dotColor);
    int x = LEFT_MARGIN;
    const int y = (height() + 10) / 2;
    for (int i = 0; i < IP_BIT_COUNT - 1; ++i) {
        x += _lineEdit[i]->width();
        painter.drawRect(x, y, 2, 2);
    }
}

void IPAddressEdit::enterEvent(QEvent* event)
{
    if (isEditable()) {
        _borderClr = kBorderActive;
        update();
        setOverrideCursorShape(Qt::IBeamCursor);
    }
    event->accept();
}

void IPAddressEdit::leaveEvent(QEvent* event)
{
    if (isEditable()) {
        if (!_isFocus) {
            _borderClr = kBorderNormal;
            update();
        }
        setOverrideCursorShape(Qt::ArrowCursor);
    }
    event->accept();
}
