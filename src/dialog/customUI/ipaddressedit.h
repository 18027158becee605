#pragma once

#include <QColor>
#include <QLineEdit>

// IPv4 address editor: one framed field holding four octet fields with
// painted dots between them. Typing moves from field to field and clamps
// each octet as it is typed; every edit reports the whole dotted text.
class IPAddressEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum EAddrType {
        e_ip = 0,
        e_mask = 1,
    };

    explicit IPAddressEdit(QWidget* parent = nullptr);
    ~IPAddressEdit() override;

    void SetFixedSize(int width, int height);
    // index 0..3; other indices are ignored.
    void SetEditReadOnly(int index, bool readOnly);
    // Only a valid dotted quad is taken; emits nothing.
    void SetText(const QString& strIP);
    // index counted from 1; ignored unless 1..4 and num 0..255.
    void SetNumberToIndex(int index, int num);
    // The four fields joined with dots ("..." when untouched).
    QString GetText() const;

    QLineEdit* field(int index) const { return (index >= 0 && index < IP_BIT_COUNT) ? _lineEdit[index] : nullptr; }
    QColor borderColor() const { return _borderClr; }

signals:
    void SigEditFinished(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private slots:
    void OnEditChanged(const QString& str = QString());

private:
    static const int LEFT_MARGIN = 6;
    static const int IP_BIT_COUNT = 4;

    bool isEditable() const { return !isReadOnly() && isEnabled(); }
    int fieldIndex(QObject* object) const;
    bool handleKeyPress(int index, QKeyEvent* event);

    QLineEdit* _lineEdit[IP_BIT_COUNT] = {};
    EAddrType _addrType = e_ip;
    QColor _borderClr = QColor(69, 71, 77);
    bool _isFocus = false;
};
