// OSD pictures: sizes of still and scrolling texts, alignment, colours and
// the background forms, drawn with an installed font.
#include "core/cosdpicprovider.h"
#include "core/cosdsetdlgdata.h"
#include "core/osdpicgen.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The size and alignment checks depend on the widths of real glyphs, so initTestCase first makes
// sure that this family is installed.
const char* const kFont = "Liberation Sans";

// Sets just the text, font and size; the other fields keep the record's defaults until a test
// changes them.
sOSDParam osd(const std::string& content, int w, int h)
{
    sOSDParam p;
    p.content = content;
    p.fontType = kFont;
    p.fontSize = 40;
    p.w = w;
    p.h = h;
    return p;
}

// Columns of the picture that hold any opaque pixel, as [first, last].
QPair<int, int> inkColumns(const QImage& image)
{
    // -1 stands for no ink at all, and the tests check first >= 0 before they trust the range.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qAlpha(image.pixel(x, y)) > 128) {
                if (first < 0)
                    first = x;
                last = x;
                // One opaque pixel is enough for a column. Since x only grows, last ends up as the
                // rightmost column with ink.
                break;
            }
        }
    }
    return {first, last};
}

// Goes row by row from the top, so the first hit is the highest ink. Returns -1 for a picture
// without any.
int firstInkRow(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                return y;
    return -1;
}

std::string pngBase64(const QColor& color, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // The buffer has to be open for writing before save, which then puts the PNG into bytes.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toBase64().toStdString();
}

} // namespace

class tst_OsdPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sizes_data();
    void sizes();
    void alignment_data();
    void alignment();
    void textIsOpaque();
    void colourBackground();
    void pictureBackground();
    void undecodablePicture();
    void rendererStops();
    void dialogDataPictureChoice();
};

void tst_OsdPicture::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the other functions, so a machine
    // without the font reports this one message.
    QVERIFY2(QFontDatabase().families().contains(kFont), "the test font is installed by scripts/deps.sh");
}

void tst_OsdPicture::sizes_data()
{
    QTest::addColumn<bool>("animate");
    QTest::addColumn<int>("extraLineChars"); // a second line this many characters long
    QTest::addColumn<bool>("wide");          // the long line is wider than the OSD
    QTest::newRow("still") << false << 200 << true;
    QTest::newRow("scrolling, narrow lines") << true << 3 << false;
    QTest::newRow("scrolling, a line wider than the OSD") << true << 200 << true;
}

void tst_OsdPicture::sizes()
{
    QFETCH(bool, animate);
    QFETCH(int, extraLineChars);
    QFETCH(bool, wide);
    // Two lines of different length: the width has to follow the longer second line, not the
    // first.
    sOSDParam p = osd("short\n" + std::string(size_t(extraLineChars), 'W'), 1920, 150);
    p.bAnimate = animate;
    const QImage image = COSDPicProvider::getOSDPicImg(&p, 50);
    const int widest = QFontMetrics(COSDPicProvider::osdFont(p)).horizontalAdvance(QString(extraLineChars, 'W'));
    // Checks the table itself: if the font made the long line narrower or wider than assumed, the
    // row would test the wrong case.
    QCOMPARE(widest > 1920, wide);
    // A still picture keeps the OSD width even when a line is wider. A scrolling one adds the 50
    // passed in to the larger width, so three narrow letters give 50 + 1920 = 1970.
    const int expected = !animate ? 1920 : 50 + qMax(1920, widest);
    QCOMPARE(image.size(), QSize(expected, 150));
    // The background form is as wide as the text.
    QCOMPARE(COSDPicProvider::getOSDPicImg(&p, nullptr, 50).width(), expected);
}

void tst_OsdPicture::alignment_data()
{
    QTest::addColumn<int>("alignType");
    QTest::addColumn<bool>("animate");
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<bool>("vCentre");
    // The numbers add up flags: 4 alone is right, so 6 is 4 plus 2 for centre, and centre wins. 9
    // and 10 share the 8 for vertical centre.
    QTest::newRow("centre and right: centre") << 6 << false << "centre" << false;
    QTest::newRow("left and vertical centre") << 9 << false << "left" << true;
    QTest::newRow("right") << 4 << false << "right" << false;
    QTest::newRow("none: left") << 0 << false << "left" << false;
    // 10 also contains the centre flag 2, which scrolling has to override.
    QTest::newRow("scrolling is left, still centred vertically") << 10 << true << "left" << true;
}

void tst_OsdPicture::alignment()
{
    QFETCH(int, alignType);
    QFETCH(bool, animate);
    QFETCH(QString, horizontal);
    QFETCH(bool, vCentre);
    sOSDParam p = osd("II", 600, 200);
    p.alignType = alignType;
    p.bAnimate = animate;
    const QImage image = COSDPicProvider::getOSDPicImg(&p, 50);
    const QPair<int, int> ink = inkColumns(image);
    QVERIFY(ink.first >= 0);
    // The picture is 600 wide, so its centre is 300. The margins of 30 at the edges and 20 around
    // the centre leave room for the blank space beside the glyphs.
    const int middle = (ink.first + ink.second) / 2;
    if (horizontal == "left")
        QVERIFY(ink.first < 30);
    else if (horizontal == "right")
        QVERIFY(ink.second > 570);
    else
        QVERIFY(qAbs(middle - 300) < 20);
    // In a picture 200 high, text at the top has its first ink by row 50, while vertically centred
    // text starts further down.
    QCOMPARE(firstInkRow(image) > 50, vCentre);
}

void tst_OsdPicture::textIsOpaque()
{
    sOSDParam p = osd("H", 100, 60);
    p.fontColor = 0x00FF0000u; // alpha byte 0 is ignored
    const QImage image = COSDPicProvider::getOSDPicImg(&p, 50).convertToFormat(QImage::Format_ARGB32);
    // One exact match is enough, because glyph edges are blended with the background and need not
    // have the full colour.
    bool sawRed = false;
    for (int y = 0; y < image.height() && !sawRed; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgba(255, 0, 0, 255))
                sawRed = true;
    QVERIFY(sawRed);
}

void tst_OsdPicture::colourBackground()
{
    sOSDParam p = osd("", 40, 20);
    p.backType = e_pure_color;
    p.backColor = 0xFF00FF00u;
    p.alpha = 128;
    // backColor has alpha byte 0xFF, yet the pixel must show 128: the opacity comes from p.alpha.
    const QColor back = COSDPicProvider::getOSDBackImg(&p).pixelColor(5, 5);
    QCOMPARE(back.alpha(), 128);
    QCOMPARE(back.green(), 255);
    QCOMPARE(back.red(), 0);
    // An empty text over a colour background is the plain rectangle.
    const QColor plain = COSDPicProvider::getOSDPicImg(&p, nullptr, 50).pixelColor(5, 5);
    QCOMPARE(plain, back);
}

void tst_OsdPicture::pictureBackground()
{
    sOSDParam p = osd("", 40, 20);
    p.backType = e_pic_bkg;
    p.alpha = 51;
    const std::string blue = pngBase64(Qt::blue, QSize(4, 4));
    const QImage back = COSDPicProvider::getOSDBackImg(&p, &blue);
    QCOMPARE(back.size(), QSize(40, 20)); // stretched to the OSD
    // This point lies outside the original 4 by 4 picture, so blue here also proves the
    // stretching. The alpha of 51 is applied to an opaque source.
    const QColor pixel = back.pixelColor(30, 10);
    QCOMPARE(pixel.alpha(), 51);
    QCOMPARE(pixel.blue(), 255);
}

void tst_OsdPicture::undecodablePicture()
{
    sOSDParam p = osd("X", 80, 60);
    p.backType = e_pic_bkg;
    const std::string notBase64 = "%%%not a picture%%%";
    QVERIFY(COSDPicProvider::getOSDBackImg(&p, &notBase64).isNull());
    // The same bad data gives no background image at all, but with text the picture still has its
    // full size and shows the letters.
    const QImage withText = COSDPicProvider::getOSDPicImg(&p, &notBase64, 50);
    QCOMPARE(withText.size(), QSize(80, 60));
    QCOMPARE(qAlpha(withText.pixel(79, 59)), 0); // transparent around the text
    QVERIFY(inkColumns(withText).first >= 0);
    // A null parameter record must give a null image instead of a crash.
    QVERIFY(COSDPicProvider::getOSDPicImg(nullptr, 50).isNull());
}

void tst_OsdPicture::rendererStops()
{
    OSDPicGen gen;
    QSignalSpy content(&gen, &OSDPicGen::sigContentPmp);
    QSignalSpy back(&gen, &OSDPicGen::sigPicPmp);
    const sOSDParam p = osd("A", 50, 50);
    // Queued, so nothing is drawn until events are processed. The direct call on the next line
    // emits at once, which is why back already counts 1.
    QMetaObject::invokeMethod(&gen, "getOSDPmp", Qt::QueuedConnection, Q_ARG(sOSDParam, p), Q_ARG(int, 50));
    gen.getBackClrPmp(p);
    QCOMPARE(back.count(), 1);
    gen.StopEmitSignals(); // the queued request is still pending
    // Delivers the queued request after the stop: it may still run, but must not emit. The direct
    // call that follows must stay silent too.
    QCoreApplication::processEvents();
    gen.getBackClrPmp(p);
    QCOMPARE(content.count(), 0);
    QCOMPARE(back.count(), 1);
}

void tst_OsdPicture::dialogDataPictureChoice()
{
    COSDSetDlgData data;
    data.SetOSDBackPicBaseInfo("sky", "abc");
    // A non-zero width is set by hand so that the reset to 0 at the end can be seen.
    data.GetOSDParamData()->backPicWidth = 10;
    data.SetOSDBackPic("AAAA");
    data.ClickedOSDPicBack();
    QCOMPARE(data.GetOSDParamData()->backPicName, std::string("sky"));
    // An empty picture counts as none chosen, so the next click must clear the digest and width
    // that belonged to the earlier one.
    data.SetOSDBackPic("");
    data.ClickedOSDPicBack();
    QVERIFY(data.GetOSDParamData()->backPicMD5.empty());
    QCOMPARE(data.GetOSDParamData()->backPicWidth, 0);
}

// Fonts and font metrics need a GUI application object, which this macro creates before the tests
// run.
QTEST_MAIN(tst_OsdPicture)
#include "tst_osdpicture.moc"
