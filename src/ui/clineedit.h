#pragma once
// Numeric field: digits only, leading zeros removed, a character limit, an
// optional range enforced by clamping, an optional default for an empty
// field and Up/Down stepping. sigTextEdited reports a usable value,
// sigEditingFinished the end of editing.

#include <QLineEdit>

class QLabel;

class CLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CLineEdit(QWidget* parent = nullptr);

    void setRange(int min, int max);
    void setDefaultValue(int value);
    void setKeyEnabled(bool enabled) { m_bKeyEnable = enabled; }
    CLineEdit* setCharLen(int length);
    int GetCharLen() const { return m_nEditLen; }
    void setSuffix(QString text, int rightMargin);

signals:
    void sigTextEdited(QString text);
    void sigEditingFinished();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void onTextChanged(const QString& text);
    void onEditingFinished();
    void removeLeadingZeros();
    // True when the value lay outside the range; with correct, the text is clamped.
    bool checkRange(bool correct);

    bool m_bHasFocus = false;
    bool m_bKeyEnable = false;
    bool m_bCheckRange = false;
    bool m_bCheckEmpty = false;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nDefaultValue = 0;
    int m_nEditLen = 7;
    QLabel* _suffix = nullptr;
    QString _suffixText;
};
