// The GL widget base and the render tick, on a private Xvfb with Mesa.

#include "dialog/cglwidgetbase.h"
#include "player/crenderthread.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QtTest>

#include <cstdio>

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

} // namespace

class tst_glwidget : public QObject
{
    Q_OBJECT

private slots:
    void drawsPictureUprightWithColoursInPlace_data();
    void drawsPictureUprightWithColoursInPlace();
    void uploadsOnlyNewPictures();
    void tickRepaintsAboutThirtyTimesASecond();
    void tickStartsAndStops();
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
    QTRY_VERIFY(widget.paints > 0);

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
    QTRY_COMPARE(widget.uploads, 1);
    const GLuint texture = widget.textureId;

    // The same picture again: drawn, not uploaded.
    const int paints = widget.paints;
    widget.update();
    QTRY_VERIFY(widget.paints > paints);
    QCOMPARE(widget.uploads, 1);

    // A new picture of the same size goes into the same texture.
    widget.picture = quadrants(QSize(16, 16), QImage::Format_ARGB32);
    widget.update();
    QTRY_COMPARE(widget.uploads, 2);
    QCOMPARE(widget.textureId, texture);

    // Another size still draws correctly.
    widget.picture = quadrants(QSize(40, 10), QImage::Format_ARGB32);
    widget.update();
    QTRY_COMPARE(widget.uploads, 3);
    const QImage frame = widget.grabFramebuffer();
    QVERIFY(near(frame.pixel(10, 10), qRgb(255, 0, 0)));
    QVERIFY(near(frame.pixel(70, 50), qRgb(255, 255, 255)));
}

void tst_glwidget::tickRepaintsAboutThirtyTimesASecond()
{
    PictureWidget widget;
    widget.resize(40, 30);
    widget.picture = quadrants(QSize(8, 8), QImage::Format_ARGB32);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    CRenderThread* tick = CRenderThread::getInstance();
    tick->addRenderWidget(&widget);
    tick->addRenderWidget(&widget); // twice: still one paint per tick
    QVERIFY(tick->startRender());
    QTest::qWait(300);
    const int before = widget.paints;
    QElapsedTimer timer;
    timer.start();
    QTest::qWait(1000);
    const double perSecond = (widget.paints - before) * 1000.0 / timer.elapsed();
    QVERIFY2(perSecond > 20 && perSecond < 36, qPrintable(QString::number(perSecond)));

    // One removal ends every connection; requests already queued may land.
    tick->removeRenderWidget(&widget);
    QTest::qWait(100);
    const int afterRemoval = widget.paints;
    QTest::qWait(300);
    QCOMPARE(widget.paints, afterRemoval);
    tick->closeRender();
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
    QVERIFY(timer.elapsed() < 100);
    QVERIFY(!tick->isRunning());
    QVERIFY(tick->startRender());
    tick->closeRender();
}

KORVANE_XVFB_TEST_MAIN(tst_glwidget)

#include "tst_glwidget.moc"
