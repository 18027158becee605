#include "cscrnosdsetwidgetobserver.h"

#include "core/cosdsetdlgdata.h"
#include "job/picconverttodata.h"
#include "job/picsendjob.h"
#include "net/parse/replyrecord.h"
#include "sender/copenrequests.h"

CScrnOSDSetWidgetObserver::CScrnOSDSetWidgetObserver(COSDSetDlgData* pData, QObject* parent)
    : QObject(parent)
    , _thread(new QThread(this))
    , _osdData(pData)
    , _picJob(new PicSendJob)
    , _convertPic(new PicConvertToData)
{
    _thread->setObjectName(QStringLiteral("OSD picture upload"));
    _picJob->moveToThread(_thread);
    _convertPic->moveToThread(_thread);
    // Direct: the sender's operations are thread-safe and queue their own work.
    connect(_convertPic, &PicConvertToData::SigBasicSendPicData, _picJob, &PicSendJob::BasicSendPicData,
            Qt::DirectConnection);
    connect(_convertPic, &PicConvertToData::SigBasicAppendPicData, _picJob, &PicSendJob::BasicAppendPicData,
            Qt::DirectConnection);
    connect(_convertPic, &PicConvertToData::SigStopSendJob, _picJob, &PicSendJob::StopSendJob,
            Qt::DirectConnection);
    _thread->start(QThread::HighPriority);
}

CScrnOSDSetWidgetObserver::~CScrnOSDSetWidgetObserver()
{
    _picJob->StopSendJob(true);
    disconnect(_convertPic, nullptr, _picJob, nullptr);
    _thread->quit();
    _thread->wait();
    delete _convertPic;
    delete _picJob;
}

void CScrnOSDSetWidgetObserver::SetOsdData(bool isScrnOSD)
{
    if (!_osdData)
        return;
    // Copies made here, on the GUI thread; the worker never reads the dialog's data.
    const sOSDParam osd = *_osdData->GetOSDParamData();
    const QByteArray backPic = QByteArray::fromStdString(*_osdData->GetOSDBackgData());
    // A new apply ends the previous upload, whose packets may still be leaving.
    _picJob->StopSendJob(true);
    QMetaObject::invokeMethod(
        _convertPic, [converter = _convertPic, osd, backPic, isScrnOSD] { converter->OnSetOsdData(osd, backPic, isScrnOSD); },
        Qt::QueuedConnection);
}

void CScrnOSDSetWidgetObserver::ClearOsdPicData()
{
    _convertPic->OnStopSendJob(true);
}

void CScrnOSDSetWidgetObserver::readAnswered(int cmd, const void* pData, int res)
{
    const bool signalRead = cmd == server_send2host_signalosd;
    if (!_osdData || (signalRead ? _targetSignalID <= 0 : _targetScrnID <= 0))
        return;
    const sScrnOSDWithPic* osd = signalRead ? recordOf<server_send2host_signalosd>(cmd, pData)
                                            : recordOf<server_send2host_get_screenosd>(cmd, pData);
    const bool absent = signalRead && osd && osd->scrnOSD.signalID <= 0;
    if (osd && !absent
        && (signalRead ? osd->scrnOSD.signalID != _targetSignalID : osd->scrnOSD.scrnID != _targetScrnID))
        return; // another item's OSD
    // "No logo" and a refusal name no item: only the read they answer tells
    // whose they are.
    const quint64 serial = COpenRequests::getInstance().surelyAnswered(cmd, pData, res);
    // Handed on on the GUI thread, which owns the dialog's data.
    if (!osd) {
        QMetaObject::invokeMethod(this, [this, serial] { emit SigOSDReadRefused(serial); }, Qt::QueuedConnection);
    } else if (absent) {
        QMetaObject::invokeMethod(this, [this, serial] { emit SigSignalOSDAbsent(serial); }, Qt::QueuedConnection);
    } else {
        QMetaObject::invokeMethod(
            this, [this, serial, copy = *osd] { emit SigOSDInfoBack(serial, copy); }, Qt::QueuedConnection);
    }
}

void CScrnOSDSetWidgetObserver::responseData(int cmd, void* pData, int res)
{
    // A refused read comes without a record.
    if (cmd == server_send2host_get_screenosd || cmd == server_send2host_signalosd) {
        readAnswered(cmd, pData, res);
        return;
    }
    if (!pData)
        return;
    if (const PicRepackInfo* request = recordOf<host_pic_send_append_packet>(cmd, pData)) {
        if (!request->repackIndex.empty())
            _convertPic->OnAppendSendPicData(*request);
    } else if (cmd == server_send2host_set_screenosd || cmd == server_send2host_setsignalosd) {
        emit SigSaveOsdBack(res == 0);
    } else if (const sScrnCurOSDInfo* used = recordOf<server_send2host_get_curscrn_osd_usedInfo>(cmd, pData)) {
        // Not one that came with no read of it in flight (a copy, or sent unasked).
        if (COpenRequests::getInstance().isStray(cmd, pData, res))
            return;
        // A switch of the wall that had not reached the manager when it took
        // this read is not in it: the dialog keeps the switch as asked.
        if (!COpenRequests::getInstance().unseenByReply(cmd, pData, res, host_set_scrnosdenable, used->scrnID))
            emit SigScrnOSDEnableBack(used->scrnID, used->enable);
    }
}
