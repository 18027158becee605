// The OSD dialog's live preview as it reaches the screen: on a private Xvfb
// whose resolution makes Qt scale by a fraction (as a desktop at 110 % does),
// with the program's own high-DPI set-up, inside a frameless translucent
// window like the dialog's frame. What is checked is read back from the X
// server, so every repaint the banner asked for (or left out) shows.

#include "core/cosdsetdlgdata.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/scrn/cscrnosdpreviewwidget.h"
#include "dialog/signalList/cosdrenderwidget.h"
#include "testlink.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include <cmath>

namespace {

constexpr qint64 kScrn = 4301;
// Qt scales by 106 / 96: device pixels are not whole logical pixels.
constexpr int kDpi = 106;
const QColor kBack(20, 110, 170);
// A banner step moves the text 12 OSD pixels: a whole pass over the
// 3840-pixel banner and a little more.
constexpr int kSteps = 400;
constexpr int kCheckEvery = 20;

QByteArray solidPngBase64(const QColor& colour)
{
    QImage image(64, 16, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64();
}

} // namespace

class tst_OsdPreviewPaint : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase();

    void stillBackgroundHasNoSeam_data();
    void stillBackgroundHasNoSeam();

private:
    // The device columns of the banner's lower rows (below the top-aligned
    // text) that do not show the background colour, as read from the screen.
    static QString columnsOffBackground(QWidget* window, COSDRenderWidget* banner);
};

void tst_OsdPreviewPaint::cleanupTestCase()
{
    takeShutdownRoad(); // the preview's render tick runs on the program's render thread
}

QString tst_OsdPreviewPaint::columnsOffBackground(QWidget* window, COSDRenderWidget* banner)
{
    const QImage shot = window->windowHandle()->screen()->grabWindow(window->winId()).toImage();
    const qreal dpr = window->devicePixelRatioF();
    const QRect logical(banner->mapTo(window, QPoint(0, 0)), banner->size());
    // One device pixel in from every edge: the banner's own border rounds.
    const int left = int(std::ceil(logical.left() * dpr)) + 1;
    const int right = int((logical.right() + 1) * dpr) - 2;
    const int top = int(std::ceil((logical.top() + logical.height() / 2) * dpr));
    const int bottom = int((logical.bottom() + 1) * dpr) - 2;
    QString wrong;
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom; ++y) {
            const QRgb p = shot.pixel(x, y);
            const int distance = std::abs(qRed(p) - kBack.red()) + std::abs(qGreen(p) - kBack.green())
                                 + std::abs(qBlue(p) - kBack.blue());
            if (distance > 24) {
                wrong += QStringLiteral("%1 (#%2) ").arg(x).arg(p & 0xFFFFFF, 6, 16, QLatin1Char('0'));
                break;
            }
        }
    }
    return wrong;
}

void tst_OsdPreviewPaint::stillBackgroundHasNoSeam_data()
{
    QTest::addColumn<int>("backType");
    QTest::newRow("picture") << int(e_pic_bkg);
    QTest::newRow("colour") << int(e_pure_color);
}

// Text scrolling over a still background: wherever the text has passed, the
// banner shows the background again, as the wall's banner does; no column
// of cleared or old pixels stays behind where a step's repaint ended.
void tst_OsdPreviewPaint::stillBackgroundHasNoSeam()
{
    QFETCH(int, backType);
    CScrnWidgetData model;
    sScrnBasicInfo wall;
    wall.scrnID = kScrn;
    wall.width = 3840;
    wall.height = 1080;
    model.addScrn(wall);
    model.setCurScrnID(kScrn);

    COSDSetDlgData data;
    sOSDParam* osd = data.GetOSDParamData();
    osd->content = "Welcome";
    osd->fontSize = 48;
    osd->alignType = 1 << e_align_left; // at the top: the lower half shows the background only
    osd->fontColor = 0xFFFFFFFFu;
    osd->bAnimate = true;
    osd->backScroll = 0;
    osd->direction = e_run_right2left;
    osd->speed = 5;
    osd->backType = backType;
    osd->backColor = kBack.rgb();
    osd->alpha = 255;
    osd->x = 0;
    osd->y = 0;
    osd->w = 3840;
    osd->h = 320;
    data.SetOSDBackPic(solidPngBase64(kBack).toStdString());

    // The dialog's frame: frameless and translucent, the preview inside it.
    QWidget frame(nullptr, Qt::FramelessWindowHint);
    frame.setAttribute(Qt::WA_TranslucentBackground);
    frame.resize(420, 300);
    CScrnOSDPreviewWidget preview(&model, &data, &frame);
    preview.setGeometry(23, 17, 374, 266);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const qreal dpr = frame.devicePixelRatioF();
    QVERIFY2(dpr > 1.0 && std::floor(dpr) != dpr, qPrintable(QString::number(dpr)));

    preview.InitRenderParam(true);
    COSDRenderWidget* banner = preview.osdLayer();
    QVERIFY(banner);
    QTRY_VERIFY_WITH_TIMEOUT(banner->ticksPerMove() > 0, kStateWaitMs);
    // Both pictures arrived and the banner was painted whole.
    QTRY_VERIFY_WITH_TIMEOUT(columnsOffBackground(&frame, banner).isEmpty(), kStateWaitMs);

    for (int step = 1; step <= kSteps; ++step) {
        banner->renderTick();
        QCoreApplication::processEvents();
        if (step % kCheckEvery == 0) {
            const QString wrong = columnsOffBackground(&frame, banner);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("after %1 steps: %2").arg(step).arg(wrong)));
        }
    }
}

// The program's own attributes, which must precede the application object,
// on a private X server of kDpi.
int main(int argc, char** argv)
{
    XvfbDisplay display;
    if (!display.start(kStateWaitMs, QStringLiteral("1280x800x24"), kDpi)) {
        std::fprintf(stderr, "cannot start Xvfb\n");
        return 1;
    }
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication::setAttribute(Qt::AA_UseHighDpiPixmaps);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    tst_OsdPreviewPaint test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_osdpreviewpaint.moc"
