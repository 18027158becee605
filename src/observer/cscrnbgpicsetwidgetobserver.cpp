#include "cscrnbgpicsetwidgetobserver.h"

#include "core/cscrnbkpicdata.h"
#include "job/picsendjob.h"
#include "net/parse/replyrecord.h"
#include "sender/copenrequests.h"

#include <QMutexLocker>

CScrnBgPicSetWidgetObserver::CScrnBgPicSetWidgetObserver(CScrnBkPicData* pData, QObject* parent)
    : QObject(parent)
    , _thread(new QThread(this))
    , m_pScrnBkPicData(pData)
    , _picJob(new PicSendJob)
{
    _thread->setObjectName(QStringLiteral("background picture upload"));
    _picJob->moveToThread(_thread);
    qRegisterMetaType<PictureFile>();
    _thread->start(QThread::HighPriority);
}

CScrnBgPicSetWidgetObserver::~CScrnBgPicSetWidgetObserver()
{
    _picJob->StopSendJob(true);
    _thread->quit();
    _thread->wait();
    delete _picJob;
}

QString CScrnBgPicSetWidgetObserver::filePath() const
{
    QMutexLocker lock(&m_pathMutex);
    return _filePath;
}

void CScrnBgPicSetWidgetObserver::SendPicData(qint64 id, int picFunc, const QString& path)
{
    {
        QMutexLocker lock(&m_pathMutex);
        _filePath = path;
        _heldMD5.clear();
        _heldBase64.clear();
    }
    _picJob->StopSendJob(true); // ends the previous upload
    _picJob->StopSendJob(false);
    _picJob->SendPicData(id, picFunc, path);
}

void CScrnBgPicSetWidgetObserver::PreparePicture(const QString& path, qint64 maxBytes, const QSize& thumbnailBound)
{
    // The job lives on the worker thread: it is the context of the work.
    QMetaObject::invokeMethod(
        _picJob,
        [this, path, maxBytes, thumbnailBound] { emit picturePrepared(PictureFile::load(path, maxBytes, thumbnailBound)); },
        Qt::QueuedConnection);
}

void CScrnBgPicSetWidgetObserver::SendPreparedPicture(qint64 id, int picFunc, const std::string& md5,
                                                      const QByteArray& base64)
{
    {
        QMutexLocker lock(&m_pathMutex);
        _filePath.clear();
        _heldMD5 = md5;
        _heldBase64 = base64;
    }
    // A new upload ends the previous one, whose packets may still be leaving.
    _picJob->StopSendJob(true);
    _picJob->StopSendJob(false);
    PicPackInfo info;
    info.id = id;
    info.picFunc = picFunc;
    info.md5 = md5;
    info.base64Buf = base64;
    _picJob->BasicSendPicData(info);
}

void CScrnBgPicSetWidgetObserver::ClearPicData()
{
    {
        QMutexLocker lock(&m_pathMutex);
        _filePath.clear();
        _heldMD5.clear();
        _heldBase64.clear();
    }
    _picJob->StopSendJob(true);
}

void CScrnBgPicSetWidgetObserver::responseData(int cmd, void* pData, int res)
{
    if (cmd == server_send2host_query_samepic) {
        // A refusal comes without the placeholder, and its result may be any
        // code, 1 too, which only with the placeholder means "not held"; an
        // unreadable answer has the placeholder with KORV_FAILED.
        int answer = e_same_refused;
        if (pData && res == KORV_SUCCESS)
            answer = e_same_held;
        else if (pData && res == 1)
            answer = e_same_new;
        emit samePictureBack(COpenRequests::getInstance().surelyAnswered(cmd, pData, res), answer, res);
        return;
    }
    if (!pData)
        return;
    if (const PicRepackInfo* request = recordOf<host_pic_send_append_packet>(cmd, pData)) {
        if (request->repackIndex.empty()) {
            ClearPicData();
            return;
        }
        std::string heldMD5;
        QByteArray heldBase64;
        {
            QMutexLocker lock(&m_pathMutex);
            heldMD5 = _heldMD5;
            heldBase64 = _heldBase64;
        }
        if (heldBase64.isEmpty())
            _picJob->AppendPicData(*request, filePath());
        else if (request->md5 == heldMD5)
            _picJob->BasicAppendPicData(*request, heldBase64);
    } else if (cmd == server_send2host_pic_send) {
        bool held = false;
        {
            QMutexLocker lock(&m_pathMutex);
            held = !_heldBase64.isEmpty() || !_filePath.isEmpty();
        }
        if (!held)
            return; // not a picture of this dialog
        // Whole or given up: the manager asks for no more packets of it.
        ClearPicData();
        emit picConfirmBack(res);
    } else if (cmd == server_send2host_upload_scrnbackpic) {
        emit uploadBkPicBack(COpenRequests::getInstance().surelyAnswered(cmd, pData, res), res == 0);
    } else if (const sScrnBkPic* list = recordOf<server_send2host_get_scrnbackpic>(cmd, pData)) {
        // The dialog's data belongs to the GUI thread: apply it there.
        const sScrnBkPic copy = *list;
        QMetaObject::invokeMethod(
            this,
            [this, copy, res] {
                if (!m_pScrnBkPicData)
                    return;
                // A refusal is no list: the dialog's pictures are not known.
                if (res != 0 || copy.scrnID != m_pScrnBkPicData->scrnID()) {
                    emit scrnBkPicRefused();
                    return;
                }
                m_pScrnBkPicData->setPicData(copy);
                emit scrnBkPicBack();
            },
            Qt::QueuedConnection);
    } else if (cmd == server_send2host_set_scrnbackpic) {
        emit setBkPicBack(COpenRequests::getInstance().surelyAnswered(cmd, pData, res), res == 0);
    } else if (const auto* enable = recordOf<server_send2host_get_curscrn_curbgpic_enable>(cmd, pData)) {
        // A switch of the wall that had not reached the manager when it took
        // this read is not in it: the dialog keeps the switch as asked.
        if (!COpenRequests::getInstance().unseenByReply(cmd, pData, res, host_set_scrnbackpic_enable, enable->scrnID))
            emit bkPicEnableBack(enable->scrnID, enable->enable);
    }
}
