#pragma once

#include <QFrame>

class QLabel;
class QTextEdit;

// Framed plain-text editor with a counter of the bytes used out of 200 in
// the local 8-bit code page, and a hard cut at 200 bytes.
class TextEdit : public QFrame
{
    Q_OBJECT
public:
    explicit TextEdit(QWidget* parent = nullptr);

    void IsLimitCharLen(bool limit);
    QString GetText() const;
    void SetPlaceholderText(const QString& text);
    void setCurText(const QString& text);

    QTextEdit* editor() const { return _TextEdit; }
    QString counterText() const;
    int maxLength() const { return _maxLength; }

signals:
    void SigTextChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void onNameChanged();

private:
    void updateCounter();

    QLabel* _count;
    QTextEdit* _TextEdit;
    bool _hasMaxLen = true;
    const int _maxLength = 200;
};
