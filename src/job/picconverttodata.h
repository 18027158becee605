#pragma once
// Turns an OSD being saved into its two PNG pictures (the text, alone or
// over its background, and the background), sends the save request naming
// them by digest, and streams both pictures; serves the manager's re-send
// requests for them.
//
// Lives on the OSD observer's worker thread. It works on a copy of the OSD
// record and of its background picture made on the GUI thread. The two
// picture texts are written by the conversion (worker thread), read by
// re-sends (socket thread) and emptied by a stop (GUI thread): one lock
// guards them and each user takes its own copy under it.

#include "cprotocoldata.h"

#include <QByteArray>
#include <QImage>
#include <QMutex>
#include <QObject>

#include <string>

class PicConvertToData : public QObject
{
    Q_OBJECT
public:
    explicit PicConvertToData(QObject* parent = nullptr);

    // The pictures of the last conversion (copies).
    PicPackInfo textPicture() const;
    PicPackInfo backPicture() const;

    // PNG bytes of a picture in 32-bit ARGB; empty for a null picture.
    static QByteArray pngOf(const QImage& picture);

public slots:
    // Worker thread. `backPicBase64` is the OSD's background picture file as base64.
    void OnSetOsdData(const sOSDParam& osd, const QByteArray& backPicBase64, bool isScrnOSD);
    // Any thread.
    void OnStopSendJob(bool isStop);
    void OnAppendSendPicData(const PicRepackInfo& picRepackInfo);

signals:
    void SigBasicSendPicData(const PicPackInfo& picPackInfo);
    void SigBasicAppendPicData(const PicRepackInfo& picRepackInfo, const QByteArray& byteArray);
    void SigStopSendJob(bool isStop);

private:
    mutable QMutex m_mutex; // guards the two pictures
    PicPackInfo _picInfo;   // background
    PicPackInfo _osdInfo;   // text
};
