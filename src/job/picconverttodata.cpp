/*
 * Renders an on-screen text and its background to PNG, announces them in a save request and
 * signals them for streaming. OnSetOsdData() does this in a fixed order: render, digest, store,
 * send the save request, then emit the pictures. OnAppendSendPicData() later serves from the
 * stored pair, and OnStopSendJob() empties it.
 */
#include "picconverttodata.h"

#include "core/cosdpicprovider.h"
#include "core/genmd5.h"
#include "sender/csender.h"

#include <QBuffer>
#include <QMutexLocker>

PicConvertToData::PicConvertToData(QObject* parent)
    : QObject(parent)
{
    // Lets a queued connection copy an sOSDParam across threads on its way to the worker.
    qRegisterMetaType<sOSDParam>("sOSDParam");
}

QByteArray PicConvertToData::pngOf(const QImage& picture)
{
    if (picture.isNull())
        return QByteArray();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // ARGB32 keeps the transparency. If encoding fails, an empty array is returned, so callers
    // never see part of a PNG.
    if (!picture.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

PicPackInfo PicConvertToData::textPicture() const
{
    QMutexLocker lock(&m_mutex);
    return _osdInfo;
}

PicPackInfo PicConvertToData::backPicture() const
{
    QMutexLocker lock(&m_mutex);
    return _picInfo;
}

void PicConvertToData::OnSetOsdData(const sOSDParam& osdIn, const QByteArray& backPicBase64, bool isScrnOSD)
{
    // A copy, because the digests and background size are filled in below before the record is
    // sent.
    sOSDParam osd = osdIn;
    const std::string backText = backPicBase64.toStdString();

    // Background: the colour rectangle, or the chosen picture at its own size.
    QImage back;
    if (osd.backType == e_pure_color) {
        back = COSDPicProvider::getOSDBackImg(&osd);
    } else if (osd.backType == e_pic_bkg) {
        back.loadFromData(QByteArray::fromBase64(backPicBase64));
    }
    // `back` is still null if the type is neither of the two or the picture data cannot be
    // decoded. backPng is then empty, which leads to an empty digest, a size of 0 by 0 and no
    // background upload.
    const QByteArray backPng = pngOf(back);
    // Text: over its background unless it scrolls over a fixed one.
    const QImage text = (!osd.bAnimate || osd.backScroll)
                            ? COSDPicProvider::getOSDPicImg(&osd, &backText, COSDPicProvider::kDefaultHeadTailDis)
                            : COSDPicProvider::getOSDPicImg(&osd, COSDPicProvider::kDefaultHeadTailDis);
    // The text was drawn alone only for bAnimate set with backScroll unset; the other three
    // combinations include the background.
    const QByteArray textPng = pngOf(text);

    PicPackInfo backInfo;
    PicPackInfo textInfo;
    // Both pictures share one ID, so only picFunc tells them apart; the re-send lookup has to
    // compare both.
    backInfo.id = textInfo.id = isScrnOSD ? osd.osdID : osd.signalID;
    backInfo.picFunc = isScrnOSD ? e_scrn_osd_basemap : e_signal_basemap;
    textInfo.picFunc = isScrnOSD ? e_scrn_osd : e_signal_osd;
    if (!backPng.isEmpty()) {
        backInfo.md5 = genMD5(backPng);
        backInfo.base64Buf = backPng.toBase64();
    }
    if (!textPng.isEmpty()) {
        textInfo.md5 = genMD5(textPng);
        textInfo.base64Buf = textPng.toBase64();
    }
    osd.backPicMD5 = backInfo.md5;
    osd.backPicWidth = backPng.isEmpty() ? 0 : back.width();
    osd.backPicHeight = backPng.isEmpty() ? 0 : back.height();
    osd.osdPicMD5 = textInfo.md5;
    {
        // Stored before the save request goes out, so a re-send request that follows it finds
        // these pictures and not the previous pair.
        QMutexLocker lock(&m_mutex);
        _picInfo = backInfo;
        _osdInfo = textInfo;
    }

    if (isScrnOSD)
        CSender::getInstance().setScrnOSD(&osd);
    else
        CSender::getInstance().setSignalOSD(&osd);

    // Lifts an earlier stop before the pictures are emitted; in the reverse order a receiver that
    // is still stopped would drop them.
    emit SigStopSendJob(false);
    // The text picture is streamed first.
    if (!textInfo.base64Buf.isEmpty())
        emit SigBasicSendPicData(textInfo);
    if (!backInfo.base64Buf.isEmpty())
        emit SigBasicSendPicData(backInfo);
}

void PicConvertToData::OnStopSendJob(bool isStop)
{
    Q_UNUSED(isStop); // a stop from the dialog always ends the upload
    {
        QMutexLocker lock(&m_mutex);
        // Only the text is emptied. ID, picFunc and digest remain, so a later re-send request
        // still matches an entry but finds nothing to send.
        _picInfo.base64Buf.clear();
        _osdInfo.base64Buf.clear();
    }
    emit SigStopSendJob(true);
}

void PicConvertToData::OnAppendSendPicData(const PicRepackInfo& picRepackInfo)
{
    // Filled under the lock and emitted after its release, so a directly connected slot may call
    // textPicture() or backPicture() without blocking on m_mutex.
    QByteArray base64;
    {
        QMutexLocker lock(&m_mutex);
        for (const PicPackInfo* info : {&_picInfo, &_osdInfo}) {
            if (info->id == picRepackInfo.id && info->picFunc == picRepackInfo.picFunc) {
                base64 = info->base64Buf;
                break;
            }
        }
    }
    if (!base64.isEmpty())
        emit SigBasicAppendPicData(picRepackInfo, base64);
}
