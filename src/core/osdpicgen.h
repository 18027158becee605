#pragma once
// Renders OSD pictures on the thread it lives on (the OSD preview moves it
// to a worker thread) and emits them. Requests carry copies of the OSD
// record and of its background picture text, made by the caller, so the
// renderer never reads data the GUI thread may change meanwhile. Pictures
// travel back as QImage, which, unlike QPixmap, may be made off the GUI
// thread.

#include "cosdpicprovider.h"
#include "cprotocoldata.h"

#include <QByteArray>
#include <QImage>
#include <QObject>

#include <atomic>

class OSDPicGen : public QObject
{
    Q_OBJECT
public:
    explicit OSDPicGen(QObject* parent = nullptr);

    // Any thread: from now on no request renders and no signal is emitted,
    // also for requests already queued.
    void StopEmitSignals() { _IsStop = true; }

public slots:
    void getOSDPmp(const sOSDParam& osd, int headTailDis = COSDPicProvider::kDefaultHeadTailDis);
    void getOSDBackPmp(const sOSDParam& osd, const QByteArray& backImgBase64,
                       int headTailDis = COSDPicProvider::kDefaultHeadTailDis);
    void getBackClrPmp(const sOSDParam& osd);
    void getBackPicPmp(const sOSDParam& osd, const QByteArray& backImgBase64);

signals:
    void sigContentPmp(const QImage& picture); // text, alone or over its background
    void sigPicPmp(const QImage& picture);     // background alone

private:
    void EmitSigContentPmp(const QImage& picture);
    void EmitSigPicPmp(const QImage& picture);

    std::atomic<bool> _IsStop{false};
};
