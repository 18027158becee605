/*
 * Offers preset sizes and free typing, and keeps the committed value in range. Typed text that is
 * a valid size takes effect at once, while empty or out-of-range text waits for the end of
 * editing. Both paths go through setCurSize and emit currentIndexChanged(-1), so listeners should
 * read getCurSize, not the index.
 */
#include "ui/cfontsizecombox.h"

#include <QListView>

#include <algorithm>

#include "ui/clineedit.h"

CFontSizeCombox::CFontSizeCombox(QWidget* parent)
    : QComboBox(parent)
{
    setView(new QListView(this));
    setEditable(true);
    addItems({QStringLiteral("24"), QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("64"),
              QStringLiteral("72"), QStringLiteral("128"), QStringLiteral("256")});
    _editCombo = new CLineEdit(this);
    _editCombo->setKeyEnabled(true);
    _editCombo->setCharLen(6);
    _editCombo->setRange(m_minVal, m_maxVal);
    _editCombo->setDefaultValue(m_defaultVal);
    setLineEdit(_editCombo);
    // Otherwise the default completer could extend a typed "2" to "24".
    setCompleter(nullptr);
    setCurSize(m_defaultVal);

    connect(_editCombo, &CLineEdit::sigEditingFinished, this, [this] {
        // An empty field returns to the default; other text is clamped by setCurSize.
        setCurSize(_editCombo->text().isEmpty() ? m_defaultVal : _editCombo->text().toInt());
        emit currentIndexChanged(-1);
    });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            return;
        }
        const int value = text.toInt();
        if (value < m_minVal || value > m_maxVal) {
            return;
        }
        setCurSize(value);
        emit currentIndexChanged(-1);
    });
}

void CFontSizeCombox::setCurSize(int size)
{
    const QString text = QString::number(std::clamp(size, m_minVal, m_maxVal));
    // Writing only on a difference ends the loop through editTextChanged: "036" becomes "36", and
    // the next pass finds nothing to change.
    if (currentText() != text) {
        setEditText(text);
    }
}

int CFontSizeCombox::getCurSize() const
{
    return currentText().toInt();
}

void CFontSizeCombox::showPopup()
{
    // The base call places the popup itself, so the move has to follow it.
    QComboBox::showPopup();
    for (QObject* child : children()) {
        if (child->isWidgetType()) {
            static_cast<QWidget*>(child)->move(mapToGlobal(QPoint(0, height())));
            break;
        }
    }
}
