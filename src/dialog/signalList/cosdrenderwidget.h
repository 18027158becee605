#pragma once
// Surface that previews an OSD banner: the rendered OSD text, still or
// scrolling, over an optional background picture. The pictures may be
// handed in from the OSD renderer's thread; the mutex serialises that
// against composing.
//
// The banner moves on the render tick (no timer of its own, so the GUI
// thread wakes once per period for the previews and the banner together),
// only on the ticks where it moves by at least one pixel on screen. On the
// painter road a step repaints only the columns where the text was and
// where it goes (the scrolling picture is as wide as the banner, its text a
// part of it), except in a translucent window, where it repaints the whole
// banner; a still banner repaints only when something changes.
// Paints in between steps (an item below it repainting) draw the same step
// again without moving it. On the OpenGL road each step composes the
// picture for the texture once; on the painter road the content and the
// background are scaled to the screen once, when they or the size change,
// and each step only draws them at the new place.

#include "dialog/cglwidgetbase.h"

#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QRegion>

#include <array>
#include <atomic>
#include <limits>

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
    void setSpeed(int speed);
    void setOSDAreaSize(int width, int height);
    void setShowPic(bool showPic) { m_bShowPic = showPic; }

    bool isAnimate() const { return m_bAnimate; }
    bool isBackRoll() const { return m_bBackRoll; }
    quint64 movedPos() const { return m_movedPos; }
    // One step of the scroll: the pixels the offset grows by per frame.
    static int scrollStep(int speed);
    // Render ticks per move of the banner: the fewest that move it by at
    // least one screen pixel, step being scrollStep and scale the screen
    // pixels per OSD pixel; 0 when the banner does not move.
    static int framesPerMove(int step, double scale);
    // The render ticks per move while the banner scrolls on screen, 0 while
    // it stands (still, hidden, nothing to show).
    int ticksPerMove() const { return m_ticksPerMove; }

    // The picture of the next frame; while animating, it moves the scroll
    // on by one move (one scroll step per render tick).
    QImage composePicture();

public slots:
    // The render tick: every ticksPerMove ticks the banner moves on and
    // repaints where its text was and where it goes; other ticks do nothing.
    void renderTick();

protected:
    void paintGL() override;
    void paintPicture(QPainter& painter) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static constexpr int kNoPlace = std::numeric_limits<int>::min();
    // Where the copies of content (contentWidth pixels, scale of them per
    // OSD pixel) start at scroll position pos, in the content's pixels: one
    // copy, and a second one once the first has run past; kNoPlace for none.
    std::array<int, 2> copyPlaces(int contentWidth, double scale, quint64 pos) const;
    // The content at scroll position pos, in OSD pixels (the painter's
    // coordinates): one copy, and a second one once the first has run past.
    void drawScrollAt(QPainter& painter, const QPixmap& content, double scale, quint64 pos) const;
    // Moves the scroll on by one move.
    void advanceScroll();
    // The painter road's picture: the screen-sized pixmaps, rebuilt when stale.
    void drawOnScreen(QPainter& painter);
    // A setter changed what the banner shows: compose again at the next
    // paint and schedule one (from any thread).
    void pictureChanged();
    // Whether and how often the banner moves, from what it shows, its size
    // and whether it is visible.
    void updateMoving();
    // On the painter road a banner whose background covers it with opaque
    // pixels is marked opaque, so that its steps do not repaint the canvas
    // and the windows below it.
    void updateOpacity();
    // One move: the scroll on, and the repaint of what it changes.
    void stepScroll();
    // Painter road: the widget's columns that the text covers at scroll
    // position pos.
    QRegion inkRegion(quint64 pos) const;
    const QImage& currentPicture();

    QMutex m_mutex;
    int m_runDirection = 0;
    int m_runSpeed = 0;
    QPixmap* m_pOSDBackImage = nullptr;
    QPixmap* m_pOSDContentImage = nullptr;
    bool m_backOpaque = false; // the background has no pixel that is not opaque
    quint64 m_movedPos = 0;
    int m_osdWidth = 0;
    int m_osdHeight = 0;
    bool m_bAnimate = false;
    bool m_bBackRoll = false;
    bool m_bShowPic = false;
    int m_ticksPerMove = 0;  // 0: the banner stands
    int m_ticksSinceMove = 0;
    QImage m_picture;        // the last composed picture (OpenGL road)
    std::atomic<bool> m_stale{true};
    // Painter road: the content and background at screen size, and the
    // scroll position of the step shown.
    QPixmap m_screenContent;
    QPixmap m_screenBack;
    double m_screenScaleX = 0;
    int m_inkLeft = 0; // the columns of m_screenContent that are not transparent
    int m_inkWidth = 0;
    quint64 m_shownPos = 0;
    std::atomic<bool> m_screenStale{true};
};
