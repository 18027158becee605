// The GL widget base and the render tick, on a private Xvfb with Mesa; the
// drawing road and the painter road's widgets.

#include "dialog/cdrawroad.h"
#include "dialog/cglwidgetbase.h"
#include "player/crenderthread.h"
#include "statewait.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QOpenGLWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Draws whatever picture it is given, counting paints and uploads.
class PictureWidget : public CGLWidgetBase
{
public:
    using CGLWidgetBase::CGLWidgetBase;

    QImage picture;
    int paints = 0;
    int uploads = 0;
    GLuint textureId = 0;

protected:
    void paintGL() override
    {
        ++paints;
        glClear(GL_COLOR_BUFFER_BIT);
        if (uploadPicture(picture))
            ++uploads;
        textureId = m_pTexture ? m_pTexture->textureId() : 0;
        drawPicture();
    }
};

// The same on the painter road: the picture scaled over the widget.
class PaintedPictureWidget : public CGLWidgetBase
{
public:
    using CGLWidgetBase::CGLWidgetBase;

    QImage picture;
    int paints = 0;

protected:
    void paintPicture(QPainter& painter) override
    {
        ++paints;
        painter.drawImage(rect(), picture);
    }
};

// A preview as the tick sees it: counts the tick's calls.
class TickCounter : public QObject
{
    Q_OBJECT
public:
    int ticks = 0;
public slots:
    void renderTick() { ++ticks; }
    void update() {} // the removal's last repaint
};

// Quadrants: red top left, green top right, blue bottom left, white bottom right.
QImage quadrants(const QSize& size, QImage::Format format)
{
    QImage image(size, format);
    QPainter painter(&image);
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::white);
    return image;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 16 && qAbs(qGreen(a) - qGreen(b)) < 16 && qAbs(qBlue(a) - qBlue(b)) < 16;
}

// The times the calling process's thread named name went to sleep so far
// (its voluntary context switches); -1 while there is no such thread.
qint64 sleepsOfThread(const QByteArray& name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(tid + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly) || comm.readAll().trimmed() != name)
            continue;
        QFile status(tasks.filePath(tid + QStringLiteral("/status")));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:"))
                return line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return -1;
}

} // namespace

class tst_glwidget : public QObject
{
    Q_OBJECT

private slots:
    void drawsPictureUprightWithColoursInPlace_data();
    void drawsPictureUprightWithColoursInPlace();
    void uploadsOnlyNewPictures();
    void tickRepaintsRegisteredWidgets();
    void tickStartsAndStops();
    void tickSleepsWhileNothingIsRegistered();
    void busyGuiThreadFindsOneTickWaiting_data();
    void busyGuiThreadFindsOneTickWaiting();
    void roadFromRenderer_data();
    void roadFromRenderer();
    void painterRoadHasNoOpenGL();
    void shownOnlyInsideItsParents_data();
    void shownOnlyInsideItsParents();
};

void tst_glwidget::drawsPictureUprightWithColoursInPlace_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("argb32") << int(QImage::Format_ARGB32);
    QTest::newRow("rgba8888") << int(QImage::Format_RGBA8888);
}

void tst_glwidget::drawsPictureUprightWithColoursInPlace()
{
    QFETCH(int, format);
    PictureWidget widget;
    widget.resize(200, 100);
    widget.picture = quadrants(QSize(64, 32), QImage::Format(format));
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY_WITH_TIMEOUT(widget.paints > 0, kStateWaitMs);

    const QImage frame = widget.grabFramebuffer();
    QCOMPARE(frame.size(), QSize(200, 100));
    QVERIFY2(near(frame.pixel(50, 25), qRgb(255, 0, 0)), "top left is red");
    QVERIFY2(near(frame.pixel(150, 25), qRgb(0, 255, 0)), "top right is green");
    QVERIFY2(near(frame.pixel(50, 75), qRgb(0, 0, 255)), "bottom left is blue");
    QVERIFY2(near(frame.pixel(150, 75), qRgb(255, 255, 255)), "bottom right is white");
}

void tst_glwidget::uploadsOnlyNewPictures()
{
    PictureWidget widget;
    widget.resize(80, 60);
    widget.picture = quadrants(QSize(16, 16), QImage::Format_ARGB32);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_COMPARE_WITH_TIMEOUT(widget.uploads, 1, kStateWaitMs);
    const GLuint texture = widget.textureId;

    // The same picture again: drawn, not uploaded.
    const int paints = widget.paints;
    widget.update();
    QTRY_VERIFY_WITH_TIMEOUT(widget.paints > paints, kStateWaitMs);
    QCOMPARE(widget.uploads, 1);

    // A new picture of the same size goes into the same texture.
    widget.picture = quadrants(QSize(16, 16), QImage::Format_ARGB32);
    widget.update();
    QTRY_COMPARE_WITH_TIMEOUT(widget.uploads, 2, kStateWaitMs);
    QCOMPARE(widget.textureId, texture);

    // Another size still draws correctly.
    widget.picture = quadrants(QSize(40, 10), QImage::Format_ARGB32);
    widget.update();
    QTRY_COMPARE_WITH_TIMEOUT(widget.uploads, 3, kStateWaitMs);
    const QImage frame = widget.grabFramebuffer();
    QVERIFY(near(frame.pixel(10, 10), qRgb(255, 0, 0)));
    QVERIFY(near(frame.pixel(70, 50), qRgb(255, 255, 255)));
}

void tst_glwidget::tickRepaintsRegisteredWidgets()
{
    // The tick's rate is a cost and belongs to bench/canvasbench (ticks per
    // run); here: a registered widget is repainted by the tick alone, and a
    // removed one no more.
    PictureWidget widget;
    widget.resize(40, 30);
    widget.picture = quadrants(QSize(8, 8), QImage::Format_ARGB32);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY_WITH_TIMEOUT(widget.paints > 0, kStateWaitMs);
    CRenderThread* tick = CRenderThread::getInstance();
    tick->addRenderWidget(&widget);
    tick->addRenderWidget(&widget); // twice: one removal still ends it
    QVERIFY(tick->startRender());
    const int before = widget.paints;
    QTRY_VERIFY_WITH_TIMEOUT(widget.paints >= before + 10, kStateWaitMs);

    // One removal ends every connection. Requests the tick queued before it
    // may land: deliver them (and the paints they ask for) before counting.
    tick->removeRenderWidget(&widget);
    for (int round = 0; round < 3; ++round)
        QCoreApplication::sendPostedEvents();
    const int afterRemoval = widget.paints;
    QTest::qWait(10 * CRenderThread::renderInterVal);
    QCOMPARE(widget.paints, afterRemoval);
    tick->closeRender();
}

void tst_glwidget::busyGuiThreadFindsOneTickWaiting_data()
{
    QTest::addColumn<int>("widgets");
    QTest::newRow("one preview") << 1;
    QTest::newRow("wall windows, strip tiles and a banner") << 12;
}

// While the GUI thread is busy (a sync push rebuilding the wall, a loaded
// machine) the tick goes on. However long the spell and however many
// previews, the GUI thread then finds one tick waiting, not one call per
// preview for every tick it missed: what waits for it stays level instead of
// growing with each busy spell. A preview added twice (a strip tile filled
// again) is still called once per tick.
void tst_glwidget::busyGuiThreadFindsOneTickWaiting()
{
    QFETCH(int, widgets);
    constexpr int kSpells = 10;
    constexpr int kSpellTicks = 20;
    CRenderThread* tick = CRenderThread::getInstance();
    std::vector<std::unique_ptr<TickCounter>> previews;
    for (int i = 0; i < widgets; ++i) {
        previews.push_back(std::make_unique<TickCounter>());
        tick->addRenderWidget(previews.back().get());
        tick->addRenderWidget(previews.back().get());
    }
    // Also when a check fails: the next row starts its own tick.
    const auto stop = qScopeGuard([&] {
        for (const auto& preview : previews)
            tick->removeRenderWidget(preview.get());
        tick->closeRender();
    });
    QVERIFY(tick->startRender());
    QTRY_VERIFY_WITH_TIMEOUT(previews.back()->ticks > 0, kStateWaitMs);
    for (int spell = 0; spell < kSpells; ++spell) {
        QCoreApplication::sendPostedEvents();
        for (const auto& preview : previews)
            preview->ticks = 0;
        // Busy without an event loop for many ticks' time.
        QThread::msleep(kSpellTicks * CRenderThread::renderInterVal);
        QElapsedTimer drain;
        drain.start();
        QCoreApplication::sendPostedEvents();
        // The tick waiting, and any that fell due while these were delivered.
        const int allowed = 2 + int(drain.elapsed() / CRenderThread::renderInterVal);
        for (const auto& preview : previews) {
            QVERIFY2(preview->ticks <= allowed, qPrintable(QStringLiteral("spell %1: %2 calls waited, at most %3 expected")
                                                               .arg(spell)
                                                               .arg(preview->ticks)
                                                               .arg(allowed)));
        }
    }
    // The tick still reaches every preview afterwards.
    for (const auto& preview : previews)
        preview->ticks = 0;
    QTRY_VERIFY_WITH_TIMEOUT(std::all_of(previews.begin(), previews.end(), [](const auto& p) { return p->ticks > 0; }),
                             kStateWaitMs);
}

void tst_glwidget::tickStartsAndStops()
{
    CRenderThread* tick = CRenderThread::getInstance();
    tick->closeRender(); // without a running tick: only the stop flag
    QVERIFY(!tick->isRunning());
    QVERIFY(tick->startRender());
    QVERIFY(!tick->startRender());
    QElapsedTimer timer;
    timer.start();
    tick->closeRender();
    // The stop wakes the tick from its sleep; the bound is far above the
    // normal millisecond and catches a stop that hangs.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!tick->isRunning());
    QVERIFY(tick->startRender());
    tick->closeRender();
}

// With previews off and no banner nothing is registered: the tick thread
// must not wake (nor wake the GUI thread) 30 times a second for nobody. It
// sleeps until a widget is registered, then ticks at once.
void tst_glwidget::tickSleepsWhileNothingIsRegistered()
{
    CRenderThread* tick = CRenderThread::getInstance();
    QVERIFY(tick->startRender());
    const auto stop = qScopeGuard([&] { tick->closeRender(); });
    QTRY_VERIFY_WITH_TIMEOUT(sleepsOfThread("render tick") >= 1, kStateWaitMs);
    const qint64 before = sleepsOfThread("render tick");
    // Twenty periods: a tick that kept running would sleep once per period.
    QThread::msleep(20 * CRenderThread::renderInterVal);
    QCOMPARE(sleepsOfThread("render tick"), before);

    TickCounter preview;
    tick->addRenderWidget(&preview);
    QTRY_VERIFY_WITH_TIMEOUT(preview.ticks >= 2, kStateWaitMs);
    tick->removeRenderWidget(&preview);
    // One more period's sleep or so before the tick notices it is alone (a
    // loaded machine may delay it by a period or two); a tick that kept
    // running would sleep twenty times.
    const qint64 alone = sleepsOfThread("render tick");
    QThread::msleep(20 * CRenderThread::renderInterVal);
    QVERIFY2(sleepsOfThread("render tick") <= alone + 4,
             qPrintable(QStringLiteral("%1 sleeps in 20 periods alone").arg(sleepsOfThread("render tick") - alone)));
}

void tst_glwidget::roadFromRenderer_data()
{
    QTest::addColumn<QString>("renderer");
    QTest::addColumn<QString>("override");
    QTest::addColumn<int>("road");
    const int painter = CDrawRoad::Painter;
    const int gl = CDrawRoad::GL;
    QTest::newRow("llvmpipe") << "llvmpipe (LLVM 15.0.6, 256 bits)" << "" << painter;
    QTest::newRow("softpipe") << "softpipe" << "" << painter;
    QTest::newRow("swrast") << "Mesa DRI swrast" << "" << painter;
    QTest::newRow("windows software") << "GDI Generic" << "" << painter;
    QTest::newRow("no OpenGL") << "" << "" << painter;
    QTest::newRow("intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << "" << gl;
    QTest::newRow("radeon") << "AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)" << "" << gl;
    QTest::newRow("forced painter") << "NVIDIA GeForce GTX 1060/PCIe/SSE2" << "painter" << painter;
    QTest::newRow("forced gl") << "llvmpipe (LLVM 15.0.6, 256 bits)" << "GL" << gl;
    QTest::newRow("unknown override ignored") << "llvmpipe" << "vulkan" << painter;
}

void tst_glwidget::roadFromRenderer()
{
    QFETCH(QString, renderer);
    QFETCH(QString, override);
    QFETCH(int, road);
    QCOMPARE(int(CDrawRoad::choose(renderer, override)), road);
}

// On the painter road the widget creates no OpenGL surface (one would make
// the whole window compose through OpenGL) and shows its picture upright.
void tst_glwidget::painterRoadHasNoOpenGL()
{
    CDrawRoad::setCurrent(CDrawRoad::Painter);
    PaintedPictureWidget widget;
    CDrawRoad::setCurrent(CDrawRoad::GL);
    QVERIFY(!widget.drawsWithGL());
    widget.resize(200, 100);
    widget.picture = quadrants(QSize(64, 32), QImage::Format_RGB32);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTRY_VERIFY_WITH_TIMEOUT(widget.paints > 0, kStateWaitMs);
    QVERIFY(widget.findChildren<QOpenGLWidget*>().isEmpty());
    QVERIFY(!widget.context());

    const QImage frame = widget.grabFramebuffer();
    QCOMPARE(frame.size(), QSize(200, 100));
    QVERIFY2(near(frame.pixel(50, 25), qRgb(255, 0, 0)), "top left is red");
    QVERIFY2(near(frame.pixel(150, 25), qRgb(0, 255, 0)), "top right is green");
    QVERIFY2(near(frame.pixel(50, 75), qRgb(0, 0, 255)), "bottom left is blue");
    QVERIFY2(near(frame.pixel(150, 75), qRgb(255, 255, 255)), "bottom right is white");
}

void tst_glwidget::shownOnlyInsideItsParents_data()
{
    // A preview asks for pictures (and keeps its stream decoding) only while
    // it shows something: not hidden, not in a folded strip, not scrolled out.
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("shown");
    QTest::newRow("in place") << "none" << true;
    QTest::newRow("partly outside its parent") << "partly out" << true;
    QTest::newRow("hidden") << "hide" << false;
    QTest::newRow("parent hidden") << "hide parent" << false;
    QTest::newRow("parent folded to height 0") << "fold parent" << false;
    QTest::newRow("outside its parent") << "out" << false;
}

void tst_glwidget::shownOnlyInsideItsParents()
{
    QFETCH(QString, change);
    QFETCH(bool, shown);
    QWidget window;
    window.resize(200, 120);
    auto* strip = new QWidget(&window);
    strip->setGeometry(0, 20, 200, 80);
    auto* tile = new PictureWidget(strip);
    tile->setGeometry(10, 10, 60, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (change == QLatin1String("partly out"))
        tile->move(170, 10);
    else if (change == QLatin1String("hide"))
        tile->hide();
    else if (change == QLatin1String("hide parent"))
        strip->hide();
    else if (change == QLatin1String("fold parent"))
        strip->resize(200, 0);
    else if (change == QLatin1String("out"))
        tile->move(210, 10);
    QCOMPARE(tile->isShownOnScreen(), shown);
}

// The base's OpenGL road is tested here whatever the renderer.
KORVANE_XVFB_TEST_MAIN_WITH(tst_glwidget, "1024x768x24", [] { CDrawRoad::setCurrent(CDrawRoad::GL); })

#include "tst_glwidget.moc"
