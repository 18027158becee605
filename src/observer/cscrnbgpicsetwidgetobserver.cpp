#include "cscrnbgpicsetwidgetobserver.h"

#include "core/cscrnbkpicdata.h"
#include "job/picsendjob.h"
#include "net/parse/replyrecord.h"

#include <QMutexLocker>

CScrnBgPicSetWidgetObserver::CScrnBgPicSetWidgetObserver(CScrnBkPicData* pData, QObject* parent)
    : QObject(parent)
    , _thread(new QThread(this))
    , m_pScrnBkPicData(pData)
    , _picJob(new PicSendJob)
{
    _thread->setObjectName(QStringLiteral("background picture upload"));
    _picJob->moveToThread(_thread);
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
    }
    _picJob->StopSendJob(false);
    _picJob->SendPicData(id, picFunc, path);
}

void CScrnBgPicSetWidgetObserver::ClearPicData()
{
    {
        QMutexLocker lock(&m_pathMutex);
        _filePath.clear();
    }
    _picJob->StopSendJob(true);
}

void CScrnBgPicSetWidgetObserver::responseData(int cmd, void* pData, int res)
{
    if (!pData)
        return;
    if (const PicRepackInfo* request = recordOf<host_pic_send_append_packet>(cmd, pData)) {
        if (request->repackIndex.empty())
            ClearPicData();
        else
            _picJob->AppendPicData(*request, filePath());
    } else if (cmd == server_send2host_upload_scrnbackpic) {
        emit uploadBkPicBack(res == 0);
    } else if (const sScrnBkPic* list = recordOf<server_send2host_get_scrnbackpic>(cmd, pData)) {
        // The dialog's data belongs to the GUI thread: apply it there.
        const sScrnBkPic copy = *list;
        QMetaObject::invokeMethod(
            this,
            [this, copy] {
                if (!m_pScrnBkPicData)
                    return;
                m_pScrnBkPicData->setPicData(copy);
                emit scrnBkPicBack();
            },
            Qt::QueuedConnection);
    } else if (cmd == server_send2host_set_scrnbackpic) {
        emit setBkPicBack(res == 0);
    }
}
