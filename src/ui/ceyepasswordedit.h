#pragma once
// Password field in a rounded frame with an eye button that shows or hides
// the text; ASCII letters and digits only, a byte limit and an error look.

#include <QWidget>

class QFrame;
class QLineEdit;
class QPushButton;

class CEyePasswordEdit : public QWidget
{
    Q_OBJECT
public:
    explicit CEyePasswordEdit(QWidget* parent = nullptr);

    QString getPsw() const;
    void setText(QString text);
    void SetPlaceholderText(QString text);
    CEyePasswordEdit* setTextLength(int bytes);
    void SetCurBkgType(bool isError, bool transparentBkg);
    void setShowPassWord(bool show);

    QLineEdit* lineEdit() const { return m_pLineEdit; }
    QFrame* frame() const { return m_pFrame; }
    QPushButton* eyeButton() const { return m_pVisibalBtn; }

signals:
    void textEdited(QString text);
    void sigInputFinish();
    void SigFocusIn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onInnerTextChanged(const QString& text);

    QLineEdit* m_pLineEdit = nullptr;
    QPushButton* m_pVisibalBtn = nullptr;
    QFrame* m_pFrame = nullptr;
    bool m_bShowPsw = false;
    int _strLen = 16;
    bool _transparentBkg = true;
};
