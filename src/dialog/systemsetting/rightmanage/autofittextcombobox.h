#pragma once

#include <QComboBox>

class QLabel;

// Combo box whose width follows its current text, shown in a coloured badge
// chosen by the current item's data (Qt::UserRole: 1 amber, 2 blue, 3 grey).
class AutofitTextComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit AutofitTextComboBox(QWidget* parent = nullptr);

    void SetObjectName(const QString& name);
    void SetViewHeight(int height);
    void SetViewWidth(int width);
    void SetShowDirectionUp(bool up);
    void SetTextViewPadding(int padding);

    QLabel* badge() const { return _showText; }
    // The badge's style sheet for an item's data.
    static QString badgeStyle(int data);

    void showPopup() override;

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void OnCurrentIndexChanged(const QString& text);

private:
    QLabel* _showText;
    int _padding = 10;
    const int DOWN_ARROW_W = 16;
    bool _showDirectUp = false;
};
