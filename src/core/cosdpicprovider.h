#pragma once
// Draws OSD pictures: the text of an OSD record, its colour or picture
// background, or both together. The same rules serve the wall canvas, the
// OSD dialog's preview and the pictures saved to the manager.
//
// The ...Img forms work on any thread (QImage); the ...Pmp forms wrap them
// in a QPixmap and belong to the GUI thread. A null record gives a null
// picture.

#include "cprotocoldata.h"

#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <string>

class COSDPicProvider
{
public:
    static constexpr int kDefaultHeadTailDis = 50; // blank after a scrolling text

    static QImage getOSDPicImg(const sOSDParam* pOSD, int headTailDis = kDefaultHeadTailDis);
    static QImage getOSDPicImg(const sOSDParam* pOSD, const std::string* pBackImgBase64,
                               int headTailDis = kDefaultHeadTailDis);
    static QImage getOSDBackImg(const sOSDParam* pOSD);
    static QImage getOSDBackImg(const sOSDParam* pOSD, const std::string* pBackImgBase64);
    static QImage getOSDBackImgFromFile(const sOSDParam* pOSD, const QString& path);

    static QPixmap getOSDPicPmp(const sOSDParam* pOSD, int headTailDis = kDefaultHeadTailDis);
    static QPixmap getOSDPicPmp(const sOSDParam* pOSD, const std::string* pBackImgBase64,
                                int headTailDis = kDefaultHeadTailDis);
    static QPixmap getOSDBackPmp(const sOSDParam* pOSD);
    static QPixmap getOSDBackPmp(const sOSDParam* pOSD, const std::string* pBackImgBase64);
    static QPixmap getOSDBackPmpFromFile(const sOSDParam* pOSD, const QString& path);

    // The rectangle the text is drawn in: (0, 0, w, h), widened for a
    // scrolling text to headTailDis + max(w, widest line).
    static QRect textRect(const sOSDParam& osd, int headTailDis);
    static QFont osdFont(const sOSDParam& osd);
    // Qt alignment flags of the text.
    static int textFlags(const sOSDParam& osd);
    // Whether two records give the same pictures: they agree in every field
    // the pictures are drawn from.
    static bool samePictures(const sOSDParam& a, const sOSDParam& b);
};
