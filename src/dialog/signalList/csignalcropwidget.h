#pragma once
// The interactive picture of the crop dialog: the live frame of the source
// signal fitted into the widget, the crop rectangle with eight handles over
// a shaded surround. Works in widget pixels, reports source pixels; the
// dialog owns the numbers and places the rectangle again after each change.

#include "cprotocoldata.h"
#include "dialog/signalList/imagecropperprivate.h"

#include <QWidget>

class QTimer;

class CSignalCropWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int W_H_MULTIPLE = 8;
    static constexpr int kRefreshMs = 100;

    CSignalCropWidget(sSignalInfo& info, QWidget* parent = nullptr);
    ~CSignalCropWidget() override;

    void initPicSize(int64_t sourceSignalID);
    void setBackgroundColor(const QColor& colour);
    void setCroppingRectBorderColor(const QColor& colour);
    void setProportion(const QSizeF& proportion);
    void setProportionFixed(bool fixed);

    QRectF croppingRect() const { return m_pimpl->m_croppingRect; }
    QRectF clipMaxArea() const { return m_clipMaxArea; }
    qreal pictureScale() const { return m_scale; }
    int minClipW() const { return _minClipW; }
    int minClipH() const { return _minClipH; }
    // The picture painted under the rectangle (frame or fill colour).
    QImage composePicture() const;

    static CursorPosition cursorPosition(const QRectF& cropRect, const QPointF& pos);

signals:
    void cropSizeChanged(QRectF rect);
    void cropSizeFinish();
    void cropLeaveWidget();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateCursorIcon(const QPointF& pos);
    void applyProportion();

    ImageCropperPrivate* m_pimpl;
    int64_t _sourceSignalID = 0;
    qreal m_scale = 1.0;
    QRectF m_clipMaxArea;
    sSignalInfo& m_pSignalInfo;
    int _minClipW = 64;
    int _minClipH = 66;
    QTimer* m_pTimer = nullptr;
};
