// Geometry of the wall canvas, its window items, the tiles, the OSD banner
// and the crop dialog as tables, and the pictures composed before upload;
// offscreen, without a manager.
#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "core/dragpayload.h"
#include "dialog/scrn/cscrnviewwidget.h"
#include "dialog/scrn/cscrnwndgeometry.h"
#include "dialog/scrn/cscrnwndwidget.h"
#include "dialog/signalList/cosdrenderwidget.h"
#include "dialog/signalList/csignalclipdlg.h"
#include "dialog/signalList/csignalcropwidget.h"
#include "dialog/signalList/csignalwidget.h"
#include "player/crenderthread.h"
#include "statewait.h"

#include <QBuffer>
#include <QMimeData>
#include <QPainter>
#include <QStandardPaths>
#include <QtTest>

#include <cmath>
#include <vector>

using namespace ScrnWndGeometry;

// QtTest keeps table cells by metatype, and dragRule_data has two QRectF columns, the pressed
// rectangle and the expected one.
Q_DECLARE_METATYPE(QRectF)

namespace {

// The regions a widget is asked to paint.
class PaintRegions : public QObject
{
public:
    // One entry per paint event in order of arrival, so size() counts repaints and back() is the
    // latest one.
    std::vector<QRegion> regions;

protected:
    // Runs before the watched widget handles the event. It notes the region and lets the event
    // through, so the widget still paints as usual while being watched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        // The base returns false, which passes the event on to the widget; returning true here
        // would swallow the paint.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// QtTest runs the private slots in the order declared, and a slot with a _data partner once per
// row of that table. The first group calls the geometry and payload functions, the second the
// tiles, the OSD banner and the crop rules, and the third compares composed or grabbed pictures.
class tst_WallGeometry : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();

    void buttonZones();
    void unlockCircleOnlyAbove99_data();
    void unlockCircleOnlyAbove99();
    void hitOrder_data();
    void hitOrder();
    void dragRule_data();
    void dragRule();
    void dragFollowsTotalTravel();
    void defaultDropRect_data();
    void defaultDropRect();
    void osdFactor_data();
    void osdFactor();
    void dragPayload_data();
    void dragPayload();

    void tileSizeAndPayload();
    void osdScroll();
    void osdStepOnScreen_data();
    void osdStepOnScreen();
    void osdMovesOnTheTick_data();
    void osdMovesOnTheTick();
    void cropMinimum_data();
    void cropMinimum();
    void cropZones_data();
    void cropZones();
    void cropSentInsideSource_data();
    void cropSentInsideSource();

    void itemPictureDimmedWhenLocked();
    void backgroundLargerThanWall_data();
    void backgroundLargerThanWall();
    void refreshMakesNoPictureAgain();

private:
    // An 800 x 400 wall shown at scale 0.5 with a 1600 x 800 background:
    // red, its top-left quarter blue, its centre green.
    static void fillWallWithBackground(CScrnWidgetData& data, int showType);
    // Gives the picture as base64 text of a PNG, the form in which the tests fill
    // sPicInfo::picBuf.
    static std::string pictureBase64(const QImage& picture);
};

void tst_WallGeometry::initTestCase()
{
    // From here on QStandardPaths answers with test directories, so code that asks it for a path
    // stays away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

// Pins the zones of a 300 x 200 window to the pixel. hitOrder uses the same size, so the two
// tables can be read side by side.
void tst_WallGeometry::buttonZones()
{
    const WndZones z = calControlPos(300, 200);
    QCOMPARE(z.title, QRect(0, 0, 300, 25));
    // The buttons are 19 px wide on a 20 px pitch, counted from the right: 277 + 19 = 296 leaves 4
    // px to the edge, and the next ones start at 257, 237 and 217.
    QCOMPARE(z.closeBtn, QRect(277, 4, 19, 19));
    QCOMPARE(z.maxBtn, QRect(257, 4, 19, 19));
    QCOMPARE(z.lockBtn, QRect(237, 4, 19, 19));
    QCOMPARE(z.volumeBtn, QRect(217, 4, 19, 19));
    // Centred on the whole window, title included: (300 - 84) / 2 = 108 and (200 - 84) / 2 = 58.
    QCOMPARE(z.unlockBtn, QRect(108, 58, 84, 84));
    QCOMPARE(z.rightBottom, QRect(296, 196, 4, 4));
}

// Both sides must reach 100 px before the unlock circle gets a place. One side of 99 is enough to
// drop it, however long the other side is.
void tst_WallGeometry::unlockCircleOnlyAbove99_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("unlock");
    QTest::newRow("100") << QSize(100, 100) << QRect(8, 8, 84, 84);
    // An empty rectangle stands for no circle: it contains no point, so nothing can be hit there.
    QTest::newRow("99 wide") << QSize(99, 300) << QRect(0, 0, 0, 0);
    QTest::newRow("99 high") << QSize(300, 99) << QRect(0, 0, 0, 0);
    // An odd remainder rounds down: (101 - 84) / 2 = 8.5 becomes 8, the same place as in a 100 px
    // window.
    QTest::newRow("odd") << QSize(101, 101) << QRect(8, 8, 84, 84);
}

void tst_WallGeometry::unlockCircleOnlyAbove99()
{
    QFETCH(QSize, size);
    QFETCH(QRect, unlock);
    QCOMPARE(calControlPos(size.width(), size.height()).unlockBtn, unlock);
}

// The zones overlap, so the table fixes which one wins. The point (1, 1) lies in the corner as
// well as in the left and top strips, and must give the corner.
void tst_WallGeometry::hitOrder_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("buttonHovered");
    QTest::addColumn<int>("code");
    QTest::newRow("corner before strips") << QPoint(1, 1) << false << int(handleTopLeft);
    QTest::newRow("left strip") << QPoint(2, 50) << false << int(handleMiddleLeft);
    QTest::newRow("right strip") << QPoint(298, 50) << false << int(handleMiddleRight);
    QTest::newRow("top strip") << QPoint(150, 1) << false << int(handleTopMiddle);
    QTest::newRow("bottom strip") << QPoint(150, 198) << false << int(handleBottomMiddle);
    QTest::newRow("bottom right") << QPoint(298, 198) << false << int(handleBottomRight);
    QTest::newRow("bottom left") << QPoint(1, 198) << false << int(handleBottomLeft);
    QTest::newRow("top right") << QPoint(298, 1) << false << int(handleTopRight);
    // The title bar has no code of its own: a point in it gives handleIn, the code that dragRule
    // uses for moving the window.
    QTest::newRow("title moves") << QPoint(100, 10) << false << int(handleIn);
    // A window 300 wide covers x from 0 to 299, so x = 300 is already outside.
    QTest::newRow("outside") << QPoint(300, 10) << false << int(handleNone);
    // The same point as in the left strip row. A hovered button takes precedence over the resize
    // handles, so a press on the button cannot start a resize.
    QTest::newRow("button hovered") << QPoint(2, 50) << true << int(handleNone);
}

void tst_WallGeometry::hitOrder()
{
    QFETCH(QPoint, pos);
    QFETCH(bool, buttonHovered);
    QFETCH(int, code);
    QCOMPARE(hitTest(calControlPos(300, 200), QSize(300, 200), pos, buttonHovered), code);
}

// Each row gives the rectangle at the press, the total travel since then in wall pixels, and the
// rectangle that must come out. The keep column switches on the fixed aspect ratio.
void tst_WallGeometry::dragRule_data()
{
    QTest::addColumn<int>("flag");
    QTest::addColumn<QRectF>("press");
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<QSize>("wall");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QRectF>("result");
    const QSize wall(3840, 2160);
    QTest::newRow("move inside") << int(handleIn) << QRectF(100, 100, 400, 300) << QPointF(50, -20) << wall << false
                                 << QRectF(150, 80, 400, 300);
    // The two axes are held separately: x = 100 - 500 stops at 0, and y = 100 + 5000 stops at 2160
    // - 300 = 1860. The size does not change.
    QTest::newRow("move stops at wall") << int(handleIn) << QRectF(100, 100, 400, 300) << QPointF(-500, 5000) << wall
                                        << false << QRectF(0, 1860, 400, 300);
    // Both limits cannot hold when the window is wider than the wall. The right-hand one wins,
    // which gives x = 3840 - 4000 = -160.
    QTest::newRow("wider than wall lands at W - w") << int(handleIn) << QRectF(0, 0, 4000, 300) << QPointF(10, 0) << wall
                                                    << false << QRectF(-160, 0, 4000, 300);
    // The drag asks for 192 - 100 = 92 and the wall leaves 3840 - 3700 = 140, yet the width stays
    // at the minimum of 192 and the window reaches past the wall.
    QTest::newRow("minimum wins over wall") << int(handleMiddleRight) << QRectF(3700, 0, 192, 144) << QPointF(-100, 0)
                                            << wall << false << QRectF(3700, 0, 192, 144);
    // The drag asks for 142 x 94, and both sides are held at the minimum of 192 x 144.
    QTest::newRow("corner inwards keeps minimum") << int(handleBottomRight) << QRectF(0, 0, 192, 144)
                                                  << QPointF(-50, -50) << wall << false << QRectF(0, 0, 192, 144);
    // The window already ends in the wall's corner, 3648 + 192 = 3840 and 2016 + 144 = 2160, so
    // there is no room to grow.
    QTest::newRow("corner outwards stops at wall") << int(handleBottomRight) << QRectF(3648, 2016, 192, 144)
                                                   << QPointF(500, 500) << wall << false << QRectF(3648, 2016, 192, 144);
    // The top edge stops at 0 while the bottom edge stays at 400, so the height grows from 300 to
    // 400. Moving the top without this limit would give a height of 800.
    QTest::newRow("top edge past wall") << int(handleTopMiddle) << QRectF(0, 100, 400, 300) << QPointF(0, -500) << wall
                                        << false << QRectF(0, 0, 400, 400);
    // The bottom right corner (1700, 1000) stays fixed. The width can grow to 1700 at most, the
    // ratio 16:9 makes the height 956.25, and the top lands at 1000 - 956.25 = 43.75.
    QTest::newRow("keep corner to wall corner") << int(handleTopLeft) << QRectF(100, 100, 1600, 900)
                                                << QPointF(-500, -500) << wall << true << QRectF(0, 43.75, 1700, 956.25);
    // The width could reach 3840, but at 16:9 that needs a height of 2160 on a wall 1080 high. The
    // height limit therefore decides: 1080 * 16 / 9 = 1920.
    QTest::newRow("keep edge shortened at wall") << int(handleMiddleRight) << QRectF(0, 0, 1600, 900)
                                                 << QPointF(3000, 0) << QSize(3840, 1080) << true
                                                 << QRectF(0, 0, 1920, 1080);
    // On a horizontal edge the height leads and the width follows: 900 + 90 = 990, and 990 * 16 /
    // 9 = 1760.
    QTest::newRow("keep bottom derives width") << int(handleBottomMiddle) << QRectF(0, 0, 1600, 900)
                                               << QPointF(0, 90) << wall << true << QRectF(0, 0, 1760, 990);
    QTest::newRow("none changes nothing") << int(handleNone) << QRectF(1, 2, 300, 200) << QPointF(40, 40) << wall
                                          << false << QRectF(1, 2, 300, 200);
}

void tst_WallGeometry::dragRule()
{
    QFETCH(int, flag);
    QFETCH(QRectF, press);
    QFETCH(QPointF, delta);
    QFETCH(QSize, wall);
    QFETCH(bool, keep);
    QFETCH(QRectF, result);
    // The ratio comes from the rectangle at the press, not from a running one, so rounding during
    // a drag cannot shift it.
    const QRectF got = dragRect(flag, press, delta.x(), delta.y(), wall, keep, press.width() / press.height());
    // qFuzzyCompare works on relative differences and is of no use next to 0. Positions can be 0,
    // hence the + 1 on both sides; the widths and heights in the table are well above 0.
    QVERIFY2(qFuzzyCompare(got.x() + 1, result.x() + 1) && qFuzzyCompare(got.y() + 1, result.y() + 1)
                 && qFuzzyCompare(got.width(), result.width()) && qFuzzyCompare(got.height(), result.height()),
             qPrintable(QStringLiteral("%1 %2 %3 %4").arg(got.x()).arg(got.y()).arg(got.width()).arg(got.height())));
}

// Two 5 px steps at scale 0.3 are 10 px of travel: 33 wall pixels, not two
// rounded steps of 17.
void tst_WallGeometry::dragFollowsTotalTravel()
{
    const QRectF press(0, 0, 400, 300);
    const QRect afterTwo = dragRect(handleIn, press, 10 / 0.3, 0, QSize(3840, 2160), false, 1).toRect();
    QCOMPARE(afterTwo.x(), 33);
    // Edges round, not components: left 10.5 and width 100.4 give x 11, w 100.
    QCOMPARE(QRectF(10.5, 0, 100.4, 50).toRect(), QRect(11, 0, 100, 50));
}

// The canvas shows a 3840 x 2160 wall at 0.25, and a drop opens a window half the wall's size
// centred on the drop point. What hangs over the wall is cut off; the window is not pushed back
// inside.
void tst_WallGeometry::defaultDropRect_data()
{
    QTest::addColumn<QPoint>("drop");
    QTest::addColumn<QRect>("wallRect");
    // The drop is wall point (1600, 1200). Half of 1920 x 1080 to each side gives x = 1600 - 960 =
    // 640 and y = 1200 - 540 = 660.
    QTest::newRow("inside") << QPoint(400, 300) << QRect(640, 660, 1920, 1080);
    // The drop is wall point (400, 400). The left and top parts are cut at 0, which leaves 400 +
    // 960 = 1360 by 400 + 540 = 940.
    QTest::newRow("top left edge") << QPoint(100, 100) << QRect(0, 0, 1360, 940);
    // The drop is wall point (3600, 2000), so the window starts at (2640, 1460) and is cut at the
    // far edges: 3840 - 2640 = 1200 and 2160 - 1460 = 700.
    QTest::newRow("bottom right edge") << QPoint(900, 500) << QRect(2640, 1460, 1200, 700);
}

void tst_WallGeometry::defaultDropRect()
{
    QFETCH(QPoint, drop);
    QFETCH(QRect, wallRect);
    const double s = 0.25;
    const QRectF view = genWndPos(drop.x(), drop.y(), s, QSize(3840, 2160));
    // genWndPos answers in canvas pixels. Dividing by the scale brings the result back to wall
    // pixels, where the expected numbers are whole.
    const QRectF wall(view.x() / s, view.y() / s, view.width() / s, view.height() / s);
    QCOMPARE(wall.toRect(), wallRect);
}

// The factor is the smaller of the width and height ratios, so the scaled banner fits the canvas
// both ways, with an upper limit of 2.
void tst_WallGeometry::osdFactor_data()
{
    QTest::addColumn<QSize>("wall");
    QTest::addColumn<QSize>("canvas");
    QTest::addColumn<double>("factor");
    // A wall without a size has no ratio to compute, so the factor falls back to 1.
    QTest::newRow("zero wall") << QSize(0, 0) << QSize(960, 540) << 1.0;
    QTest::newRow("same aspect") << QSize(3840, 2160) << QSize(960, 540) << 0.25;
    // The width ratio is 2000 / 3840, about 0.52, and the height ratio 540 / 2160 = 0.25; the
    // smaller one counts.
    QTest::newRow("wider canvas by height") << QSize(3840, 2160) << QSize(2000, 540) << 0.25;
    QTest::newRow("taller canvas by width") << QSize(3840, 2160) << QSize(960, 2000) << 0.25;
    // Both ratios are 10, far over the limit of 2.
    QTest::newRow("capped") << QSize(100, 50) << QSize(1000, 500) << 2.0;
}

void tst_WallGeometry::osdFactor()
{
    QFETCH(QSize, wall);
    QFETCH(QSize, canvas);
    QFETCH(double, factor);
    QCOMPARE(rectOSDScale(wall, canvas), factor);
}

// The signal id decides whether a drop is accepted and must be a plain positive decimal number.
// The size is secondary: an unreadable one turns into width 0 and the drop still goes through.
void tst_WallGeometry::dragPayload_data()
{
    QTest::addColumn<QByteArray>("signal");
    QTest::addColumn<QByteArray>("size");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<qint64>("id");
    QTest::addColumn<int>("width");
    QTest::newRow("text") << QByteArray("301") << QByteArray("164") << true << qint64(301) << 164;
    // The top of the qint64 range must be read without loss, which a detour through double would
    // not give.
    QTest::newRow("largest id") << QByteArray("9223372036854775807") << QByteArray("1") << true
                                << std::numeric_limits<qint64>::max() << 1;
    QTest::newRow("zero") << QByteArray("0") << QByteArray("164") << false << qint64(0) << 164;
    QTest::newRow("negative") << QByteArray("-5") << QByteArray("164") << false << qint64(0) << 164;
    QTest::newRow("record form") << DragPayload::signalRecord(301) << QByteArray("164") << false << qint64(0) << 164;
    QTest::newRow("not a number") << QByteArray("30x") << QByteArray("164") << false << qint64(0) << 164;
    // Twenty-one digits are more than a 64-bit id can have.
    QTest::newRow("too long") << QByteArray(21, '1') << QByteArray("164") << false << qint64(0) << 164;
    QTest::newRow("bad size counts 0") << QByteArray("301") << QByteArray("wide") << true << qint64(301) << 0;
    QTest::newRow("negative size counts 0") << QByteArray("301") << QByteArray("-4") << true << qint64(301) << 0;
}

void tst_WallGeometry::dragPayload()
{
    QFETCH(QByteArray, signal);
    QFETCH(QByteArray, size);
    QFETCH(bool, accepted);
    QFETCH(qint64, id);
    QFETCH(int, width);
    QMimeData mime;
    mime.setData(DragPayload::kSignalDrag, signal);
    mime.setData(DragPayload::kSizeDrag, size);
    // Starts at 0, the id that the refused rows expect, so a refused payload must not leave a
    // partly read number behind.
    int64_t got = 0;
    QCOMPARE(CScrnViewWidget::readDragSignal(&mime, got), accepted);
    // int64_t and qint64 can be different types of the same width, and QCOMPARE wants the same
    // type on both sides.
    QCOMPARE(qint64(got), id);
    QCOMPARE(CScrnViewWidget::readDragSize(&mime), width);
}

void tst_WallGeometry::tileSizeAndPayload()
{
    CSignalWidget tile(160, 2);
    tile.setSignalID(301);
    // The border of 2 counts on both sides: 160 + 4 = 164 wide, and 90 + 4 = 94 high.
    QCOMPARE(tile.size(), QSize(164, 94));
    // No QDrag takes over this payload here, so the test has to delete it itself.
    std::unique_ptr<QMimeData> mime(tile.createDragData());
    qint64 id = 0;
    int width = 0;
    QVERIFY(DragPayload::readSignalText(*mime, id));
    QVERIFY(DragPayload::readSize(*mime, width));
    QCOMPARE(id, qint64(301));
    // The drag carries the outer width of the tile, border included, not the 160 it was created
    // with.
    QCOMPARE(width, 164);
    // A drag needs both permissions.
    QVERIFY(tile.dragWanted(QPointF(100, 100)));
    tile.SetHandleRight(false);
    QVERIFY(!tile.dragWanted(QPointF(100, 100)));
    // The right is given back first, so that the next refusal can come from setEnableDrag alone.
    tile.SetHandleRight(true);
    tile.setEnableDrag(false);
    QVERIFY(!tile.dragWanted(QPointF(100, 100)));
}

void tst_WallGeometry::osdScroll()
{
    // The steps tested in this file, 2, 5, 7 and 10 for speeds 1 to 4, fit 2.5 OSD pixels per unit
    // of speed, rounded down.
    QCOMPARE(COSDRenderWidget::scrollStep(2), 5);
    QCOMPARE(COSDRenderWidget::scrollStep(3), 7);
    COSDRenderWidget osd;
    osd.setBackRoll(true); // ignored while still
    QVERIFY(!osd.isBackRoll());
    // Animation has to be on before setBackRoll is called, because the earlier call on a still
    // banner had no effect.
    osd.setAnimate(true);
    osd.setBackRoll(true);
    QVERIFY(osd.isBackRoll());
    osd.resize(200, 20);
    osd.setOSDAreaSize(200, 20);
    osd.setSpeed(4);
    QPixmap content(50, 20);
    content.fill(Qt::red);
    osd.setOSDContentPic(content);
    // Composing a picture also advances the scroll by one step. Speed 4 moves 10 per step, so two
    // calls bring the position to 20.
    osd.composePicture();
    osd.composePicture();
    QCOMPARE(osd.movedPos(), quint64(20));
    osd.setDirection(1); // restarts the scroll
    QCOMPARE(osd.movedPos(), quint64(0));
}

// The painter road scales the banner once and draws each step by moving it:
// the text must stand where the scroll position puts it on the OSD area,
// mapped onto the widget (both copies once the first has run past).
void tst_WallGeometry::osdStepOnScreen_data()
{
    QTest::addColumn<int>("direction");
    QTest::newRow("rightwards") << 0;
    QTest::newRow("leftwards") << 1;
}

void tst_WallGeometry::osdStepOnScreen()
{
    QFETCH(int, direction);
    constexpr int kAreaWidth = 200;
    constexpr int kContentWidth = 50;
    constexpr int kStep = 10; // speed 4
    COSDRenderWidget osd;
    osd.resize(2 * kAreaWidth, 40); // two screen pixels per OSD pixel
    osd.setOSDAreaSize(kAreaWidth, 20);
    osd.setAnimate(true);
    osd.setDirection(direction);
    osd.setSpeed(4);
    QPixmap content(kContentWidth, 20);
    content.fill(Qt::red);
    osd.setOSDContentPic(content);
    osd.show();
    // Past one content width, so that the second copy shows too.
    for (int tick = 0; tick < 100 && osd.movedPos() < quint64(kContentWidth + 3 * kStep); ++tick)
        osd.renderTick();
    // The loop above gives up after 100 ticks. This tells a banner that does not move from one
    // that is drawn in the wrong place.
    QVERIFY(osd.movedPos() >= quint64(kContentWidth + 3 * kStep));
    // The picture on screen is one step behind the counter: at a scroll position of 80 the banner
    // is drawn for 70.
    const qint64 shown = qint64(osd.movedPos()) - kStep;
    const QImage picture = osd.grab().toImage();
    // The column arithmetic below relies on one image column per widget pixel, and this catches a
    // grab at another pixel ratio.
    QCOMPARE(picture.width(), 2 * kAreaWidth);

    // For a shown position of 70, mod is 20. Rightwards the copies cover -30 to 20 and 20 to 70,
    // leftwards 180 to 230 and 130 to 180, in OSD pixels.
    const qint64 mod = shown % kContentWidth;
    const qint64 first = direction == 0 ? mod - kContentWidth : kAreaWidth - mod;
    const qint64 second = direction == 0 ? mod : first - kContentWidth;
    // Gathers the wrong columns instead of stopping at the first, so a failure shows whether the
    // text is shifted, too narrow or missing.
    QString wrong;
    for (int column = 0; column < picture.width(); ++column) {
        // Two screen columns make one OSD pixel, so odd columns fall on halves.
        const double u = column / 2.0;
        const bool inFirst = u >= first && u < first + kContentWidth;
        // The second copy is expected once the first has moved by more than its own width; before
        // that there would be a gap.
        const bool inSecond = shown > kContentWidth && u >= second && u < second + kContentWidth;
        const bool red = picture.pixelColor(column, 20) == QColor(Qt::red);
        if (red != (inFirst || inSecond))
            wrong += QString::number(column) + QLatin1Char(' ');
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("at scroll %1, wrong columns: %2").arg(shown).arg(wrong)));
}

// The banner moves on the render tick only, one move every few ticks when
// a step is less than a screen pixel; each move repaints one region, the
// columns where the text was and where it goes, not the whole banner.
void tst_WallGeometry::osdMovesOnTheTick_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("widgetWidth"); // the OSD area is 400 wide
    QTest::addColumn<int>("ticksPerMove");
    QTest::newRow("every tick") << 2 << 800 << 1;   // 5 OSD px, 10 screen px per tick
    // One or two ticks move 0.4 or 0.8 of a screen pixel. The third reaches 1.2, the first move
    // that covers a whole pixel.
    QTest::newRow("every third tick") << 1 << 80 << 3; // 2 OSD px, 0.4 screen px per tick
}

void tst_WallGeometry::osdMovesOnTheTick()
{
    QFETCH(int, speed);
    QFETCH(int, widgetWidth);
    QFETCH(int, ticksPerMove);
    constexpr int kAreaWidth = 400;
    constexpr int kTextWidth = 40;
    const int step = COSDRenderWidget::scrollStep(speed);
    const double scale = double(widgetWidth) / kAreaWidth;
    // Checks the pacing rule by itself first; the rest of the test then shows that the widget
    // keeps to it.
    QCOMPARE(COSDRenderWidget::framesPerMove(step, scale), ticksPerMove);

    COSDRenderWidget osd;
    osd.resize(widgetWidth, 40);
    osd.setOSDAreaSize(kAreaWidth, 20);
    osd.setAnimate(true);
    osd.setDirection(1); // enters from the right
    osd.setSpeed(speed);
    // As the canvas makes it: the text at the left of a picture as wide as
    // the area plus the gap, the rest transparent.
    QPixmap content(kAreaWidth + 50, 20);
    content.fill(Qt::transparent);
    {
        QPainter painter(&content);
        painter.fillRect(0, 0, kTextWidth, 20, Qt::red);
    }
    osd.setOSDContentPic(content);
    osd.show();
    // The first paint comes with the exposure. Waiting for it keeps it out of the repaints counted
    // later.
    QVERIFY(QTest::qWaitForWindowExposed(&osd));
    QCoreApplication::sendPostedEvents();

    // Without the tick it stands.
    QTest::qWait(5 * CRenderThread::renderInterVal);
    // Five render intervals have passed in the event loop without a renderTick call, so a timer of
    // the banner's own would show up here.
    QCOMPARE(osd.movedPos(), quint64(0));

    // Into the area, the text whole on screen.
    const int warmTicks = 20 * ticksPerMove;
    for (int i = 0; i < warmTicks; ++i)
        osd.renderTick();
    // Flushes the repaint that the last warm-up tick asked for, before the filter below starts
    // counting.
    QCoreApplication::sendPostedEvents();
    // Twenty moves make 100 OSD pixels in the first row and 20 * 2 * 3 = 120 in the second, enough
    // for the 40 px text to be fully inside.
    QCOMPARE(osd.movedPos(), quint64(20 * step * ticksPerMove));

    PaintRegions regions;
    osd.installEventFilter(&regions);
    // Rounded up to whole screen columns: ceil(10) = 10 in the first row and ceil(1.2) = 2 in the
    // second.
    const int moveOnScreen = int(std::ceil(step * ticksPerMove * scale));
    const int textOnScreen = int(std::ceil(kTextWidth * scale));
    for (int move = 1; move <= 5; ++move) {
        for (int tick = 0; tick < ticksPerMove; ++tick) {
            osd.renderTick();
            // Delivers the repaint request after each tick. Otherwise Qt could merge the requests
            // of several ticks into one paint and hide a needless one.
            QCoreApplication::sendPostedEvents();
        }
        QCOMPARE(osd.movedPos(), quint64((20 + move) * step * ticksPerMove));
        // Exactly one paint per move: the ticks between two moves must not cause a repaint.
        QCOMPARE(int(regions.regions.size()), move);
        const QRect painted = regions.regions.back().boundingRect();
        // Where the text stands now (the position shown is one move behind
        // the scroll), with a pixel either side for rounding.
        const qint64 shown = qint64(osd.movedPos()) - step * ticksPerMove;
        // In the first row, after the first move, the scroll is 105 and the shown position 100, so
        // the text stands at (400 - 100) * 2 = 600 and is 80 wide.
        const QRect text(int(std::floor((kAreaWidth - shown) * scale)), 0, textOnScreen, osd.height());
        QVERIFY2(regions.regions.back().contains(text.adjusted(1, 0, -1, 0)),
                 qPrintable(QStringLiteral("text at %1 not in the region %2..%3")
                                .arg(text.left()).arg(painted.left()).arg(painted.right())));
        // The old and new places of the text together span its width plus one move; 4 columns are
        // left for rounding. In the first row that is 94 of 800 columns.
        QVERIFY2(painted.width() <= textOnScreen + moveOnScreen + 4,
                 qPrintable(QStringLiteral("%1 columns repainted of %2").arg(painted.width()).arg(osd.width())));
    }
}

// The smallest crop side is an eighth of the source side, rounded up to an even number, but not
// below 64 for the width and 66 for the height.
void tst_WallGeometry::cropMinimum_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QSize>("minimum");
    // 1920 / 8 = 240, and 1080 / 8 = 135 goes up to 136.
    QTest::newRow("1080p") << QSize(1920, 1080) << QSize(240, 136);
    QTest::newRow("720p") << QSize(1280, 720) << QSize(160, 90);
    QTest::newRow("PAL") << QSize(720, 576) << QSize(90, 72);
    QTest::newRow("VGA") << QSize(640, 480) << QSize(80, 66);
    // Both floors apply: 480 / 8 = 60 becomes 64, and 360 / 8 = 45 becomes 66.
    QTest::newRow("small") << QSize(480, 360) << QSize(64, 66);
}

void tst_WallGeometry::cropMinimum()
{
    QFETCH(QSize, source);
    QFETCH(QSize, minimum);
    QCOMPARE(CSignalClipDlg::minClipSide(source.width(), 64), minimum.width());
    QCOMPARE(CSignalClipDlg::minClipSide(source.height(), 66), minimum.height());
}

// The crop rectangle spans x 100 to 300 and y 100 to 200. The grip of its edges reaches to both
// sides, so a point slightly outside still takes hold of it.
void tst_WallGeometry::cropZones_data()
{
    QTest::addColumn<QPointF>("pos");
    QTest::addColumn<int>("zone");
    QTest::newRow("outside") << QPointF(0, 0) << int(CursorPositionUndefined);
    QTest::newRow("4 px outside the corner") << QPointF(96, 96) << int(CursorPositionTopLeft);
    QTest::newRow("left edge") << QPointF(105, 150) << int(CursorPositionLeft);
    QTest::newRow("bottom right") << QPointF(300, 200) << int(CursorPositionBottomRight);
    QTest::newRow("bottom") << QPointF(200, 195) << int(CursorPositionBottom);
    QTest::newRow("middle") << QPointF(200, 150) << int(CursorPositionMiddle);
}

void tst_WallGeometry::cropZones()
{
    QFETCH(QPointF, pos);
    QFETCH(int, zone);
    QCOMPARE(int(CSignalCropWidget::cursorPosition(QRectF(100, 100, 200, 100), pos)), zone);
}

// A crop that hangs over the 1920 x 1080 source is moved back inside with its size kept; it is cut
// only when it is larger than the source itself.
void tst_WallGeometry::cropSentInsideSource_data()
{
    QTest::addColumn<QRect>("clip");
    QTest::addColumn<QRect>("sent");
    // The odd y of 101 goes out as it is; the evening out in this table concerns x.
    QTest::newRow("inside stays") << QRect(100, 101, 400, 300) << QRect(100, 101, 400, 300);
    // 1800 + 240 = 2040 lies past 1920, so x moves back to 1920 - 240 = 1680.
    QTest::newRow("raised width near edge") << QRect(1800, 0, 240, 136) << QRect(1680, 0, 240, 136);
    // x = 1799 goes down to 1798, and y goes to 1080 - 136 = 944 because 1000 + 136 would end
    // below the source.
    QTest::newRow("odd x made even") << QRect(1799, 1000, 120, 136) << QRect(1798, 944, 120, 136);
    QTest::newRow("wider than source") << QRect(0, 0, 2000, 1080) << QRect(0, 0, 1920, 1080);
}

void tst_WallGeometry::cropSentInsideSource()
{
    QFETCH(QRect, clip);
    QFETCH(QRect, sent);
    sSignalInfo info;
    info.srcWidth = 1920;
    info.srcHeight = 1080;
    info.clipX = clip.x();
    info.clipY = clip.y();
    info.clipW = clip.width();
    info.clipH = clip.height();
    const sPosition p = CSignalClipDlg::sendRect(info);
    QCOMPARE(QRect(p.x, p.y, p.w, p.h), sent);
}

// The picture an item uploads: preview off, an online signal fills blue-grey;
// locked, the whole item is dimmed by half.
void tst_WallGeometry::itemPictureDimmedWhenLocked()
{
    CConfig::getInstance()->setScrnPreviewOpen(false);
    sSignalInfo signal;
    signal.signalID = 9301;
    signal.signalName = "dim";
    signal.status = e_online;
    // CSignalSource is a singleton, so this signal stays there for the tests that follow; they do
    // not use the id 9301.
    CSignalSource::getInstance()->addSignal(signal);

    CScrnWidgetData data;
    sScrnBasicInfo wall;
    wall.scrnID = 1;
    data.addScrn(wall);
    data.setCurScrnID(1);
    sScrnWnd wnd(77, 9301, QRect(0, 0, 800, 600), QRect(0, 0, 800, 600), 1, 1);
    data.addScrnWnd(1, wnd);
    CScrnWndWidget item(77, &data, nullptr);
    item.resize(200, 150);

    // In a 200 x 150 item the 84 px circle covers y from 33 to 117, so row 120 lies just under it.
    const QPoint probe(100, 120); // below the title, away from the unlock circle
    const QColor open = item.composePicture().pixelColor(probe);
    QCOMPARE(open, QColor(31, 46, 77));
    data.setScrnWndLock(1, 77, true);
    const QColor locked = item.composePicture().pixelColor(probe);
    // Half of (31, 46, 77) is (15.5, 23, 38.5). The margin of 1 allows either way of rounding.
    QVERIFY2(qAbs(locked.red() - 15) <= 1 && qAbs(locked.green() - 23) <= 1 && qAbs(locked.blue() - 38) <= 1,
             qPrintable(locked.name()));
}

void tst_WallGeometry::backgroundLargerThanWall_data()
{
    // The picture is twice the 800 x 400 wall: red, its top-left quarter
    // blue, its centre (400, 200, 800, 400) green. Probes on the canvas at
    // scale 0.5: top left, bottom right, top right.
    QTest::addColumn<int>("showType");
    QTest::addColumn<QList<QColor>>("expected");
    // The whole 1600 x 800 picture is shrunk to 400 x 200, four picture pixels to one on the
    // canvas. The top right probe falls at x = 1576, past the blue that ends at 800.
    QTest::newRow("full: the whole picture") << int(e_show_full) << QList<QColor>{Qt::blue, Qt::red, Qt::red};
    QTest::newRow("source: its centre, unscaled") << int(e_show_src) << QList<QColor>{Qt::green, Qt::green, Qt::green};
    // At two wall pixels per canvas pixel the bottom right probe is picture point (788, 388),
    // inside the green, and the top right one is (788, 10), above it and still blue.
    QTest::newRow("tile: its top-left wall") << int(e_show_tile) << QList<QColor>{Qt::blue, Qt::green, Qt::blue};
}

std::string tst_WallGeometry::pictureBase64(const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png.toBase64().toStdString();
}

void tst_WallGeometry::fillWallWithBackground(CScrnWidgetData& data, int showType)
{
    QImage back(1600, 800, QImage::Format_RGB32);
    back.fill(Qt::red);
    {
        // The inner scope ends the painter before the picture is read for encoding.
        QPainter painter(&back);
        painter.fillRect(0, 0, 800, 400, Qt::blue);
        // Painted last, so the green covers the part of the blue quarter that it overlaps.
        painter.fillRect(400, 200, 800, 400, Qt::green);
    }
    sScrnBasicInfo wall;
    wall.scrnID = 1;
    wall.width = 800;
    wall.height = 400;
    data.addScrn(wall);
    // The scale call that follows names no wall, so the wall must be the current one first.
    data.setCurScrnID(1);
    data.setCurScrnScale(0.5);
    sPicInfo pic;
    pic.srcWidth = back.width();
    pic.srcHeight = back.height();
    pic.picBuf = pictureBase64(back);
    pic.showType = showType;
    data.setScrnCurScrnBgpic(pic);
    data.setScrnBgpicEnable(1, true);
}

void tst_WallGeometry::backgroundLargerThanWall()
{
    QFETCH(int, showType);
    QFETCH(QList<QColor>, expected);
    CScrnWidgetData data;
    fillWallWithBackground(data, showType);

    CScrnViewWidget canvas(&data);
    // The canvas takes the wall first, then its scale, then the background that is drawn at that
    // scale.
    canvas.scrnChanged(1);
    canvas.refreshScale();
    canvas.updateCurBgpic();
    const QImage shown = canvas.grab().toImage();
    QCOMPARE(shown.size(), QSize(400, 200));
    const QPoint probes[] = {{5, 5}, {394, 194}, {394, 5}};
    for (int i = 0; i < 3; ++i)
        QCOMPARE(shown.pixelColor(probes[i]), expected[i]);
}

void tst_WallGeometry::refreshMakesNoPictureAgain()
{
    // A sync push that touches the wall rebuilds the canvas and reads its
    // background and banner again. Unchanged, they are not decoded or drawn
    // again: each new wall-sized picture went through the heap, and the
    // heap grew with the pushes.
    CScrnWidgetData data;
    fillWallWithBackground(data, e_show_full);
    data.setCurScrnOSDUsedInfo({1, 7, true});
    sOSDParam osd;
    osd.osdID = 7;
    osd.scrnID = 1;
    osd.enable = true;
    osd.content = "banner";
    osd.bAnimate = true;
    osd.w = 800;
    osd.h = 80;
    data.setScrnOSD(osd);

    CScrnViewWidget canvas(&data);
    // One full refresh, grab included, so that a picture made during painting would be counted as
    // well.
    const auto refresh = [&canvas] {
        canvas.scrnChanged(1);
        canvas.refreshScale();
        canvas.updateCurBgpic();
        canvas.updateCurOSD();
        return canvas.grab().toImage();
    };
    const QImage first = refresh();
    QVERIFY(canvas.osdWidget());
    const int made = canvas.picturesMade();
    QCOMPARE(made, 3); // the background decoded, the background drawn, the banner
    // A picture made again on a refresh would add to the counter in each of the 50 rounds.
    for (int i = 0; i < 50; ++i)
        refresh();
    QCOMPARE(canvas.picturesMade(), made);
    QCOMPARE(refresh().pixelColor(5, 100), first.pixelColor(5, 100));

    // What changes is made again.
    osd.content = "another banner";
    data.setScrnOSD(osd);
    refresh();
    // The new text costs one picture, the banner; the background is left as it was.
    QCOMPARE(canvas.picturesMade(), made + 1);
    QImage other(1600, 800, QImage::Format_RGB32);
    other.fill(Qt::yellow);
    // Starts from a copy of the stored record, so that size and show type stay the same and the
    // change lies in the picture data alone.
    sPicInfo pic = *data.getCurScrnBgpicInfo(1);
    pic.picBuf = pictureBase64(other);
    data.setScrnCurScrnBgpic(pic);
    QCOMPARE(refresh().pixelColor(5, 150), QColor(Qt::yellow));
    // The new background adds two pictures, one decoded and one drawn, to the banner already made
    // again.
    QCOMPARE(canvas.picturesMade(), made + 3);
}

// Supplies a main() with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(tst_WallGeometry)
#include "tst_wallgeometry.moc"
