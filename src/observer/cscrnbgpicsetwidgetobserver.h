#pragma once
// The background-picture dialog's observer: its picture list (11538), the
// answers to the duplicate question (11528), to an upload (11527 for its
// description, 10201 for the picture itself) and to choosing a picture
// (11539), and the manager's re-send requests (202) for the picture being
// uploaded.
//
// A picture is held, and re-sends are served from it, until the manager
// confirms it whole (10201) or says nothing is missing (an empty 202), the
// next upload starts, or the dialog forgets it (ClearPicData): an answer to
// the description may come before the last packet has left.
//
// The answers to a duplicate question, a description and a choice are
// handed on with the request they answer, so that the dialog takes only its
// own (an earlier question's or upload's late answer never decides the next
// one).
//
// Owns the upload machinery on a worker thread: the upload and every
// re-send run there, never on the GUI thread (a 20 MiB picture takes
// seconds) nor on the socket thread (it would stall every reply). The
// picture list is applied to the dialog's data on the GUI thread.

#include "core/picturefile.h"
#include "observer/iobserver.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>

class CScrnBkPicData;
class PicSendJob;

class CScrnBgPicSetWidgetObserver : public QObject, public IObserver
{
    Q_OBJECT
public:
    // What the manager said to a duplicate question.
    enum ESamePicture
    {
        e_same_refused = 0, // refused, or an answer that cannot be read
        e_same_held,        // it holds that picture already
        e_same_new,         // it does not
    };

    explicit CScrnBgPicSetWidgetObserver(CScrnBkPicData* pData, QObject* parent = nullptr);
    ~CScrnBgPicSetWidgetObserver() override;

    void responseData(int cmd, void* pData, int res) override;

    // Streams the picture file; re-sends are served from it until ClearPicData().
    void SendPicData(qint64 id, int picFunc, const QString& path);
    // Reads, checks, decodes and digests a picture file on the worker
    // thread; the outcome comes back as picturePrepared.
    void PreparePicture(const QString& path, qint64 maxBytes, const QSize& thumbnailBound);
    // Streams a picture prepared before (its base64 text and digest);
    // re-sends are served from those bytes until ClearPicData().
    void SendPreparedPicture(qint64 id, int picFunc, const std::string& md5, const QByteArray& base64);
    // Stops the upload and forgets the picture.
    void ClearPicData();

    PicSendJob* picJob() const { return _picJob; }

signals:
    // The answer (ESamePicture; `res` the reply's result) to a duplicate
    // question (1528), with the request it answers for certain
    // (COpenRequests::answeredRequest; 0: none, or not surely that one).
    void samePictureBack(quint64 serial, int answer, int res);
    // The dialog's wall's picture list came and is stored.
    void scrnBkPicBack();
    // The picture list was refused, or named another wall: nothing stored.
    void scrnBkPicRefused();
    // The answers to a picture's description (11527) and to choosing a
    // picture (11539), with the request they answer
    // (COpenRequests::answeredRequest; 0: none).
    void uploadBkPicBack(quint64 serial, bool isSuccess);
    // The manager's word on the picture being uploaded (10201): result 0
    // when it holds the picture whole. Only while a picture is held.
    void picConfirmBack(int res);
    void setBkPicBack(quint64 serial, bool isSuccess);
    // A wall's basemap switch as the manager holds it (11543, whoever asked).
    void bkPicEnableBack(qint64 scrnID, bool enable);
    void picturePrepared(const PictureFile& picture);

private:
    QString filePath() const;

    QThread* _thread;
    CScrnBkPicData* m_pScrnBkPicData; // not owned; GUI thread only
    PicSendJob* _picJob;
    mutable QMutex m_pathMutex;
    QString _filePath; // the file being uploaded
    std::string _heldMD5;   // the prepared picture being uploaded
    QByteArray _heldBase64;
};
