#include "dialog/scrn/scrndialog/cscrnosdsetdlg.h"

#include "core/cosdsetdlgdata.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "cprotocolDefine.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cprogressdialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/scrn/cscrnosdpreviewwidget.h"
#include "dialog/scrn/scrndialog/osdbackgparamwidget.h"
#include "dialog/scrn/scrndialog/osdfontparamwidget.h"
#include "idgen/idgenerator.h"
#include "job/cscrnosdwidgetjob.h"
#include "logger/clogger.h"
#include "observer/cmultidevsyncobserver.h"
#include "observer/cobservercontainer.h"
#include "observer/cscrnosdsetwidgetobserver.h"
#include "sender/cautosync.h"
#include "sender/copenrequests.h"
#include "sender/creadwatch.h"
#include "ui/clineedit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

CScrnOSDSetDlg::CScrnOSDSetDlg(CScrnWidgetData* scrnData)
    : CApplayBaseDlg(nullptr)
    , _scrnData(scrnData)
{
    setFixedSize(742, 624);
    _osdData = new COSDSetDlgData;
    _osdWidgetJob = new CScrnOSDWidgetJob(_osdData);

    _checkBox->setText(tr("OSD设置"));
    connect(_checkBox, &QCheckBox::clicked, this, &CScrnOSDSetDlg::onOSDEnable);

    _osdBackgParamWidget = new OsdBackgParamWidget(_osdData, _customWidget);
    _osdBackgParamWidget->setFixedSize(290, 336);
    _osdFontParamWidget = new OsdFontParamWidget(_osdData->GetOSDParamData(), _customWidget);
    _osdFontParamWidget->setFixedSize(694, 152);
    initOSDShowWiget();

    auto* grid = new QGridLayout(_customWidget);
    grid->setSpacing(8);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(_osdBackgParamWidget, 0, 0);
    grid->addWidget(_osdShowWidget, 0, 1);
    grid->addWidget(_osdFontParamWidget, 1, 0, 1, 2);

    connect(_osdBackgParamWidget, &OsdBackgParamWidget::SigBackgParamChanged, this, &CScrnOSDSetDlg::UpdateOSDPreview);
    connect(_osdFontParamWidget, &OsdFontParamWidget::SigFontParamChanged, this, &CScrnOSDSetDlg::UpdateOSDPreview);

    _osdObserver = new CScrnOSDSetWidgetObserver(_osdData);
    CObserverContainer::getInstance().addObserver(_osdObserver);
    connect(_osdObserver, &CScrnOSDSetWidgetObserver::SigSaveOsdBack, this, &CScrnOSDSetDlg::onSaveBack);
    connect(_osdObserver, &CScrnOSDSetWidgetObserver::SigOSDInfoBack, this, &CScrnOSDSetDlg::onOSDInfoBack);
    connect(_osdObserver, &CScrnOSDSetWidgetObserver::SigSignalOSDAbsent, this, &CScrnOSDSetDlg::onSignalOSDAbsent);
    connect(_osdObserver, &CScrnOSDSetWidgetObserver::SigOSDReadRefused, this, &CScrnOSDSetDlg::onOSDReadRefused);
    // Queued from the socket thread.
    connect(&COpenRequests::getInstance(), &COpenRequests::strayAnswer, this,
            [this](int requestCode, qint64, qint64 item) { strayAnswer(requestCode, item); });
    _readAgainTimer = new QTimer(this);
    _readAgainTimer->setSingleShot(true);
    connect(_readAgainTimer, &QTimer::timeout, this, &CScrnOSDSetDlg::readAgain);
    if (isScrnMode()) {
        // The switch follows the manager: a late answer to it reads the
        // wall's OSD state again, and every answer of that read is shown.
        connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigScrnOSDSync, this,
                [this](qint64 scrnID) {
                    if (scrnID == _scrnData->getCurScrnID())
                        UpdateScrnOsd();
                });
        connect(_osdObserver, &CScrnOSDSetWidgetObserver::SigScrnOSDEnableBack, this,
                [this](qint64 scrnID, bool enable) {
                    if (scrnID == _scrnData->getCurScrnID())
                        showOSDEnable(enable);
                });
    }

    _progressDialog = new CProgressDialog(this);
    connect(_progressDialog, &CProgressDialog::SigTimeOut, this, [this](int) {
        LOG_OUTPUT(3, "Osd_Param failed: no answer from the manager within %g s", m_sendTimeoutS);
        SaveOsdReturn(false);
    });
}

CScrnOSDSetDlg::~CScrnOSDSetDlg()
{
    delete _progressDialog;
    _progressDialog = nullptr;
    CObserverContainer::getInstance().removeObserver(_osdObserver);
    // Stops the upload first, then waits for the worker thread.
    _osdObserver->ClearOsdPicData();
    delete _osdObserver;
    delete _osdWidgetJob;
    // The preview's renderer reads the data: it stops before the data goes.
    delete _osdPreviewWidget;
    _osdPreviewWidget = nullptr;
    delete _osdData;
}

void CScrnOSDSetDlg::initOSDShowWiget()
{
    _osdShowWidget = new QWidget(_customWidget);
    _osdShowWidget->setObjectName(QStringLiteral("lpWidget"));
    _osdShowWidget->setStyleSheet(
        QStringLiteral("#lpWidget{ background-color: rgba(25, 26, 29, 1);border: 1px solid rgb(54, 58, 64);}"));
    _osdShowWidget->setFixedSize(398, 336);

    _osdPreviewWidget = new CScrnOSDPreviewWidget(_scrnData, _osdData, _osdShowWidget);
    _osdPreviewWidget->setFixedSize(374, 266);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->setContentsMargins(0, 0, 0, 0);
    const char* names[] = {"X", "Y", "W", "H"};
    CLineEdit** edits[] = {&_editX, &_editY, &_editW, &_editH};
    const int emptyValues[] = {0, 0, 1920, OSD_MAX_H};
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            row->addSpacing(10);
        auto* label = new QLabel(QString::fromLatin1(names[i]), _osdShowWidget);
        label->setFixedHeight(16);
        row->addWidget(label);
        CLineEdit* edit = new CLineEdit(_osdShowWidget);
        edit->setFixedSize(64, 32);
        edit->setDefaultValue(emptyValues[i]);
        edit->setText(QStringLiteral("0"));
        connect(edit, &CLineEdit::sigTextEdited, this, &CScrnOSDSetDlg::OsdPosChanged);
        row->addWidget(edit);
        *edits[i] = edit;
    }
    _editX->setRange(0, _osdMaxSize.width());
    _editY->setRange(0, _osdMaxSize.height());
    _editW->setRange(OSD_MIN_W_H, OSD_MAX_W);
    _editH->setRange(OSD_MIN_W_H, OSD_MAX_H);

    auto* layout = new QVBoxLayout(_osdShowWidget);
    layout->setSpacing(0);
    layout->setContentsMargins(12, 16, 12, 12);
    layout->addWidget(_osdPreviewWidget);
    layout->addSpacing(16);
    layout->addLayout(row);
}

CLineEdit* CScrnOSDSetDlg::positionEdit(int index) const
{
    const CLineEdit* edits[] = {_editX, _editY, _editW, _editH};
    return index >= 0 && index < 4 ? const_cast<CLineEdit*>(edits[index]) : nullptr;
}

void CScrnOSDSetDlg::applyLimits(const QSize& reference)
{
    if (reference.width() > OSD_MIN_W_H && reference.height() > OSD_MIN_W_H)
        _osdMaxSize = QSize(reference.width() - OSD_MIN_W_H, reference.height() - OSD_MIN_W_H);
    else
        _osdMaxSize = QSize(OSD_MAX_W - OSD_MIN_W_H, OSD_MAX_H - OSD_MIN_W_H);
    _editX->setRange(0, _osdMaxSize.width());
    _editY->setRange(0, _osdMaxSize.height());
}

bool CScrnOSDSetDlg::InitOSDParam(long long signalID)
{
    if (isScrnMode()) {
        const qint64 scrnID = _scrnData->getCurScrnID();
        const qint64 osdID = _scrnData->getCurScrnOSDID(scrnID);
        QSize wall = _scrnData->getScrnSize(scrnID);
        if (wall.isEmpty())
            wall = QSize(1920, 1080);
        applyLimits(wall);
        _checkBox->setText(tr("OSD设置"));
        _osdObserver->SetTarget(scrnID, 0);
        _readScrnID = scrnID;
        if (osdID > 0) {
            _readOsdID = osdID;
            const COutcome outcome = readOSD();
            switch (outcome.kind()) {
            case COutcome::EKind::Done:
                // Its answer fills the dialog (SigOSDInfoBack).
                _isInit = true;
                break;
            case COutcome::EKind::Unanswered:
                // The manager may still answer: the dialog opens and waits
                // for the OSD (its late answer fills it); until then it
                // edits nothing, as defaults would replace the stored OSD.
                setAwaitingOSD(true);
                break;
            case COutcome::EKind::Refused:
            case COutcome::EKind::NotSent:
                CMessageDialog::showModal(tr("获取屏组OSD失败，请重新打开获取"), e_warning);
                onCancel();
                return false;
            }
        } else {
            // A new OSD: nothing to read, and no answer replaces it.
            _readSettled = true;
            sOSDParam osd;
            osd.scrnID = scrnID;
            osd.osdID = NextId();
            _osdData->SetOSDParamData(osd);
            UpdateOSDParam();
        }
        return true;
    }

    _osdBackgParamWidget->SetDynamicOsdVisible(false);
    sSignalInfo info;
    if (!CSignalSource::getInstance()->getDefSignal(signalID, info))
        info = sSignalInfo();
    applyLimits(QSize(info.clipW, info.clipH));
    _checkBox->setText(tr("台标叠加"));
    sOSDParam osd;
    osd.signalID = signalID;
    _osdData->SetOSDParamData(osd);
    UpdateOSDParam();
    _osdObserver->SetTarget(0, signalID);
    _readSignalID = signalID;
    const COutcome outcome = readOSD();
    // A stored OSD arrives as SigOSDInfoBack (which initialises the
    // dialog), none as SigSignalOSDAbsent; a refusal holds no OSD.
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        break;
    case COutcome::EKind::Refused:
        // As "no logo": a second read confirms it before anything is written.
        QMetaObject::invokeMethod(this, &CScrnOSDSetDlg::confirmNoLogo, Qt::QueuedConnection);
        break;
    case COutcome::EKind::Unanswered:
        // Its late answer fills the dialog, or has the signal read once more
        // when it says there is no logo; until then nothing is edited, as
        // defaults would overwrite the logo.
        setAwaitingOSD(true);
        break;
    case COutcome::EKind::NotSent:
        CMessageDialog::showModal(tr("获取台标失败，请重新打开获取"), e_warning);
        onCancel();
        return false;
    }
    return true;
}

COutcome CScrnOSDSetDlg::readOSD()
{
    _lastReadAt.start();
    const COutcome outcome =
        isScrnMode() ? _osdWidgetJob->getScrnOSD(_readOsdID) : _osdWidgetJob->getSignalOSD(_readSignalID);
    // A read never handed over has no serial.
    if (outcome.kind() != COutcome::EKind::NotSent)
        noteOwnRead(CAutoSync::getInstance().lastSerial());
    return outcome;
}

void CScrnOSDSetDlg::noteOwnRead(quint64 serial)
{
    // The replies the observer hands on carry the read they answer: this
    // serial tells the dialog's own.
    if (serial == 0)
        return;
    _ownReads.push_back(serial);
    // Older ones are no longer open for an answer.
    if (_ownReads.size() > size_t(COpenRequests::kLateAnswerKeepCount))
        _ownReads.erase(_ownReads.begin());
}

void CScrnOSDSetDlg::scheduleReadAgain()
{
    if (!_awaitingOSD) {
        _readAgainTimer->stop();
        return;
    }
    // From attempt to attempt, as the pages read an unanswered item again.
    const qint64 dueMs = qMax<qint64>(0, CReadWatch::kUnansweredPaceMs - _lastReadAt.elapsed());
    _readAgainTimer->start(int(dueMs));
}

void CScrnOSDSetDlg::readAgain()
{
    // Only for the operator's open dialog (showEvent starts again).
    if (!_awaitingOSD || !isVisible())
        return;
    LOG_OUTPUT(2, "OSD of %s %lld not answered yet: read again", isScrnMode() ? "wall" : "signal",
               static_cast<long long>(isScrnMode() ? _readScrnID : _readSignalID));
    // Not waited for, so that a mute manager never holds the window: its
    // answer, or an earlier read's late one, comes through the observer; a
    // refusal too.
    _lastReadAt.start();
    quint64 serial = 0;
    const bool sent = isScrnMode() ? _osdWidgetJob->askScrnOSD(_readOsdID, serial)
                                   : _osdWidgetJob->askSignalOSD(_readSignalID, serial);
    if (sent)
        noteOwnRead(serial);
    scheduleReadAgain();
}

bool CScrnOSDSetDlg::isOwnRead(quint64 serial) const
{
    return serial != 0 && std::find(_ownReads.begin(), _ownReads.end(), serial) != _ownReads.end();
}

bool CScrnOSDSetDlg::namesItem(const sOSDParam& osd) const
{
    if (isScrnMode())
        return _readOsdID > 0 && osd.scrnID == _readScrnID && osd.osdID == _readOsdID;
    return _readSignalID > 0 && osd.signalID == _readSignalID;
}

void CScrnOSDSetDlg::setAwaitingOSD(bool awaiting)
{
    // Told once the dialog shows: a tip popped before would lie under it.
    _tellAwaitingOnShow = awaiting;
    _awaitingOSD = awaiting;
    scheduleReadAgain();
    // Said in the dialog too, for as long as it waits.
    if (awaiting)
        SetTipsText(tr("管理设备尚未应答，请稍候"));
    SetTipsVisble(awaiting);
    // No family of this machine stands for the OSD's meanwhile; the
    // record's shows again once the wait ends (the OSD came, or the
    // defaults are applied).
    if (awaiting)
        _osdFontParamWidget->showNoFamily();
    else
        _osdFontParamWidget->InitOSDFontParam();
    _customWidget->setEnabled(!awaiting);
    _checkBox->setEnabled(!awaiting);
    m_pSureButton->setEnabled(!awaiting);
}

void CScrnOSDSetDlg::UpdateOSDParam()
{
    sOSDParam* osd = _osdData->GetOSDParamData();
    if (isScrnMode())
        osd->enable = _scrnData->isScrnOSDEnable(_scrnData->getCurScrnID());
    _checkBox->setChecked(osd->enable);
    if (_osdPreviewWidget)
        _osdPreviewWidget->InitRenderParam(osd->enable);
    _osdFontParamWidget->InitOSDFontParam();
    _osdBackgParamWidget->InitOsdBackgParam();
    _editX->setText(QString::number(osd->x));
    _editY->setText(QString::number(osd->y));
    _editW->setText(QString::number(osd->w));
    _editH->setText(QString::number(osd->h));
    UpdateOSDPreview();
}

void CScrnOSDSetDlg::UpdateOSDPreview()
{
    if (_osdPreviewWidget)
        _osdPreviewWidget->updateOSDParam();
}

void CScrnOSDSetDlg::OsdPosChanged()
{
    auto* edit = qobject_cast<CLineEdit*>(sender());
    if (!edit || !_osdData)
        return;
    for (CLineEdit* e : {_editX, _editY, _editW, _editH}) {
        if (e->text().isEmpty())
            return;
    }
    sOSDParam* osd = _osdData->GetOSDParamData();
    int value = edit->text().toInt();
    auto clamp = [&](int limit, const QString& tip) {
        if (value > limit) {
            value = limit;
            edit->setText(QString::number(value));
            CMessageDialog::showModal(tip, e_tip);
        }
    };
    if (edit == _editX) {
        clamp(_osdMaxSize.width(), tr("位置X超过显示范围"));
        osd->x = value;
    } else if (edit == _editY) {
        clamp(_osdMaxSize.height(), tr("位置Y超过显示范围"));
        osd->y = value;
    } else if (edit == _editW) {
        clamp(OSD_MAX_W, tr("宽度最大为") + QStringLiteral(" %1.").arg(OSD_MAX_W));
        osd->w = value;
    } else if (edit == _editH) {
        clamp(OSD_MAX_H, tr("高度最大为") + QStringLiteral(" %1.").arg(OSD_MAX_H));
        osd->h = value;
    }
    UpdateOSDPreview();
}

void CScrnOSDSetDlg::showOSDEnable(bool enable)
{
    _osdData->GetOSDParamData()->enable = enable;
    _checkBox->setChecked(enable);
    if (_osdPreviewWidget)
        _osdPreviewWidget->setOSDEanble(enable);
}

void CScrnOSDSetDlg::onScrnOSDEnable(bool enable)
{
    const qint64 scrnID = _scrnData->getCurScrnID();
    const COutcome outcome = _osdWidgetJob->setScrnOSDEnable(scrnID, enable);
    LOG_OUTPUT(2, "Scrn_Osd_Enable SetRes: %d, scrnID: %lld, enable: %d", int(outcome.kind()), scrnID, int(enable));
    switch (outcome.kind()) {
    case COutcome::EKind::Done:
        // Its own answer sets the switch, on the page too: a read of the
        // switch taken before it never draws over it.
        showOSDEnable(enable);
        _scrnData->setScrnOSDEnable(scrnID, enable);
        emit SigScrnOSDSwitched(scrnID);
        UpdateScrnOsd();
        break;
    case COutcome::EKind::Unanswered:
        // The manager may still switch it: the switch shows what was asked
        // until its answer comes, or a read that shows it (the wall is read
        // again then).
        showOSDEnable(enable);
        _scrnData->setScrnOSDEnable(scrnID, enable);
        emit SigScrnOSDSwitched(scrnID);
        CUnansweredTip::show();
        break;
    case COutcome::EKind::Refused:
    case COutcome::EKind::NotSent:
        _checkBox->setChecked(!enable);
        CMessageDialog::showModal(tr("OSD设置失败"), e_warning);
        break;
    }
}

void CScrnOSDSetDlg::onOSDEnable(bool enable)
{
    if (isScrnMode()) {
        onScrnOSDEnable(enable);
        return;
    }
    sOSDParam* osd = _osdData->GetOSDParamData();
    bool success = false;
    {
        if (!_isInit) {
            _checkBox->setChecked(!enable);
            CMessageDialog::showModal(tr("参数未初始化，点击确定后重试"), e_warning);
            return;
        }
        success = _osdWidgetJob->setSignalOSDEnable(osd->signalID, enable);
        LOG_OUTPUT(2, "Signal_Osd_Enable SetRes: %d, signalID: %lld, enable: %d", int(success), osd->signalID,
                   int(enable));
    }
    if (success) {
        showOSDEnable(enable);
        UpdateScrnOsd();
    } else {
        _checkBox->setChecked(!enable);
        CMessageDialog::showModal(tr("OSD设置失败"), e_warning);
    }
}

void CScrnOSDSetDlg::onOK()
{
    SaveCurOSD();
}

void CScrnOSDSetDlg::onCancel()
{
    // Closed: nothing read back is acted on any more, nothing read again.
    _readSettled = true;
    _readAgainTimer->stop();
    delete _osdPreviewWidget;
    _osdPreviewWidget = nullptr;
}

void CScrnOSDSetDlg::showEvent(QShowEvent* event)
{
    CApplayBaseDlg::showEvent(event);
    if (_isInit)
        UpdateOSDParam();
    scheduleReadAgain();
    if (_tellAwaitingOnShow) {
        _tellAwaitingOnShow = false;
        // Queued, so that the tip is raised above the dialog just shown.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (_awaitingOSD)
                    CUnansweredTip::show();
            },
            Qt::QueuedConnection);
    }
}

void CScrnOSDSetDlg::hideEvent(QHideEvent* event)
{
    _readAgainTimer->stop();
    CApplayBaseDlg::hideEvent(event);
}

void CScrnOSDSetDlg::SaveCurOSD()
{
    const sOSDParam* osd = _osdData->GetOSDParamData();
    if (osd->backType == e_pic_bkg && osd->backPicMD5.empty()) {
        CMessageDialog::showModal(tr("背景图片为空"), e_warning);
        return;
    }
    _progressDialog->initData(0);
    _progressDialog->startProgress(m_sendTimeoutS);
    _progressDialog->open();
    _osdObserver->SetOsdData(isScrnMode());
}

void CScrnOSDSetDlg::onSaveBack(bool isSuccess)
{
    if (_progressDialog->ProgressIsStop())
        return;
    _progressDialog->StopProgress();
    if (!isSuccess)
        LOG_OUTPUT(3, "Osd_Param failed: the manager refused the OSD (reply %d)",
                   isScrnMode() ? int(server_send2host_set_screenosd) : int(server_send2host_setsignalosd));
    SaveOsdReturn(isSuccess);
    if (isSuccess) {
        _isInit = true;
        UpdateScrnOsd();
    }
}

void CScrnOSDSetDlg::SaveOsdReturn(bool isSuccess)
{
    const bool silent = _isAutoApply && isSuccess;
    _isAutoApply = false;
    const sOSDParam& o = *_osdData->GetOSDParamData();
    if (isSuccess) {
        if (!silent)
            ToastDialog::popUp(tr("应用成功"), e_suc);
        if (isScrnMode())
            LOG_OUTPUT(2,
                       "Scrn_Osd_Param SetRes: %d, enable:%d, scrnID: %lld, osdID: %lld,bBold: %d, bItalic: %d, "
                       "bAnimate: %d, backColor: %ld, fontColor: %ld, fontSize: %d,alignType: %d, alpha: %d, "
                       "backScroll: %d, backType: %d, direction: %d, speed: %d,x: %d, y: %d, w: %d, h: %d, osdName: "
                       "%s, fontType: %s",
                       1, int(o.enable), o.scrnID, o.osdID, int(o.bBold), int(o.bItalic), int(o.bAnimate),
                       long(o.backColor), long(o.fontColor), o.fontSize, o.alignType, o.alpha, o.backScroll,
                       o.backType, o.direction, o.speed, o.x, o.y, o.w, o.h, o.osdName.c_str(), o.fontType.c_str());
        else
            LOG_OUTPUT(2,
                       "Signal_Osd_Param SetRes: %d, enable:%d, signalID: %lld,bBold: %d, bItalic: %d, bAnimate: %d, "
                       "backColor: %ld, fontColor: %ld, fontSize: %d,alignType: %d, alpha: %d, backScroll: %d, "
                       "backType: %d, direction: %d, speed: %d,x: %d, y: %d, w: %d, h: %d, osdName: %s, fontType: %s",
                       1, int(o.enable), o.signalID, int(o.bBold), int(o.bItalic), int(o.bAnimate),
                       long(o.backColor), long(o.fontColor), o.fontSize, o.alignType, o.alpha, o.backScroll,
                       o.backType, o.direction, o.speed, o.x, o.y, o.w, o.h, o.osdName.c_str(), o.fontType.c_str());
        // The pictures stay held: their packets may still be leaving, and
        // the manager may ask for some again after answering the record.
    } else {
        _osdObserver->ClearOsdPicData();
        CMessageDialog::showModal(tr("应用失败"), e_warning);
    }
}

void CScrnOSDSetDlg::UpdateScrnOsd()
{
    if (isScrnMode())
        _osdWidgetJob->getScrnOSDEnable(_scrnData->getCurScrnID());
}

void CScrnOSDSetDlg::onOSDInfoBack(quint64 serial, const sScrnOSDWithPic& osd)
{
    // Its item's OSD fills the dialog whichever read brought it (its own,
    // or an earlier read's late answer), only until the first came: a later
    // one never replaces what is being edited.
    if (_readSettled || !namesItem(osd.scrnOSD))
        return;
    LOG_OUTPUT(2, "OSD read back (request serial %llu%s)", static_cast<unsigned long long>(serial),
               isOwnRead(serial) ? "" : ", not one of the dialog's reads");
    _readSettled = true;
    _osdData->applyRead(osd);
    if (_awaitingOSD)
        setAwaitingOSD(false);
    _isInit = true;
    UpdateOSDParam();
}

void CScrnOSDSetDlg::onSignalOSDAbsent(quint64 serial)
{
    // "No logo" names no signal: only the answer to one of the dialog's own
    // reads says that its signal has none.
    if (_readSettled || !isOwnRead(serial))
        return;
    noLogoSaid(serial);
}

void CScrnOSDSetDlg::noLogoSaid(quint64 serial)
{
    // A copy of another signal's answer, or a reply sent unasked, taken by
    // the dialog's read looks just the same: the defaults would erase the
    // signal's logo. Only a read asked after the first "no logo" was taken,
    // saying so too, lets them be applied.
    if (_confirmFromSerial != 0 && serial >= _confirmFromSerial) {
        applyDefaults();
        return;
    }
    if (_confirmFromSerial == 0)
        confirmNoLogo();
}

void CScrnOSDSetDlg::confirmNoLogo()
{
    if (isScrnMode() || _readSettled || _confirmFromSerial != 0)
        return;
    LOG_OUTPUT(2, "signal %lld: the manager said it has no logo; read once more before the defaults are applied",
               static_cast<long long>(_readSignalID));
    _confirmFromSerial = COpenRequests::getInstance().nextSerial();
    // The dialog shows the defaults it holds and waits, with nothing to edit.
    setAwaitingOSD(true);
    _osdFontParamWidget->InitOSDFontParam();
    SetTipsText(tr("该信号源暂无台标，正在再次确认，请稍候"));
    UpdateOSDParam();
    // Waited for, as the first read: a refusal reaches only the waiter. A
    // logo or "no logo" comes through the observer; while none comes the
    // signal is read again at the pages' pace.
    const COutcome outcome = readOSD();
    switch (outcome.kind()) {
    case COutcome::EKind::Refused:
        applyDefaults();
        return;
    case COutcome::EKind::Done:
    case COutcome::EKind::Unanswered:
    case COutcome::EKind::NotSent:
        break;
    }
    scheduleReadAgain();
}

void CScrnOSDSetDlg::strayAnswer(int requestCode, qint64 item)
{
    // One of the code's answers was taken by a read it did not answer, and
    // this dialog's item was the last read: read it again now, while it
    // still waits for its OSD.
    const bool mine = isScrnMode() ? requestCode == host_get_scrnosd && item == _readOsdID
                                   : requestCode == host_get_signal_osd && item == _readSignalID;
    if (mine && !_readSettled)
        readAgain();
}

void CScrnOSDSetDlg::onOSDReadRefused(quint64 serial)
{
    // A refusal in the read's wait is told by its outcome; here the late
    // refusal of one of the dialog's reads, or of a read made again.
    if (_readSettled || !_awaitingOSD || !isOwnRead(serial))
        return;
    if (!isScrnMode()) {
        noLogoSaid(serial);
        return;
    }
    LOG_OUTPUT(3, "OSD %lld of wall %lld: the manager refused its read; read again at the pages' pace",
               static_cast<long long>(_readOsdID), static_cast<long long>(_readScrnID));
    // Told once; the dialog keeps waiting, and reading, until closed.
    if (!_lateRefusalTold) {
        _lateRefusalTold = true;
        CMessageDialog::showModal(tr("获取屏组OSD失败，请重新打开获取"), e_warning);
    }
}

void CScrnOSDSetDlg::applyDefaults()
{
    // The manager holds no logo for the signal (its own read said so, or
    // was refused): the defaults are applied once, silently on success, so
    // the dialog edits a stored record.
    if (isScrnMode() || _autoApplyDone || _isInit || _readSettled)
        return;
    _readSettled = true;
    if (_awaitingOSD)
        setAwaitingOSD(false);
    _autoApplyDone = true;
    _isAutoApply = true;
    SaveCurOSD();
}
