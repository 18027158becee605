#pragma once
// Fixed-size label whose text scrolls as a marquee while the pointer is over
// it, when the text is wider than the label.

#include <QLabel>

class QTimer;

class ScrollText : public QLabel
{
    Q_OBJECT
public:
    ScrollText(int width, int height, QWidget* parent = nullptr, const QString& text = QString(),
               bool changeWidth = false);

    // An empty text is ignored.
    void SetText(const QString& text, bool changeWidth);
    void Reset();
    bool isScrolling() const;
    int scrollPos() const { return _scrollPos; }

public slots:
    void UpdatePosition();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int _scrollPos = 0;
    QTimer* _timer = nullptr;
    QString _text;
    QString _tmptext;
    int _width;
    int _height;
};
