#pragma once
// Name field limited to a number of bytes in the local 8-bit code page, with
// a live counter of used and maximum bytes inside the field at the right.

#include <QLineEdit>

class QLabel;

class LineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit LineEdit(QWidget* parent = nullptr);

    void IsLimitCharLen(bool limit);
    LineEdit* SetMaxLength(int bytes);
    // Sets the text without cutting it (a stored name may be longer).
    void setCurText(QString text);
    void SetCurTextError(bool error);
    QString counterText() const;

signals:
    void SigTextEdited(QString text);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void onNameChanged(QString text);

private:
    void refreshCounter();

    QLabel* _count = nullptr;
    bool _hasMaxLen = true;
    int _maxLength = 16;
    bool _passwordError = false;
    const int TEXT_RIGHT_MAGIN = 40;
};
