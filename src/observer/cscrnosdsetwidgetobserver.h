#pragma once
// The OSD dialog's observer: saving an OSD (its pictures are drawn, the save
// request sent and both pictures streamed on a worker thread), the answers
// to a save (11517, 13013), the OSD read back (11521, 13012) and the
// manager's re-send requests (202) for the pictures.
//
// The dialog's data belongs to the GUI thread: a save takes copies of it
// there. An OSD read back is handed to the dialog there, tagged with the read
// it answers (COpenRequests::answeredRequest), and the dialog keeps it only
// when it answers one of its own reads or names its item: a late answer to a
// read of another dialog never fills this one, nor starts its first apply.

#include "cprotocoldata.h"
#include "observer/iobserver.h"

#include <QObject>
#include <QThread>

#include <atomic>

class COSDSetDlgData;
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
    // The group or the signal whose OSD the dialog edits: read-back replies
    // (11521, 13012) of any other reach nobody, nor do answers to reads of
    // the other kind.
    void SetTarget(qint64 scrnID, qint64 signalID)
    {
        _targetScrnID = scrnID;
        _targetSignalID = signalID;
    }

    PicSendJob* picJob() const { return _picJob; }
    PicConvertToData* converter() const { return _convertPic; }

signals:
    void SigSaveOsdBack(bool isSuccess);
    // The read-back signals run on the GUI thread; `serial` is the read the
    // reply answers (0: none, a duplicate or the answer of a read given up).
    // An OSD of the dialog's group (11521) or signal (13012).
    void SigOSDInfoBack(quint64 serial, const sScrnOSDWithPic& osd);
    // A signal OSD read answered without an OSD (13012 naming no signal).
    void SigSignalOSDAbsent(quint64 serial);
    // A read of the dialog's kind refused, or its answer unreadable: it
    // names no item.
    void SigOSDReadRefused(quint64 serial);
    // A wall's OSD switch as the manager holds it (11542 answering a read of it).
    void SigScrnOSDEnableBack(qint64 scrnID, bool enable);

private:
    // Socket thread: an answer to an OSD read (11521, 13012), record or not.
    void readAnswered(int cmd, const void* pData, int res);

    QThread* _thread;
    COSDSetDlgData* _osdData; // not owned; GUI thread only
    PicSendJob* _picJob;
    PicConvertToData* _convertPic;
    std::atomic<qint64> _targetScrnID{0};
    std::atomic<qint64> _targetSignalID{0};
};
