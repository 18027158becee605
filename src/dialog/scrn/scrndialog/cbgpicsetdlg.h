#pragma once
// The background-picture ("basemap") editor of the workspace's current screen
// group: the pictures the manager keeps as thumbnail tiles, upload, delete,
// a fit mode per picture, the picture the wall shows, and the on/off switch.
// Apply-style: OK applies and keeps the dialog open, so its modal run always
// returns 0. OK saves the fit modes and then chooses the picture; fit modes
// not answered in time still choose it (a refusal does not). The answers to
// the dialog's own upload and choice end their waits, never another's.
//
// An upload starts with the duplicate question (1528), and only the
// question's own answer, paired with it for certain, decides it: held, the
// operator is warned; new, the picture is uploaded; refused, the upload
// fails. An answer that comes after the question's wait decides the same
// way (the operator is told once that it is awaited); none within the time
// the manager's late answers are kept is told once, and nothing is uploaded.
// A question asked again, or the dialog closed, leaves the one before
// undecided. Until the picture list has come, a tip line says so.
//
// An upload never holds the GUI thread: the file is read, checked, decoded
// (at thumbnail size), digested and encoded once on the observer's worker
// thread, and its packets leave from there; the duplicate query, the
// announcement, the packets and the new tile all use that one digest.
//
// An upload ends with the manager's word: the answer to its description
// (11527) or its confirmation of the picture (10201), whichever comes first,
// so an upload whose first answer was lost with the link still ends in the
// outcome the manager gave. Without either, it fails once its time limit has
// passed since the last packet (re-sends the manager asks for count). Every
// failure is logged with its reason.

#include "core/picturefile.h"
#include "dialog/scrn/scrndialog/capplaybasedlg.h"

#include <QString>

#include <optional>
#include <vector>

class CBkImgItem;
class CProgressDialog;
class CScrnBgPicSetWidgetObserver;
class CScrnBkPicData;
class CScrnBkPicSetWidgetJob;
class CScrnWidgetData;
class FlowLayout;
class QAbstractButton;
class QPushButton;
class QRadioButton;
class QTimer;

class CBgPicSetDlg : public CApplayBaseDlg
{
    Q_OBJECT
public:
    static constexpr int PIC_LIMIT = 20971520; // bytes; this size itself is taken
    static constexpr int PIC_W_MAX = 8192;
    static constexpr int PIC_H_MAX = 8192;
    static constexpr int PIC_W_MIN = 160;
    static constexpr int PIC_H_MIN = 90;
    static constexpr int LIST_BACK_TYPE = 0;
    static constexpr int UPLOAD_TYPE = 1;
    static constexpr int APPLY_TYPE = 2;
    static constexpr int PIC_GET_TIME_S = 60;
    static constexpr int PIC_SEND_TIME_S = 20;

    CBgPicSetDlg(CScrnWidgetData* pScrnData, QWidget* parent = nullptr);
    ~CBgPicSetDlg() override;

    void onOK() override;
    void onCancel() override;

    CBkImgItem* genBkImgItem(QPixmap& pixmap, const QString& name, const std::string& md5);
    int getCurShowType() const;
    CBkImgItem* getCurItem() const;
    void updateShowType();

    // Uploads a file as if the operator had picked it in the file dialog.
    void uploadFile(const QString& path);
    // Seconds an upload may go without an answer after its last packet.
    void setSendTimeoutSeconds(double seconds) { m_sendTimeoutS = seconds; }
    // How long after its wait a duplicate question's own answer is awaited.
    void setQuestionPatienceMs(int patienceMs) { m_questionPatienceMs = patienceMs; }
    // A duplicate question awaits its own answer, which decides the upload.
    bool isAwaitingQuestion() const { return m_question.has_value(); }
    // The tip line's text while it is shown, else empty.
    QString tipShown() const;

    const std::vector<CBkImgItem*>& tiles() const { return m_vpWidgetItem; }
    QRadioButton* fitButton(int showType) const;
    QPushButton* uploadButton() const { return m_pUploadBtn; }
    CProgressDialog* progressDialog() const { return m_pProgressDialog; }
    CScrnBgPicSetWidgetObserver* observer() const { return m_pObserver; }
    CScrnBkPicData* picData() const { return m_pBkPicData; }
    QString prePath() const { return m_prePath; }
    bool isPreparing() const { return m_bPreparing; }

signals:
    // The outcome of an upload was handled (tests wait for it).
    void uploadHandled(bool isSuccess);
    // The wall's background switch was set as asked (done, or not answered
    // yet): the page shows it so at once, as the dialog does.
    void SigScrnBgpicSwitched(qint64 scrnID);

protected slots:
    void onScrnBkPicDataBack();
    void onDeleteBkImgWidget(CBkImgItem* pItem);
    void onUploadBkPic();
    void onRadioButtonChanded(QAbstractButton* pButton);
    void getBkPicList();

private:
    void BkPicListReturn(bool isSuc);
    // `failure` says why, for the log, when isSuc is false.
    void UploadBkPicReturn(bool isSuc, const QString& failure = QString());
    void ApplyBkPicReturn(bool isSuc);
    void onPicturePrepared(const PictureFile& picture);
    void onTilePressed(CBkImgItem* pItem);
    void onEnableChanged(int state);
    void onTimeOut(int type);
    void addTile(CBkImgItem* item);
    // The picture list read again after a late answer: every tile anew.
    void showTiles();
    // The switch (and the OK button) show `enable`, sending nothing.
    void showEnabled(bool enable);
    // The tip line says that the picture list has not come yet.
    void showAwaitingList(bool awaiting);
    // Asks the manager whether it holds the picture; its answer decides.
    void askWhetherHeld(const PictureFile& picture);
    // The question's wait has passed and its own answer has not come.
    void questionWaitEnded(quint64 serial);
    void onSamePictureBack(quint64 serial, int answer, int res);
    // The awaited question decides nothing any more (`why`, for the log).
    void forgetQuestion(const char* why);
    void questionUnanswered();
    // Announces the picture (1527) and sends its packets.
    void startUpload(qint64 scrnID, const PictureFile& picture);
    qint64 curScrnID() const;

    FlowLayout* m_pFlowLayout = nullptr;
    std::vector<CBkImgItem*> m_vpWidgetItem;
    QRadioButton* m_pFullScrnBtn = nullptr;
    QRadioButton* m_pSrcBtn = nullptr;
    QRadioButton* m_pTileBtn = nullptr;
    QPushButton* m_pUploadBtn = nullptr;
    CProgressDialog* m_pProgressDialog = nullptr;
    QString m_prePath; // empty: the file dialog picks its own start folder
    QString _path;
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
    CScrnBgPicSetWidgetObserver* m_pObserver = nullptr;
    CScrnBkPicData* m_pBkPicData = nullptr;
    CScrnBkPicSetWidgetJob* m_pScrnBkPicSetJob = nullptr;
    bool m_bPreparing = false;               // a picked file is being read on the worker
    bool m_uploadWaiting = false;            // an upload waits for the manager's answer
    bool m_listCame = false;                 // the wall's picture list came from the manager
    quint64 m_uploadSerial = 0;              // the upload's description (1527), whose answer ends its wait
    quint64 m_applySerial = 0;               // the choice of a picture (1539), whose answer ends its wait
    double m_sendTimeoutS = PIC_SEND_TIME_S;
    // The duplicate question asked last, until its own answer decides it.
    struct sQuestion
    {
        quint64 serial = 0; // its request (CAutoSync::lastSerial)
        qint64 scrnID = 0;
        PictureFile picture; // without its bytes: the packets carry the base64 text
        bool toldAwaited = false;
    };
    std::optional<sQuestion> m_question;
    QTimer* m_questionTimer = nullptr; // its answer is given up when it fires
    int m_questionPatienceMs = 0;
    std::optional<PictureFile> m_uploading;  // the picture of the last upload, for its tile
};
