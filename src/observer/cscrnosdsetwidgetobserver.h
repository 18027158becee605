#pragma once
// The OSD dialog's observer: saving an OSD (its pictures are drawn, the save
// request sent and both pictures streamed on a worker thread), the answers
// to a save (11517, 13013), the OSD read back (11521, 13012) and the
// manager's re-send requests (202) for the pictures.
//
// The dialog's data belongs to the GUI thread: a save takes copies of it
// there, and OSD replies are applied to it there.

#include "observer/iobserver.h"

#include <QObject>
#include <QThread>

#include <atomic>

class COSDSetDlgData;
struct sScrnOSDWithPic;
class PicConvertToData;
class PicSendJob;

class CScrnOSDSetWidgetObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    explicit CScrnOSDSetWidgetObserver(COSDSetDlgData* pData, QObject* parent = nullptr);
    ~CScrnOSDSetWidgetObserver() override;

    void responseData(int cmd, void* pData, int res) override;

    // GUI thread: saves the dialog's OSD as a screen OSD or a signal OSD.
    void SetOsdData(bool isScrnOSD);
    // The manager answered the save: stop streaming and forget the pictures.
    void ClearOsdPicData();
    // While set, screen OSD replies (11521) leave the dialog's data alone.
    void SetIsGetOsdInfo(bool isGetOsdInfo) { _isGetOsdInfo = isGetOsdInfo; }
    // The group or the signal whose OSD the dialog edits: read-back replies
    // (11521, 13012) of any other reach nobody.
    void SetTarget(qint64 scrnID, qint64 signalID)
    {
        _targetScrnID = scrnID;
        _targetSignalID = signalID;
    }

    PicSendJob* picJob() const { return _picJob; }
    PicConvertToData* converter() const { return _convertPic; }

signals:
    void SigSaveOsdBack(bool isSuccess);
    void SigOSDInfoBack();
    // The manager answered a signal OSD read-back (13012) without an OSD.
    void SigSignalOSDAbsent();
    // A wall's OSD switch as the manager holds it (11542, whoever asked).
    void SigScrnOSDEnableBack(qint64 scrnID, bool enable);

private:
    void applyOsd(const sScrnOSDWithPic& osd);

    QThread* _thread;
    COSDSetDlgData* _osdData; // not owned; GUI thread only
    PicSendJob* _picJob;
    PicConvertToData* _convertPic;
    std::atomic<bool> _isGetOsdInfo{false};
    std::atomic<qint64> _targetScrnID{0};
    std::atomic<qint64> _targetSignalID{0};
};
