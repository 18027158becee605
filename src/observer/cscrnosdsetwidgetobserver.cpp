#include "cscrnosdsetwidgetobserver.h"

#include "core/cosdsetdlgdata.h"
#include "job/picconverttodata.h"
#include "job/picsendjob.h"
#include "net/parse/replyrecord.h"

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

void CScrnOSDSetWidgetObserver::applyOsd(const sScrnOSDWithPic& osd)
{
    QMetaObject::invokeMethod(
        this,
        [this, osd] {
            if (!_osdData)
                return;
            _osdData->SetOSDParamData(osd.scrnOSD);
            if (osd.scrnOSD.backType == e_pic_bkg)
                _osdData->SetOSDBackPic(osd.backPic);
            else
                _osdData->DelOSDBackPic();
            emit SigOSDInfoBack();
        },
        Qt::QueuedConnection);
}

void CScrnOSDSetWidgetObserver::responseData(int cmd, void* pData, int res)
{
    if (!pData)
        return;
    if (const PicRepackInfo* request = recordOf<host_pic_send_append_packet>(cmd, pData)) {
        if (!request->repackIndex.empty())
            _convertPic->OnAppendSendPicData(*request);
    } else if (cmd == server_send2host_set_screenosd || cmd == server_send2host_setsignalosd) {
        emit SigSaveOsdBack(res == 0);
    } else if (const sScrnOSDWithPic* osd = recordOf<server_send2host_get_screenosd>(cmd, pData)) {
        if (!_isGetOsdInfo && _osdData && osd->scrnOSD.scrnID == _targetScrnID)
            applyOsd(*osd);
    } else if (const sScrnOSDWithPic* signalOsd = recordOf<server_send2host_signalosd>(cmd, pData)) {
        if (!_osdData || _targetSignalID <= 0)
            return;
        if (signalOsd->scrnOSD.signalID == _targetSignalID)
            applyOsd(*signalOsd);
        else if (signalOsd->scrnOSD.signalID <= 0)
            emit SigSignalOSDAbsent();
    } else if (const sScrnCurOSDInfo* used = recordOf<server_send2host_get_curscrn_osd_usedInfo>(cmd, pData)) {
        emit SigScrnOSDEnableBack(used->scrnID, used->enable);
    }
}
