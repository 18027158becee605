/*
 * Renders OSD pictures on request and hands each one out by signal. Each slot checks the stop
 * flag, renders in the thread that runs it, and passes the image to an emitter that checks the
 * flag again.
 */
#include "osdpicgen.h"

OSDPicGen::OSDPicGen(QObject* parent)
    : QObject(parent)
{
    // Queued calls between threads can carry an sOSDParam only once its type is registered.
    qRegisterMetaType<sOSDParam>("sOSDParam");
}

void OSDPicGen::getOSDPmp(const sOSDParam& osd, int headTailDis)
{
    if (_IsStop)
        return;
    EmitSigContentPmp(COSDPicProvider::getOSDPicImg(&osd, headTailDis));
}

void OSDPicGen::getOSDBackPmp(const sOSDParam& osd, const QByteArray& backImgBase64, int headTailDis)
{
    if (_IsStop)
        return;
    const std::string back = backImgBase64.toStdString();
    EmitSigContentPmp(COSDPicProvider::getOSDPicImg(&osd, &back, headTailDis));
}

void OSDPicGen::getBackClrPmp(const sOSDParam& osd)
{
    if (_IsStop)
        return;
    EmitSigPicPmp(COSDPicProvider::getOSDBackImg(&osd));
}

void OSDPicGen::getBackPicPmp(const sOSDParam& osd, const QByteArray& backImgBase64)
{
    if (_IsStop)
        return;
    const std::string back = backImgBase64.toStdString();
    EmitSigPicPmp(COSDPicProvider::getOSDBackImg(&osd, &back));
}

void OSDPicGen::EmitSigContentPmp(const QImage& picture)
{
    // Rendering takes time, so a stop that arrived meanwhile still suppresses this picture.
    if (!_IsStop)
        emit sigContentPmp(picture);
}

void OSDPicGen::EmitSigPicPmp(const QImage& picture)
{
    if (!_IsStop)
        emit sigPicPmp(picture);
}
