/*
 * Renders an OSD record into a premultiplied ARGB image. The getOSDPicImg forms size a canvas with
 * textRect, lay any background on it and draw the text last, while the getOSDBackImg forms give
 * the background alone at the record's own size, without the extra width of a scrolling text.
 * textRect measures with the same osdFont that drawText draws with, so the width fits the drawn
 * text. The pixmap forms only convert the finished image, and a null image becomes a null pixmap.
 */
#include "cosdpicprovider.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// The top byte of the stored colour is overwritten: 0x00FF0000 and 0x80FF0000 both give solid red.
QColor opaque(quint32 argb)
{
    return QColor::fromRgb(QRgb(argb | 0xFF000000u));
}

// Translucency comes from the record's alpha field alone, clamped to the range QColor accepts.
QColor backColor(const sOSDParam& osd)
{
    QColor color = opaque(osd.backColor);
    color.setAlpha(qBound(0, osd.alpha, 255));
    return color;
}

// A width or height of zero or less gives a null image, which callers test before painting. The
// fill is needed because a new QImage holds uninitialised pixels.
QImage transparentImage(const QSize& size)
{
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A null pointer, empty text and data that is no readable picture all give a null image, so
// callers need one test.
QImage decodeBackground(const std::string* pBackImgBase64)
{
    if (!pBackImgBase64 || pBackImgBase64->empty())
        return QImage();
    QImage picture;
    picture.loadFromData(QByteArray::fromBase64(QByteArray::fromStdString(*pBackImgBase64)));
    return picture;
}

// The picture stretched over the whole image, then every alpha scaled by alpha / 255.
void drawPictureBackground(QImage& image, const QImage& picture, int alpha)
{
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(image.rect(), picture);
    // DestinationIn keeps the picture's colours and multiplies its alpha by that of the fill, so
    // the black is never seen. With alpha 128, an opaque pixel ends at 128 and one at 100 ends
    // near 50.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.fillRect(image.rect(), QColor(0, 0, 0, qBound(0, alpha, 255)));
}

// Line breaks in the content start new lines, but nothing wraps: a line wider than the rectangle
// is cut off at its edge.
void drawText(QImage& image, const sOSDParam& osd, const QRect& rect, QPainter::CompositionMode mode)
{
    if (osd.content.empty())
        return;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setCompositionMode(mode);
    painter.setFont(COSDPicProvider::osdFont(osd));
    painter.setPen(opaque(osd.fontColor));
    painter.drawText(rect, COSDPicProvider::textFlags(osd), QString::fromStdString(osd.content));
}

} // namespace

QFont COSDPicProvider::osdFont(const sOSDParam& osd)
{
    QFont font(QString::fromStdString(osd.fontType));
    // Qt rejects a pixel size of zero or less, so 1 is the floor.
    font.setPixelSize(qMax(1, osd.fontSize));
    font.setBold(osd.bBold);
    font.setItalic(osd.bItalic);
    return font;
}

// The low three bits choose the horizontal place and the lowest one set wins; bit 8 centres
// vertically. An alignType of 10 (2 + 8) centres both ways, and 5 (1 + 4) is left and top. A
// scrolling text ignores the horizontal bits and starts at the left.
int COSDPicProvider::textFlags(const sOSDParam& osd)
{
    int flags = Qt::AlignLeft;
    if (!osd.bAnimate) {
        if (osd.alignType & 1)
            flags = Qt::AlignLeft;
        else if (osd.alignType & 2)
            flags = Qt::AlignHCenter;
        else if (osd.alignType & 4)
            flags = Qt::AlignRight;
    }
    flags |= (osd.alignType & 8) ? Qt::AlignVCenter : Qt::AlignTop;
    return flags;
}

// A field that begins to affect the drawing has to be added here, or a change to it would pass as
// no change.
bool COSDPicProvider::samePictures(const sOSDParam& a, const sOSDParam& b)
{
    return a.content == b.content && a.fontType == b.fontType && a.fontSize == b.fontSize
           && a.alignType == b.alignType && a.bBold == b.bBold && a.bItalic == b.bItalic
           && a.fontColor == b.fontColor && a.backColor == b.backColor && a.alpha == b.alpha
           && a.backType == b.backType && a.bAnimate == b.bAnimate && a.backScroll == b.backScroll
           && a.w == b.w && a.h == b.h;
}

QRect COSDPicProvider::textRect(const sOSDParam& osd, int headTailDis)
{
    QRect rect(0, 0, osd.w, osd.h);
    if (osd.bAnimate) {
        const QFontMetrics metrics(osdFont(osd));
        int widest = 0;
        // horizontalAdvance measures its string as a single line, so each line is measured
        // separately.
        for (const QString& line : QString::fromStdString(osd.content).split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
        // With w 400 and a gap of 50, a widest line of 600 gives 650 and one of 100 gives 450. The
        // height stays osd.h.
        rect.setWidth(headTailDis + qMax(osd.w, widest));
    }
    return rect;
}

QImage COSDPicProvider::getOSDPicImg(const sOSDParam* pOSD, int headTailDis)
{
    if (!pOSD)
        return QImage();
    const QRect rect = textRect(*pOSD, headTailDis);
    QImage image = transparentImage(rect.size());
    if (!image.isNull())
        drawText(image, *pOSD, rect, QPainter::CompositionMode_SourceOver);
    return image;
}

QImage COSDPicProvider::getOSDPicImg(const sOSDParam* pOSD, const std::string* pBackImgBase64, int headTailDis)
{
    if (!pOSD)
        return QImage();
    const QRect rect = textRect(*pOSD, headTailDis);
    QImage image = transparentImage(rect.size());
    if (image.isNull())
        return image;
    // Any type other than e_pure_color is treated as a picture. If that picture cannot be decoded,
    // the text is still drawn, on a transparent canvas.
    if (pOSD->backType == e_pure_color) {
        image.fill(backColor(*pOSD));
    } else {
        const QImage picture = decodeBackground(pBackImgBase64);
        if (!picture.isNull())
            drawPictureBackground(image, picture, pOSD->alpha);
    }
    // Source mode: the text replaces the background, so it stays opaque over a translucent one.
    drawText(image, *pOSD, rect, QPainter::CompositionMode_Source);
    return image;
}

// Fills with the background colour whatever backType says; the caller chooses the form that suits
// the record.
QImage COSDPicProvider::getOSDBackImg(const sOSDParam* pOSD)
{
    if (!pOSD)
        return QImage();
    QImage image = transparentImage(QSize(pOSD->w, pOSD->h));
    if (!image.isNull())
        image.fill(backColor(*pOSD));
    return image;
}

QImage COSDPicProvider::getOSDBackImg(const sOSDParam* pOSD, const std::string* pBackImgBase64)
{
    if (!pOSD)
        return QImage();
    const QImage picture = decodeBackground(pBackImgBase64);
    // Unlike the form with text, a picture that cannot be decoded gives a null result rather than
    // a transparent image.
    if (picture.isNull())
        return QImage();
    QImage image = transparentImage(QSize(pOSD->w, pOSD->h));
    if (!image.isNull())
        drawPictureBackground(image, picture, pOSD->alpha);
    return image;
}

QImage COSDPicProvider::getOSDBackImgFromFile(const sOSDParam* pOSD, const QString& path)
{
    if (!pOSD || path.isEmpty())
        return QImage();
    const QImage picture(path);
    if (picture.isNull())
        return QImage();
    QImage image = transparentImage(QSize(pOSD->w, pOSD->h));
    if (!image.isNull())
        drawPictureBackground(image, picture, pOSD->alpha);
    return image;
}

QPixmap COSDPicProvider::getOSDPicPmp(const sOSDParam* pOSD, int headTailDis)
{
    return QPixmap::fromImage(getOSDPicImg(pOSD, headTailDis));
}

QPixmap COSDPicProvider::getOSDPicPmp(const sOSDParam* pOSD, const std::string* pBackImgBase64, int headTailDis)
{
    return QPixmap::fromImage(getOSDPicImg(pOSD, pBackImgBase64, headTailDis));
}

QPixmap COSDPicProvider::getOSDBackPmp(const sOSDParam* pOSD)
{
    return QPixmap::fromImage(getOSDBackImg(pOSD));
}

QPixmap COSDPicProvider::getOSDBackPmp(const sOSDParam* pOSD, const std::string* pBackImgBase64)
{
    return QPixmap::fromImage(getOSDBackImg(pOSD, pBackImgBase64));
}

QPixmap COSDPicProvider::getOSDBackPmpFromFile(const sOSDParam* pOSD, const QString& path)
{
    return QPixmap::fromImage(getOSDBackImgFromFile(pOSD, path));
}
