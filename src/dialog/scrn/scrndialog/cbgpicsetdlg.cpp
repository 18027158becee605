#include "dialog/scrn/scrndialog/cbgpicsetdlg.h"

#include "core/cscrnbkpicdata.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cprogressdialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/scrn/cbkimgitem.h"
#include "dialog/scrn/scrndialog/picturefiledialog.h"
#include "job/cscrnbkpicsetwidgetjob.h"
#include "job/picsendjob.h"
#include "logger/clogger.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/cscrnbgpicsetwidgetobserver.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "ui/flowlayout.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

CBgPicSetDlg::CBgPicSetDlg(CScrnWidgetData* pScrnData, QWidget* parent)
    : CApplayBaseDlg(parent)
    , m_pScrnData(pScrnData)
{
    setFixedSize(632, 492);
    _checkBox->setText(tr("底图设置"));
    m_pSureButton->setText(tr("确定"));
    const bool enabled = m_pScrnData && m_pScrnData->isScrnBgpicEnable(curScrnID());
    _checkBox->setChecked(enabled);
    m_pSureButton->setEnabled(enabled);
    connect(_checkBox, &QCheckBox::stateChanged, this, &CBgPicSetDlg::onEnableChanged);

    auto* scroll = new QScrollArea(_customWidget);
    scroll->setWidgetResizable(true);
    scroll->setFixedHeight(320);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea{border:1px solid rgb(69, 71, 77);border-radius:8px;background-color: rgb(17, 17, 17);}"));
    auto* tiles = new QWidget(scroll);
    tiles->setStyleSheet(QStringLiteral("QWidget{border:none;background: transparent;}"));
    m_pFlowLayout = new FlowLayout(tiles, 24, 20, 20);
    scroll->setWidget(tiles);

    auto* fit = new QLabel(tr("契合度"), _customWidget);
    m_pFullScrnBtn = new QRadioButton(tr("全屏"), _customWidget);
    m_pFullScrnBtn->setFixedHeight(20);
    m_pFullScrnBtn->setChecked(true);
    m_pSrcBtn = new QRadioButton(tr("原始大小"), _customWidget);
    m_pSrcBtn->setFixedHeight(20);
    m_pTileBtn = new QRadioButton(tr("平铺"), _customWidget);
    m_pTileBtn->setFixedHeight(20);
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(m_pFullScrnBtn, e_show_full);
    group->addButton(m_pSrcBtn, e_show_src);
    group->addButton(m_pTileBtn, e_show_tile);
    connect(group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &CBgPicSetDlg::onRadioButtonChanded);
    m_pUploadBtn = new QPushButton(tr("上传底图"), _customWidget);
    m_pUploadBtn->setFixedSize(98, 28);
    connect(m_pUploadBtn, &QPushButton::clicked, this, &CBgPicSetDlg::onUploadBkPic);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(fit);
    row->addSpacing(12);
    row->addWidget(m_pFullScrnBtn);
    row->addSpacing(12);
    row->addWidget(m_pSrcBtn);
    row->addSpacing(12);
    row->addWidget(m_pTileBtn);
    row->addStretch();
    row->addWidget(m_pUploadBtn);

    auto* layout = new QVBoxLayout(_customWidget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroll);
    layout->addSpacing(16);
    layout->addLayout(row);

    m_pProgressDialog = new CProgressDialog(this);
    connect(m_pProgressDialog, &CProgressDialog::SigTimeOut, this, &CBgPicSetDlg::onTimeOut);

    // A question's late answer is awaited as long as a command's late answer
    // is told; after that the operator is told to try again.
    m_questionPatienceMs = COpenRequests::kLateAnswerKeepMs;
    m_questionTimer = new QTimer(this);
    m_questionTimer->setSingleShot(true);
    connect(m_questionTimer, &QTimer::timeout, this, &CBgPicSetDlg::questionUnanswered);
    // A question given up with its connection is told at once: its answer
    // can no longer come.
    connect(&COpenRequests::getInstance(), &COpenRequests::givenUp, this, [this](int, qint64, quint64 serial) {
        if (m_question && m_question->serial == serial)
            questionUnanswered();
    });
    // Closed, the dialog uploads nothing more (Cancel, the close button and
    // Escape all finish it).
    connect(this, &QDialog::finished, this, [this] {
        m_bPreparing = false;
        m_pUploadBtn->setEnabled(true);
        forgetQuestion("the dialog was closed");
    });

    if (!m_pScrnData)
        return;
    m_pBkPicData = new CScrnBkPicData(curScrnID());
    m_pObserver = new CScrnBgPicSetWidgetObserver(m_pBkPicData);
    CObserverContainer::getInstance().addObserver(m_pObserver);
    connect(m_pObserver, &CScrnBgPicSetWidgetObserver::scrnBkPicBack, this, [this] {
        // Once the list came, a list is one read again after a late answer
        // (however many are under way): it never ends another wait.
        if (m_listCame) {
            showTiles();
            return;
        }
        if (m_pProgressDialog->ProgressIsStop())
            return;
        m_pProgressDialog->StopProgress();
        BkPicListReturn(true);
    });
    connect(m_pObserver, &CScrnBgPicSetWidgetObserver::scrnBkPicRefused, this, [this] {
        // A list read again and refused leaves the tiles as they are.
        if (m_listCame || m_pProgressDialog->ProgressIsStop())
            return;
        m_pProgressDialog->StopProgress();
        BkPicListReturn(false);
    });
    // Only the answer to the dialog's own request (`own`) ends its wait.
    auto endsOwnWait = [this](quint64 serial, quint64 own) {
        if (serial == 0 || serial != own || m_pProgressDialog->ProgressIsStop())
            return false;
        m_pProgressDialog->StopProgress();
        return true;
    };
    connect(m_pObserver, &CScrnBgPicSetWidgetObserver::uploadBkPicBack, this,
            [this, endsOwnWait](quint64 serial, bool isSuccess) {
                if (!endsOwnWait(serial, m_uploadSerial))
                    return;
                UploadBkPicReturn(isSuccess,
                                  QStringLiteral("the manager refused the picture's description (reply 11527)"));
            });
    // The manager holds the picture whole (or gave it up): the upload's end,
    // also when the answer to its description was lost with the link.
    connect(m_pObserver, &CScrnBgPicSetWidgetObserver::picConfirmBack, this, [this](int res) {
        if (!m_uploadWaiting || m_pProgressDialog->ProgressIsStop())
            return;
        m_pProgressDialog->StopProgress();
        UploadBkPicReturn(res == 0,
                          QStringLiteral("the manager refused the picture (reply 10201, result %1)").arg(res));
    });
    // While packets still leave, first sends or re-sends the manager asked
    // for, the upload is alive: its time limit counts from the last of them.
    for (auto finished : {&PicSendJob::sendFinished, &PicSendJob::appendFinished}) {
        connect(m_pObserver->picJob(), finished, this, [this] {
            if (m_uploadWaiting && !m_pProgressDialog->ProgressIsStop())
                m_pProgressDialog->restartCount();
        });
    }
    connect(m_pObserver, &CScrnBgPicSetWidgetObserver::setBkPicBack, this,
            [this, endsOwnWait](quint64 serial, bool isSuccess) {
                if (endsOwnWait(serial, m_applySerial))
                    ApplyBkPicReturn(isSuccess);
            });
    connect(m_pObserver, &CScrnBgPicSetWidgetObserver::picturePrepared, this, &CBgPicSetDlg::onPicturePrepared);
    connect(m_pObserver, &CScrnBgPicSetWidgetObserver::samePictureBack, this, &CBgPicSetDlg::onSamePictureBack);
    m_pScrnBkPicSetJob = new CScrnBkPicSetWidgetJob(m_pBkPicData);
    // A late answer to a change of the dialog (switch, delete, fit modes;
    // a delete names no wall) reads again what the manager holds, and the
    // switch shows every answer of its read.
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigScrnBackPicSync, this,
            [this](qint64 scrnID) {
                const qint64 current = curScrnID();
                if (current <= 0 || (scrnID != 0 && scrnID != current))
                    return;
                m_pScrnBkPicSetJob->getCurScrnBkPicEnable(current);
                if (m_listCame)
                    m_pScrnBkPicSetJob->getScrnBkPic(current);
            });
    connect(m_pObserver, &CScrnBgPicSetWidgetObserver::bkPicEnableBack, this, [this](qint64 scrnID, bool enable) {
        if (scrnID == curScrnID())
            showEnabled(enable);
    });
    getBkPicList();
}

CBgPicSetDlg::~CBgPicSetDlg()
{
    if (m_pObserver) {
        CObserverContainer::getInstance().removeObserver(m_pObserver);
        m_pObserver->ClearPicData(); // stops the upload before its thread is waited for
    }
    delete m_pScrnBkPicSetJob;
    delete m_pObserver;
    delete m_pBkPicData;
}

qint64 CBgPicSetDlg::curScrnID() const
{
    return m_pScrnData ? m_pScrnData->getCurScrnID() : 0;
}

QRadioButton* CBgPicSetDlg::fitButton(int showType) const
{
    switch (showType) {
    case e_show_src:
        return m_pSrcBtn;
    case e_show_tile:
        return m_pTileBtn;
    default:
        return m_pFullScrnBtn;
    }
}

void CBgPicSetDlg::onTimeOut(int type)
{
    if (type == LIST_BACK_TYPE)
        BkPicListReturn(false);
    else if (type == UPLOAD_TYPE)
        UploadBkPicReturn(false, QStringLiteral("no answer from the manager within %1 s of the last packet")
                                     .arg(m_sendTimeoutS));
    else if (type == APPLY_TYPE)
        ApplyBkPicReturn(false);
}

void CBgPicSetDlg::getBkPicList()
{
    if (!m_pScrnBkPicSetJob)
        return;
    if (!m_pScrnBkPicSetJob->getScrnBkPic(curScrnID())) {
        // Not even sent (no link): no answer can come.
        QMetaObject::invokeMethod(this, [this] { BkPicListReturn(false); }, Qt::QueuedConnection);
        return;
    }
    m_pProgressDialog->initData(LIST_BACK_TYPE);
    m_pProgressDialog->startProgress(PIC_GET_TIME_S);
    m_pProgressDialog->open();
    // Nothing is chosen before the list: said on the dialog too.
    showAwaitingList(true);
}

void CBgPicSetDlg::showAwaitingList(bool awaiting)
{
    if (awaiting)
        SetTipsText(tr("底图列表尚未从管理设备返回"));
    SetTipsVisble(awaiting);
}

QString CBgPicSetDlg::tipShown() const
{
    return _tipsText && !_tipsText->isHidden() ? _tipsText->text() : QString();
}

void CBgPicSetDlg::BkPicListReturn(bool isSuc)
{
    showAwaitingList(false);
    if (!isSuc) {
        CMessageDialog::showModal(tr("获取底图列表失败"), e_warning);
        return;
    }
    m_listCame = true;
    onScrnBkPicDataBack();
}

void CBgPicSetDlg::showTiles()
{
    // The list read again replaces every tile: none is listed twice. The
    // picture the operator chose stays chosen while it is listed (the wall's
    // current one may not be known yet to have changed).
    const CBkImgItem* chosen = getCurItem();
    const std::string chosenMD5 = chosen ? chosen->getMD5() : std::string();
    for (CBkImgItem* item : m_vpWidgetItem) {
        m_pFlowLayout->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    m_vpWidgetItem.clear();
    onScrnBkPicDataBack();
    for (CBkImgItem* item : m_vpWidgetItem) {
        if (!chosenMD5.empty() && item->getMD5() == chosenMD5) {
            onTilePressed(item);
            break;
        }
    }
}

void CBgPicSetDlg::showEnabled(bool enable)
{
    const QSignalBlocker blocker(_checkBox);
    _checkBox->setChecked(enable);
    m_pSureButton->setEnabled(enable);
}

void CBgPicSetDlg::onScrnBkPicDataBack()
{
    if (!m_pBkPicData)
        return;
    for (const sScrnBkPicData& record : *m_pBkPicData->getScrnPicData()) {
        // Checked and decoded straight at thumbnail size: no full picture is kept.
        QPixmap pixmap = QPixmap::fromImage(PictureFile::decodeBase64(record.picInfo.picBuf, QSize(PIC_W_MIN, PIC_H_MIN)));
        CBkImgItem* item = genBkImgItem(pixmap, QString::fromStdString(record.picInfo.fileName), record.picInfo.md5);
        addTile(item);
        if (m_pScrnData && m_pScrnData->isCurScrnBgpic(record.picInfo.fileName, record.picInfo.md5)) {
            item->onPressDown(true);
            fitButton(m_pBkPicData->getPicShowType(record.picInfo.md5))->setChecked(true);
        }
    }
}

void CBgPicSetDlg::addTile(CBkImgItem* item)
{
    m_pFlowLayout->addWidget(item);
    m_vpWidgetItem.push_back(item);
}

CBkImgItem* CBgPicSetDlg::genBkImgItem(QPixmap& pixmap, const QString& name, const std::string& md5)
{
    auto* item = new CBkImgItem(&pixmap, name, md5, m_pFlowLayout->parentWidget());
    connect(item, &CBkImgItem::pressDown, this, &CBgPicSetDlg::onTilePressed);
    connect(item, &CBkImgItem::deleteItem, this, &CBgPicSetDlg::onDeleteBkImgWidget);
    item->setFixedSize(160, 134);
    return item;
}

void CBgPicSetDlg::onTilePressed(CBkImgItem* pItem)
{
    for (CBkImgItem* item : m_vpWidgetItem)
        item->onPressDown(item == pItem);
    updateShowType();
}

int CBgPicSetDlg::getCurShowType() const
{
    if (!m_pFullScrnBtn || !m_pSrcBtn || !m_pTileBtn || m_pFullScrnBtn->isChecked())
        return e_show_full;
    if (m_pSrcBtn->isChecked())
        return e_show_src;
    if (m_pTileBtn->isChecked())
        return e_show_tile;
    return e_show_full;
}

CBkImgItem* CBgPicSetDlg::getCurItem() const
{
    for (CBkImgItem* item : m_vpWidgetItem) {
        if (item->isChecked())
            return item;
    }
    return nullptr;
}

void CBgPicSetDlg::updateShowType()
{
    CBkImgItem* item = getCurItem();
    if (!item || !m_pBkPicData)
        return;
    fitButton(m_pBkPicData->getPicShowType(item->getMD5()))->setChecked(true);
}

void CBgPicSetDlg::onRadioButtonChanded(QAbstractButton*)
{
    CBkImgItem* item = getCurItem();
    if (!item || !m_pBkPicData)
        return;
    m_pBkPicData->setPicShowType(item->getMD5(), getCurShowType());
}

void CBgPicSetDlg::onUploadBkPic()
{
    if (!m_pObserver || m_bPreparing)
        return;
    if (m_pFlowLayout->count() > 9) {
        CMessageDialog::showModal(tr("上传底图已到达上限10"), e_tip);
        return;
    }
    bool accepted = false;
    const QString path = choosePictureFile(m_prePath, &accepted);
    if (!accepted)
        return;
    uploadFile(path);
}

void CBgPicSetDlg::uploadFile(const QString& path)
{
    if (!m_pObserver || m_bPreparing)
        return;
    _path = path;
    if (_path.isEmpty()) {
        LOG_OUTPUT(2, "BackgroundPic_Upload: selectedFiles filePath is empty");
        return;
    }
    m_bPreparing = true;
    m_pUploadBtn->setEnabled(false);
    m_pObserver->PreparePicture(_path, PIC_LIMIT, QSize(PIC_W_MIN, PIC_H_MIN));
}

void CBgPicSetDlg::onPicturePrepared(const PictureFile& picture)
{
    if (!m_bPreparing || picture.path != _path)
        return;
    m_bPreparing = false;
    m_pUploadBtn->setEnabled(true);
    switch (picture.status) {
    case PictureFile::e_unreadable:
        LOG_OUTPUT(2, "BackgroundPic_Upload: image is empty");
        CMessageDialog::showModal(tr("图片无法读取，请选择PNG、JPG或BMP图片"), e_tip);
        return;
    case PictureFile::e_too_wide:
        CMessageDialog::showModal(tr("底图宽/高不超过8192"), e_tip);
        return;
    case PictureFile::e_too_big:
        m_prePath = QFileInfo(_path).absolutePath();
        CMessageDialog::showModal(tr("底图大小不超过20M"), e_tip);
        return;
    case PictureFile::e_ok:
        break;
    }
    m_prePath = QFileInfo(_path).absolutePath();
    askWhetherHeld(picture);
}

void CBgPicSetDlg::askWhetherHeld(const PictureFile& picture)
{
    // The question asked before, still unanswered, decides nothing any
    // more: the operator has picked the picture to upload now.
    forgetQuestion("another question was asked");
    const qint64 scrnID = curScrnID();
    sQuerySameScrnPicInfo query;
    query.scrnID = scrnID;
    query.fileName = picture.name;
    query.MD5 = picture.md5;
    // The waiter's result is not used: only the answer the observer hands on
    // as this request's own, for certain, decides, within the wait or after.
    bool repeated = false;
    const COutcome asked = m_pScrnBkPicSetJob->querySameScrnBackPicture(query, repeated);
    if (asked.kind() == COutcome::EKind::NotSent) {
        LOG_OUTPUT(3, "BackgroundPic_Upload failed: the duplicate question was not sent; picture: %s",
                   picture.name.c_str());
        CMessageDialog::showModal(tr("上传失败"), e_warning);
        return;
    }
    const quint64 serial = CAutoSync::getInstance().lastSerial();
    m_question = sQuestion{serial, scrnID, picture, false};
    m_question->picture.bytes.clear();
    // An answer that came within the wait was queued before the waiter was
    // released: this runs after it.
    QMetaObject::invokeMethod(this, [this, serial] { questionWaitEnded(serial); }, Qt::QueuedConnection);
}

void CBgPicSetDlg::questionWaitEnded(quint64 serial)
{
    if (!m_question || m_question->serial != serial)
        return; // decided already, or no longer awaited
    LOG_OUTPUT(2, "BackgroundPic_Upload: the duplicate question of %s is not answered yet; its answer is awaited",
               m_question->picture.name.c_str());
    if (!m_question->toldAwaited) {
        m_question->toldAwaited = true;
        CUnansweredTip::show();
    }
    m_questionTimer->start(m_questionPatienceMs);
}

void CBgPicSetDlg::onSamePictureBack(quint64 serial, int answer, int res)
{
    if (serial == 0 || !m_question || serial != m_question->serial)
        return; // not surely the answer of the question awaited
    m_questionTimer->stop();
    sQuestion question = std::move(*m_question);
    // Forgotten before anything is shown: a message box runs a loop of its own.
    m_question.reset();
    switch (answer) {
    case CScrnBgPicSetWidgetObserver::e_same_held:
        CMessageDialog::showModal(tr("上传底图重复"), e_warning);
        return;
    case CScrnBgPicSetWidgetObserver::e_same_new:
        startUpload(question.scrnID, question.picture);
        return;
    default:
        LOG_OUTPUT(3, "BackgroundPic_Upload failed: the duplicate question was refused (result %d); picture: %s", res,
                   question.picture.name.c_str());
        CMessageDialog::showModal(tr("上传失败"), e_warning);
        return;
    }
}

void CBgPicSetDlg::forgetQuestion(const char* why)
{
    m_questionTimer->stop();
    if (!m_question)
        return;
    LOG_OUTPUT(2, "BackgroundPic_Upload: the answer to the duplicate question of %s decides nothing any more: %s",
               m_question->picture.name.c_str(), why);
    m_question.reset();
}

void CBgPicSetDlg::questionUnanswered()
{
    if (!m_question)
        return;
    LOG_OUTPUT(3, "BackgroundPic_Upload failed: the duplicate question of %s was not answered; nothing uploaded",
               m_question->picture.name.c_str());
    m_question.reset();
    CMessageDialog::showModal(tr("管理设备未应答，底图未上传，请重试"), e_warning);
}

void CBgPicSetDlg::startUpload(qint64 scrnID, const PictureFile& picture)
{
    sScrnBkPicData record;
    record.picInfo.fileName = picture.name;
    record.picInfo.md5 = picture.md5;
    record.picInfo.srcWidth = picture.size.width();
    record.picInfo.srcHeight = picture.size.height();
    record.picInfo.format = 0;
    record.picInfo.showType = getCurShowType();
    record.showType = getCurShowType();
    m_uploading = picture;
    m_uploading->bytes.clear(); // the tile needs name, digest and thumbnail only
    m_uploadWaiting = true;
    m_pProgressDialog->initData(UPLOAD_TYPE);
    m_pProgressDialog->startProgress(m_sendTimeoutS);
    m_pProgressDialog->open();
    m_uploadSerial = 0;
    m_pScrnBkPicSetJob->uploadScrnBkPic(scrnID, record, &m_uploadSerial);
    m_pObserver->SendPreparedPicture(scrnID, e_scrn_basemap, picture.md5, picture.base64);
}

void CBgPicSetDlg::UploadBkPicReturn(bool isSuc, const QString& failure)
{
    m_uploadWaiting = false;
    if (isSuc && m_uploading) {
        sScrnBkPicData record;
        record.picInfo.fileName = m_uploading->name;
        record.picInfo.md5 = m_uploading->md5;
        record.picInfo.srcWidth = m_uploading->size.width();
        record.picInfo.srcHeight = m_uploading->size.height();
        record.picInfo.showType = getCurShowType();
        record.showType = getCurShowType();
        m_pBkPicData->addPicData(record);
        QPixmap pixmap = QPixmap::fromImage(m_uploading->thumbnail);
        addTile(genBkImgItem(pixmap, QString::fromStdString(m_uploading->name), m_uploading->md5));
        ToastDialog::popUp(tr("上传成功"), e_suc);
        LOG_OUTPUT(2, "BackgroundPic_Upload SetRes: 1");
        // The picture stays held: the manager may still ask for packets of
        // it after answering its description.
    } else {
        isSuc = false;
        const QByteArray why = (failure.isEmpty() ? QStringLiteral("no picture being uploaded") : failure).toUtf8();
        const std::string name = m_uploading ? m_uploading->name : std::string();
        LOG_OUTPUT(3, "BackgroundPic_Upload failed: %s; picture: %s", why.constData(), name.c_str());
        m_pObserver->ClearPicData();
        CMessageDialog::showModal(tr("上传失败"), e_warning);
    }
    emit uploadHandled(isSuc);
}

void CBgPicSetDlg::onOK()
{
    if (!m_pScrnBkPicSetJob || !m_pScrnData || !m_pBkPicData)
        return;
    // The fit modes are saved for every picture of the wall at once: from a
    // list never read, the pictures the manager keeps would be left out.
    if (!m_listCame) {
        CMessageDialog::showModal(tr("底图列表尚未从管理设备返回"), e_tip);
        LOG_OUTPUT(3, "background fit modes of wall %lld not saved: its picture list has not come",
                   (long long)curScrnID());
        return;
    }
    CBkImgItem* item = getCurItem();
    if (!item) {
        CMessageDialog::showModal(tr("底图未选中,请先选择底图"), e_tip);
        return;
    }
    const qint64 scrnID = curScrnID();
    const COutcome fitted = m_pScrnBkPicSetJob->setBkPicShowType(scrnID);
    LOG_OUTPUT(2, "BackgroundPic_SetShowType SetRes: %d", int(fitted.kind()));
    if (!fitted.isDone()) {
        CUnansweredTip::tellFailure(fitted, tr("底图显示方式设置失败"));
        // Not answered yet is no refusal: the manager may still save them
        // (its late answer reads the pictures again), and the picture is
        // chosen all the same. A refused save chooses nothing.
        if (fitted.kind() != COutcome::EKind::Unanswered)
            return;
    }
    QThread::msleep(10);
    m_applySerial = 0;
    m_pScrnBkPicSetJob->setCurScrnBkPic(scrnID, item->getName(), item->getMD5(), &m_applySerial);
    m_pProgressDialog->initData(APPLY_TYPE);
    m_pProgressDialog->startProgress(PIC_SEND_TIME_S);
    m_pProgressDialog->open();
}

void CBgPicSetDlg::ApplyBkPicReturn(bool isSuc)
{
    if (isSuc) {
        m_pScrnBkPicSetJob->getCurScrnBkPicEnable(curScrnID());
        ToastDialog::popUp(tr("应用成功"), e_suc);
    } else {
        CMessageDialog::showModal(tr("应用失败"), e_warning);
    }
    LOG_OUTPUT(2, "BackgroundPic_Upload SetRes: %d", int(isSuc));
}

void CBgPicSetDlg::onEnableChanged(int state)
{
    if (!m_pScrnBkPicSetJob)
        return;
    const bool checked = state == Qt::Checked;
    m_pSureButton->setEnabled(checked);
    const qint64 scrnID = curScrnID();
    if (scrnID <= 0)
        return;
    const COutcome outcome = m_pScrnBkPicSetJob->setScrnBkPicEnable(scrnID, checked);
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        // Its own answer sets the switch, on the page too.
        m_pScrnData->setScrnBgpicEnable(scrnID, checked);
        emit SigScrnBgpicSwitched(scrnID);
        m_pScrnBkPicSetJob->getCurScrnBkPicEnable(scrnID);
        break;
    case COutcome::EKind::Unanswered:
        // The switch shows what was asked until the answer comes, or a read
        // that shows it (the wall's switch is read again then).
        m_pScrnData->setScrnBgpicEnable(scrnID, checked);
        emit SigScrnBgpicSwitched(scrnID);
        CUnansweredTip::show();
        break;
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        // The manager kept its setting: show it again, sending nothing.
        showEnabled(!checked);
        CMessageDialog::showModal(tr("底图启用设置失败"), e_warning);
        break;
    }
}

void CBgPicSetDlg::onDeleteBkImgWidget(CBkImgItem* pItem)
{
    const auto it = std::find(m_vpWidgetItem.begin(), m_vpWidgetItem.end(), pItem);
    if (it == m_vpWidgetItem.end() || !m_pScrnBkPicSetJob)
        return;
    const std::string name = pItem->getName();
    const std::string md5 = pItem->getMD5();
    const bool isCurrent = m_pScrnData->isCurScrnBgpic(name, md5);
    if (isCurrent && m_pScrnData->isScrnBgpicEnable(curScrnID())) {
        CMessageDialog::showModal(tr("当前底图应用中，不允许被删除"), e_warning);
        return;
    }
    const COutcome outcome = m_pScrnBkPicSetJob->deleteBkPic(name, md5);
    LOG_OUTPUT(2, "BackgroundPic_Delete SetRes: %d, PicName: %s", int(outcome.kind()), name.c_str());
    bool unanswered = false;
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        break;
    case COutcome::EKind::Unanswered:
        // The tile goes as asked; the list is read again when the answer comes.
        unanswered = true;
        break;
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        CMessageDialog::showModal(tr("删除失败"), e_warning);
        return;
    }
    if (isCurrent)
        m_pScrnBkPicSetJob->getCurScrnBkPicEnable(curScrnID());
    m_pBkPicData->deletePicInfo(md5);
    m_vpWidgetItem.erase(it);
    pItem->hide();
    pItem->deleteLater(); // after the click that asked for it
    if (unanswered)
        CUnansweredTip::show();
    else
        ToastDialog::popUp(tr("删除成功"), e_suc);
}

void CBgPicSetDlg::onCancel()
{
}
