#pragma once
// The OSD editor: a text banner with a plain-colour or picture background
// that the manager draws over a screen group (with a workspace model) or
// over one input signal as its logo overlay (without one). Apply-style: OK
// applies and keeps the dialog open, so its modal run always ends rejected.
//
// Applying hands copies of the record to the OSD observer, whose worker
// thread draws the pictures, sends the record and uploads the pictures. The
// manager's answer to the record reports the apply; the pictures stay held
// for its re-send requests until the next apply or the dialog closes, as
// that answer may come before their last packet has left. A failure is
// logged with its reason.
//
// The OSD to edit is read from the manager when the dialog opens. The dialog
// acts only on answers to its own reads: an OSD that names its item fills it
// (whichever of its reads, or an earlier dialog's, brought it), and "no
// logo" or a refusal, which name no item, count only when they answer one
// of its own reads (the serial of each read, CAutoSync::lastSerial, against
// the read a reply answers). While the read is not answered the dialog edits
// nothing and reads again at the pages' pace until answered or closed.

#include "dialog/scrn/scrndialog/capplaybasedlg.h"
#include "sender/coutcome.h"

#include <QElapsedTimer>
#include <QSize>

#include <vector>

class CLineEdit;
class COSDSetDlgData;
class CProgressDialog;
class CScrnOSDPreviewWidget;
class CScrnOSDSetWidgetObserver;
class CScrnOSDWidgetJob;
class CScrnWidgetData;
class OsdBackgParamWidget;
class OsdFontParamWidget;
class QTimer;
struct sOSDParam;
struct sScrnOSDWithPic;

class CScrnOSDSetDlg : public CApplayBaseDlg
{
    Q_OBJECT
public:
    static constexpr int OSD_MAX_H = 300;
    static constexpr int OSD_MAX_W = 8192;
    static constexpr int OSD_MIN_W_H = 16;
    static constexpr int OSD_SEND_TIME_S = 20;

    // A null model selects signal mode.
    explicit CScrnOSDSetDlg(CScrnWidgetData* scrnData);
    ~CScrnOSDSetDlg() override;

    // 0 for the screen group's OSD, a signal id in signal mode. False: the
    // dialog must not be shown. When the manager has not answered in time
    // the dialog shows, told so, with its controls off until the answer,
    // and reads again at the pages' pace meanwhile.
    bool InitOSDParam(long long signalID);

    void onOK() override;
    void onCancel() override;

    // How long an apply may take before it counts as failed; tests shorten it.
    void setSendTimeoutSeconds(double seconds) { m_sendTimeoutS = seconds; }

    COSDSetDlgData* osdData() const { return _osdData; }
    OsdFontParamWidget* fontWidget() const { return _osdFontParamWidget; }
    OsdBackgParamWidget* backgroundWidget() const { return _osdBackgParamWidget; }
    CScrnOSDPreviewWidget* previewWidget() const { return _osdPreviewWidget; }
    CScrnOSDSetWidgetObserver* observer() const { return _osdObserver; }
    CProgressDialog* progressDialog() const { return _progressDialog; }
    CLineEdit* positionEdit(int index) const;
    QSize osdMaxSize() const { return _osdMaxSize; }
    bool isInit() const { return _isInit; }
    bool isAwaitingOSD() const { return _awaitingOSD; }

signals:
    // The wall's OSD switch was set as asked (done, or not answered yet):
    // the page shows it so at once, as the dialog does.
    void SigScrnOSDSwitched(qint64 scrnID);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

protected slots:
    void onOSDEnable(bool enable);
    void OsdPosChanged();
    void UpdateOSDPreview();

private:
    void UpdateOSDParam();
    void initOSDShowWiget();
    void applyLimits(const QSize& reference);
    void SaveCurOSD();
    // The wall's OSD switch (1537), told by each of its outcomes.
    void onScrnOSDEnable(bool enable);
    // The switch, the record and the preview show `enable`.
    void showOSDEnable(bool enable);
    void SaveOsdReturn(bool isSuccess);
    void UpdateScrnOsd();
    void onSaveBack(bool isSuccess);
    // One read of the OSD to edit; its serial is kept as the dialog's own.
    COutcome readOSD();
    // Keeps the serial of one of its reads (0: none).
    void noteOwnRead(quint64 serial);
    // The next read while the OSD has not come, at the pages' pace.
    void scheduleReadAgain();
    void readAgain();
    bool isOwnRead(quint64 serial) const;
    bool namesItem(const sOSDParam& osd) const;
    // Read-back answers (the observer's), `serial` the read they answer.
    void onOSDInfoBack(quint64 serial, const sScrnOSDWithPic& osd);
    void onSignalOSDAbsent(quint64 serial);
    void onOSDReadRefused(quint64 serial);
    // The answer to the dialog's own read `serial` said the signal has no
    // logo (or refused it): the first such word has it read once more, a
    // read asked after it saying so too has the defaults applied.
    void noLogoSaid(quint64 serial);
    // Shows the defaults, waits, and reads the signal once more.
    void confirmNoLogo();
    // An answer of `requestCode` came with nothing of its code in flight
    // (COpenRequests::strayAnswer), the last read of it naming `item`.
    void strayAnswer(int requestCode, qint64 item);
    // The signal has no logo: the defaults are applied once.
    void applyDefaults();
    // The OSD has not come: nothing can be edited or applied until it does.
    void setAwaitingOSD(bool awaiting);
    bool isScrnMode() const { return _scrnData != nullptr; }

    QWidget* _osdShowWidget = nullptr;
    CScrnOSDPreviewWidget* _osdPreviewWidget = nullptr;
    CLineEdit* _editX = nullptr;
    CLineEdit* _editY = nullptr;
    CLineEdit* _editW = nullptr;
    CLineEdit* _editH = nullptr;
    OsdFontParamWidget* _osdFontParamWidget = nullptr;
    OsdBackgParamWidget* _osdBackgParamWidget = nullptr;
    CProgressDialog* _progressDialog = nullptr;
    QSize _osdMaxSize{OSD_MAX_W - OSD_MIN_W_H, OSD_MAX_H - OSD_MIN_W_H};
    CScrnWidgetData* _scrnData = nullptr; // not owned
    COSDSetDlgData* _osdData = nullptr;
    CScrnOSDWidgetJob* _osdWidgetJob = nullptr;
    CScrnOSDSetWidgetObserver* _osdObserver = nullptr;
    bool _isInit = false;
    bool _awaitingOSD = false;
    // "Not answered yet" is told when the dialog shows.
    bool _tellAwaitingOnShow = false;
    // The apply under way is the automatic first one of a signal without an
    // OSD: its success is not reported.
    bool _isAutoApply = false;
    bool _autoApplyDone = false;
    // What the dialog reads: the group and its OSD, or the signal.
    qint64 _readScrnID = 0;
    qint64 _readOsdID = 0;
    qint64 _readSignalID = 0;
    std::vector<quint64> _ownReads; // the serials of its reads, oldest first
    // The OSD came (or its absence, or nothing was to be read): later
    // answers never replace what is being edited.
    bool _readSettled = false;
    bool _lateRefusalTold = false;
    // The first serial of the reads asked after the first "no logo" was
    // taken (0: none taken yet): only their answer confirms it.
    quint64 _confirmFromSerial = 0;
    QTimer* _readAgainTimer = nullptr;
    QElapsedTimer _lastReadAt;
    double m_sendTimeoutS = OSD_SEND_TIME_S;
};
