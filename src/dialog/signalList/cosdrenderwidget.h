#pragma once
// OpenGL surface that previews an OSD banner: the rendered OSD text, still
// or scrolling, over an optional background picture. The pictures may be
// handed in from the OSD renderer's thread; the mutex serialises that
// against painting.

#include "dialog/cglwidgetbase.h"

#include <QImage>
#include <QMutex>
#include <QPixmap>

class COSDRenderWidget : public CGLWidgetBase
{
    Q_OBJECT
public:
    explicit COSDRenderWidget(QWidget* parent = nullptr);
    ~COSDRenderWidget() override;

    void setOSDContentPic(const QPixmap& pic);
    void setOSDBackPic(const QPixmap& pic);
    void setAnimate(bool animate);
    void setBackRoll(bool backRoll);
    void setDirection(int direction);
    void setSpeed(int speed) { m_runSpeed = speed; }
    void setOSDAreaSize(int width, int height);
    void setShowPic(bool showPic) { m_bShowPic = showPic; }

    bool isAnimate() const { return m_bAnimate; }
    bool isBackRoll() const { return m_bBackRoll; }
    quint64 movedPos() const { return m_movedPos; }
    // One step of the scroll: the pixels the offset grows by per frame.
    static int scrollStep(int speed);

    // The picture of the next paint; while animating, one scroll step.
    QImage composePicture();

protected:
    void paintGL() override;

private:
    void drawScrollStep(QPainter& painter);

    QMutex m_mutex;
    int m_runDirection = 0;
    int m_runSpeed = 0;
    QPixmap* m_pOSDBackImage = nullptr;
    QPixmap* m_pOSDContentImage = nullptr;
    quint64 m_movedPos = 0;
    int m_osdWidth = 0;
    int m_osdHeight = 0;
    bool m_bAnimate = false;
    bool m_bBackRoll = false;
    bool m_bShowPic = false;
};
