/*
 * Edits the rectangle that a clipped signal takes from its source, for a new clip or an existing
 * one, and sends it to the manager. InitData has to run first: it loads m_pSignalInfo, the record
 * of the rectangle that typing and dragging both write to. Typing runs the Changed handlers during
 * an edit and the Finished handlers at its end, while a drag comes in through onCropSizeChanged
 * and onCropSizeFinish. m_bWriting and m_bMove stop numbers written by code from being handled as
 * typing. SendApplyData checks the name and sends a corrected copy of the rectangle.
 */
#include "dialog/signalList/csignalclipdlg.h"

#include "core/csignalsource.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/signalList/csignalcropwidget.h"
#include "job/csignalclipjob.h"
#include "job/csignallistwidgetjob.h"
#include "logger/clogger.h"
#include "ui/clineedit.h"
#include "ui/lineedit.h"
#include "ui/overridecursor.h"
#include "utils.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kFieldHeightPx = 28;
constexpr int kLabelHeightPx = 16;

// Rounds towards the lower even number, below zero as well: 7 gives 6 and -3 gives -4.
int evenDown(int value)
{
    return value % 2 != 0 ? value - 1 : value;
}

QLabel* fixedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedHeight(kLabelHeightPx);
    return label;
}

} // namespace

// The smallest clip side is the larger of base and the source side's fraction, both roundings
// going up so that it never falls below that fraction. With the eighth named in the tips, a side
// of 1000 gives 125 and then 126, if base is no larger.
int CSignalClipDlg::minClipSide(int sourceSide, int base)
{
    int side = std::max(base, int(std::ceil(sourceSide / double(W_H_MULTIPLE))));
    if (side % 2 != 0)
        ++side;
    return side;
}

// Works on a copy, so the dialog's own rectangle and fields stay as the operator left them. A
// source side of 0 or less counts as unknown and leaves that axis uncorrected.
sPosition CSignalClipDlg::sendRect(const sSignalInfo& info)
{
    sPosition p;
    p.w = info.clipW;
    p.h = info.clipH;
    p.x = info.clipX;
    p.y = info.clipY;
    // A width raised to the minimum near the right edge would reach past the
    // source: the manager gets a rectangle inside it.
    if (info.srcWidth > 0) {
        // The width is capped before x, so srcWidth - p.w cannot be negative. With a source 1920
        // wide, x 1800 and width 240 become x 1680; rounding x down to even keeps the right edge
        // inside.
        p.w = std::min(p.w, info.srcWidth);
        p.x = evenDown(std::max(0, std::min(p.x, info.srcWidth - p.w)));
    }
    if (info.srcHeight > 0) {
        p.h = std::min(p.h, info.srcHeight);
        p.y = std::max(0, std::min(p.y, info.srcHeight - p.h));
    }
    return p;
}

CSignalClipDlg::CSignalClipDlg(QWidget* parent)
    : CApplayBaseDlg(parent)
    , m_pSignalClipJob(new CSignalClipJob)
{
    setFixedSize(636, 384);
    if (!_customWidget)
        return; // the kit builds no frame without the main window
    m_pSureButton->setText(tr("确定"));
    _checkBox->hide();
    _titleLabel->show();

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(fixedLabel(tr("信号源名称"), _customWidget));
    left->addSpacing(8);
    _signalName = new LineEdit(_customWidget);
    _signalName->setFixedHeight(kFieldHeightPx);
    left->addWidget(_signalName);
    left->addSpacing(16);
    left->addWidget(fixedLabel(tr("输入源大小"), _customWidget));
    left->addSpacing(8);
    m_pEditSrc = new QLineEdit(_customWidget);
    m_pEditSrc->setReadOnly(true);
    m_pEditSrc->setFixedHeight(kFieldHeightPx);
    left->addWidget(m_pEditSrc);

    // Takes the member pointers by reference, so each call creates two fields and stores them in
    // the members named by the caller.
    auto addGrid = [&](const char* a, CLineEdit*& first, const char* b, CLineEdit*& second) {
        left->addSpacing(16);
        auto* grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(16);
        grid->setVerticalSpacing(8);
        grid->addWidget(fixedLabel(QString::fromLatin1(a), _customWidget), 0, 0);
        grid->addWidget(fixedLabel(QString::fromLatin1(b), _customWidget), 0, 1);
        first = new CLineEdit(_customWidget);
        second = new CLineEdit(_customWidget);
        first->setFixedHeight(kFieldHeightPx);
        second->setFixedHeight(kFieldHeightPx);
        grid->addWidget(first, 1, 0);
        grid->addWidget(second, 1, 1);
        left->addLayout(grid);
    };
    addGrid("X", m_pEditX, "Y", m_pEditY);
    addGrid("W", m_pEditW, "H", m_pEditH);
    left->addStretch();

    m_bWriting = true;
    m_pEditX->setDefaultValue(0);
    m_pEditY->setDefaultValue(0);
    m_pEditX->setText(QStringLiteral("0"));
    m_pEditY->setText(QStringLiteral("0"));
    m_pEditW->setText(QString::number(_minClipW));
    m_pEditH->setText(QString::number(_minClipH));
    m_bWriting = false;

    m_pRenderWidget = new CSignalCropWidget(m_pSignalInfo, _customWidget);
    m_pRenderWidget->setFixedSize(356, 256);

    auto* row = new QHBoxLayout(_customWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    row->addLayout(left);
    row->addWidget(m_pRenderWidget);

    // The Changed handlers follow the text while it is being typed and tolerate unfinished
    // numbers; the Finished handlers settle the entry. Connecting after the first texts are set
    // keeps those from reaching any handler.
    connect(m_pRenderWidget, &CSignalCropWidget::cropSizeChanged, this, &CSignalClipDlg::onCropSizeChanged);
    connect(m_pRenderWidget, &CSignalCropWidget::cropSizeFinish, this, &CSignalClipDlg::onCropSizeFinish);
    connect(m_pRenderWidget, &CSignalCropWidget::cropLeaveWidget, this, &CSignalClipDlg::setDlgCursor);
    connect(_signalName, &LineEdit::SigTextEdited, this, &CSignalClipDlg::OnSignalNameChanged);
    connect(m_pEditX, &CLineEdit::sigTextEdited, this, &CSignalClipDlg::positionXChanged);
    connect(m_pEditY, &CLineEdit::sigTextEdited, this, &CSignalClipDlg::positionYChanged);
    connect(m_pEditW, &CLineEdit::sigTextEdited, this, &CSignalClipDlg::positionWChanged);
    connect(m_pEditH, &CLineEdit::sigTextEdited, this, &CSignalClipDlg::positionHChanged);
    connect(m_pEditX, &CLineEdit::sigEditingFinished, this, &CSignalClipDlg::positionXFinished);
    connect(m_pEditY, &CLineEdit::sigEditingFinished, this, &CSignalClipDlg::positionYFinished);
    connect(m_pEditW, &CLineEdit::sigEditingFinished, this, &CSignalClipDlg::positionWFinished);
    connect(m_pEditH, &CLineEdit::sigEditingFinished, this, &CSignalClipDlg::positionHFinished);
}

CSignalClipDlg::~CSignalClipDlg()
{
    // The job is created in the initialiser list, before the constructor can return early, so it
    // exists even when the frame was not built.
    delete m_pSignalClipJob;
}

// Gives an empty string while the tip is hidden; isBuilt() is tested first so that the tip label
// is not touched in an unbuilt dialog.
QString CSignalClipDlg::tipsText() const
{
    return isBuilt() && GetTipsIsVisible() ? _tipsText->text() : QString();
}

// signalID means the clip itself when isClipSignal is true, and the source to cut from when it is
// false. A _clipSignalID of 0 marks a clip that does not exist yet.
void CSignalClipDlg::InitData(bool isClipSignal, int64_t signalID)
{
    if (!isBuilt())
        return;
    _isClipSignal = isClipSignal;
    CSignalSource::getInstance()->getDefSignal(signalID, m_pSignalInfo);
    if (isClipSignal) {
        _clipSignalID = signalID;
        _titleLabel->setText(tr("裁剪"));
        _signalName->setCurText(QString::fromStdString(m_pSignalInfo.signalName));
    } else {
        // The prefix uses 4 of the 16 characters, which leaves the first 12 of the source's name.
        _signalName->setCurText((QStringLiteral("cut-") + QString::fromStdString(m_pSignalInfo.signalName)).left(16));
        _titleLabel->setText(tr("新增裁剪"));
        _clipSignalID = 0;
        // The source's record serves as the template for the new clip: its own ID is cleared, the
        // source is noted in sourceID, and the rectangle starts as the whole picture.
        m_pSignalInfo.signalID = 0;
        m_pSignalInfo.sourceID = signalID;
        m_pSignalInfo.clipX = 0;
        m_pSignalInfo.clipY = 0;
        m_pSignalInfo.clipW = m_pSignalInfo.srcWidth;
        m_pSignalInfo.clipH = m_pSignalInfo.srcHeight;
    }
    // This comes first because it sets the minimum sides and corrects the rectangle that the next
    // two calls show.
    updateSrcSize();
    updateNumbers();
    updateCropArea();
}

// The name field is not in the list, so locking the rectangle and the confirm button leaves it as
// it was. The casts give the initialiser list one common type.
void CSignalClipDlg::setHandleEnable(bool enable)
{
    if (!isBuilt())
        return;
    for (QWidget* w : {static_cast<QWidget*>(m_pEditX), static_cast<QWidget*>(m_pEditY), static_cast<QWidget*>(m_pEditW),
                       static_cast<QWidget*>(m_pEditH), static_cast<QWidget*>(m_pRenderWidget),
                       static_cast<QWidget*>(m_pSureButton)})
        w->setEnabled(enable);
}

void CSignalClipDlg::setDlgCursor()
{
    setOverrideCursorShape(Qt::ArrowCursor);
}

// The Changed handlers return at once while m_bWriting is set, so a corrected number is not taken
// for a new edit.
void CSignalClipDlg::setField(CLineEdit* edit, int value)
{
    m_bWriting = true;
    edit->setText(QString::number(value));
    m_bWriting = false;
}

// Derives the minimum sides from the source size, then brings the stored rectangle into line with
// them, each axis on its own.
void CSignalClipDlg::updateSrcSize()
{
    sSignalInfo& s = m_pSignalInfo;
    m_pEditSrc->setText(QStringLiteral("%1x%2").arg(s.srcWidth).arg(s.srcHeight));
    _minClipW = minClipSide(s.srcWidth, _minClipW);
    _minClipH = minClipSide(s.srcHeight, _minClipH);
    m_pEditW->setDefaultValue(_minClipW);
    m_pEditH->setDefaultValue(_minClipH);
    // A single missing side resets both to the whole source. An x or y left over from before then
    // overshoots and is set to 0 by the checks below.
    if (s.clipW == 0 || s.clipH == 0) {
        s.clipW = s.srcWidth;
        s.clipH = s.srcHeight;
    }
    // A width that is too small is raised without moving x, so it may reach past the source until
    // sendRect shifts it. One that overshoots falls back to the full width: x 1000 with width 1000
    // in a 1920 source becomes x 0, width 1920.
    if (s.clipW < _minClipW) {
        s.clipW = _minClipW;
    } else if (s.clipX + s.clipW > s.srcWidth) {
        s.clipX = 0;
        s.clipW = s.srcWidth;
    }
    if (s.clipH < _minClipH) {
        s.clipH = _minClipH;
    } else if (s.clipY + s.clipH > s.srcHeight) {
        s.clipY = 0;
        s.clipH = s.srcHeight;
    }
}

// At a minimum of exactly 64 the tip names just the number; any other minimum is explained as an
// eighth of the source width.
void CSignalClipDlg::showWidthTip()
{
    SetTipsText(_minClipW == 64 ? tr("宽不小于 %1").arg(_minClipW) : tr("宽不小于输入源宽的1/8 (%1)").arg(_minClipW));
    SetTipsVisble(true);
}

void CSignalClipDlg::showHeightTip()
{
    SetTipsText(_minClipH == 66 ? tr("高不小于 %1").arg(_minClipH) : tr("高不小于输入源高的1/8 (%1)").arg(_minClipH));
    SetTipsVisble(true);
}

// Copies the stored rectangle into the fields without changing it. This can only bring a tip up;
// hiding it is left to the width and height handlers.
void CSignalClipDlg::updateNumbers()
{
    const sSignalInfo& s = m_pSignalInfo;
    setField(m_pEditX, s.clipX);
    setField(m_pEditY, s.clipY);
    setField(m_pEditW, s.clipW);
    setField(m_pEditH, s.clipH);
    if (s.clipW < _minClipW)
        showWidthTip();
    // Tested after the width, so when both sides are too small the height tip is the one set last.
    if (s.clipH < _minClipH)
        showHeightTip();
}

// Passes sourceID because signalID is 0 for a new clip.
void CSignalClipDlg::updateCropArea()
{
    m_pRenderWidget->initPicSize(m_pSignalInfo.sourceID);
}

// The limit counts bytes in the local encoding, not characters, so a name in a multi-byte script
// reaches it with fewer characters.
void CSignalClipDlg::OnSignalNameChanged(QString text)
{
    if (localByteLength(text) <= kNameMaxBytes)
        return;
    const int cursor = _signalName->cursorPosition();
    _signalName->setText(cutToLocalBytes(text, kNameMaxBytes));
    // Setting the text moves the cursor, so its old place is put back, limited to the end of the
    // shortened name.
    _signalName->setCursorPosition(std::min(cursor, _signalName->text().size()));
}

// Stores x while it leaves room for the width. A larger number is clamped only once the text is
// longer than m_bEditLen; a shorter one is not stored and waits for positionXFinished. With a
// source of 1920 and a width of 400, x 1600 is clamped to 1520.
void CSignalClipDlg::positionXChanged(QString)
{
    if (m_bMove || m_bWriting || m_pEditX->text().isEmpty() || m_pEditW->text().isEmpty())
        return;
    int left = m_pEditX->text().toInt();
    const int width = m_pEditW->text().toInt();
    if (left < m_pSignalInfo.srcWidth - width) {
        m_pSignalInfo.clipX = left;
    } else if (m_pEditX->text().size() > m_bEditLen) {
        left = evenDown(m_pSignalInfo.srcWidth - width);
        setField(m_pEditX, left);
        m_pSignalInfo.clipX = left;
    } else {
        return;
    }
    updateCropArea();
}

// Works like positionXChanged, but y may equal the limit and is not rounded to even: a source
// height of 1080 and a clip height of 401 allow y 679.
void CSignalClipDlg::positionYChanged(QString)
{
    if (m_bMove || m_bWriting || m_pEditY->text().isEmpty() || m_pEditH->text().isEmpty())
        return;
    int top = m_pEditY->text().toInt();
    const int height = m_pEditH->text().toInt();
    if (top <= m_pSignalInfo.srcHeight - height) {
        m_pSignalInfo.clipY = top;
    } else if (m_pEditY->text().size() > m_bEditLen) {
        top = m_pSignalInfo.srcHeight - height;
        setField(m_pEditY, top);
        m_pSignalInfo.clipY = top;
    } else {
        return;
    }
    updateCropArea();
}

// An empty X field reads as 0 here, so the width can be checked without it.
void CSignalClipDlg::positionWChanged(QString)
{
    if (m_bMove || m_bWriting || m_pEditW->text().isEmpty())
        return;
    const int left = m_pEditX->text().toInt();
    int width = m_pEditW->text().toInt();
    const bool longText = m_pEditW->text().size() > m_bEditLen;
    // Long text is cut to the room right of x: with a source of 1920 and x 101, that is 1819,
    // rounded to 1818. Short text that overshoots leaves the stored width alone until editing
    // ends.
    if (longText && left + width >= m_pSignalInfo.srcWidth) {
        width = evenDown(m_pSignalInfo.srcWidth - left);
        setField(m_pEditW, width);
    } else if (!longText && left + width > m_pSignalInfo.srcWidth) {
        return;
    }
    // A width below the minimum is still stored and shown, with the tip as a notice, because
    // raising it now would disturb a number being typed; positionWFinished raises it.
    if (width < _minClipW)
        showWidthTip();
    else
        SetTipsVisble(false);
    m_pSignalInfo.clipW = width;
    updateCropArea();
}

// The counterpart of positionWChanged, except that an empty Y field also stops it.
void CSignalClipDlg::positionHChanged(QString)
{
    if (m_bMove || m_bWriting || m_pEditY->text().isEmpty() || m_pEditH->text().isEmpty())
        return;
    const int top = m_pEditY->text().toInt();
    int height = m_pEditH->text().toInt();
    const bool longText = m_pEditH->text().size() > m_bEditLen;
    if (longText && top + height >= m_pSignalInfo.srcHeight) {
        height = evenDown(m_pSignalInfo.srcHeight - top);
        setField(m_pEditH, height);
    } else if (!longText && top + height > m_pSignalInfo.srcHeight) {
        return;
    }
    if (height < _minClipH)
        showHeightTip();
    else
        SetTipsVisble(false);
    m_pSignalInfo.clipH = height;
    updateCropArea();
}

// Settles x on an even number once editing ends: with a source of 1920 and a width of 401,
// anything from 1519 up becomes 1518. An emptied field keeps the last stored x.
void CSignalClipDlg::positionXFinished()
{
    if (m_pEditX->text().isEmpty())
        return;
    int left = m_pEditX->text().toInt();
    const int width = m_pEditW->text().toInt();
    if (left <= 0)
        left = 0;
    else if (left >= m_pSignalInfo.srcWidth - width)
        left = evenDown(m_pSignalInfo.srcWidth - width);
    else
        left = evenDown(left);
    setField(m_pEditX, left);
    m_pSignalInfo.clipX = left;
    updateCropArea();
}

// Unlike x, y keeps an odd value; only the limits at 0 and at the bottom edge are applied.
void CSignalClipDlg::positionYFinished()
{
    if (m_pEditY->text().isEmpty())
        return;
    int top = m_pEditY->text().toInt();
    const int height = m_pEditH->text().toInt();
    if (top <= 0)
        top = 0;
    else if (top >= m_pSignalInfo.srcHeight - height)
        top = m_pSignalInfo.srcHeight - height;
    setField(m_pEditY, top);
    m_pSignalInfo.clipY = top;
    updateCropArea();
}

// Raises a width below the minimum, or else cuts one that meets the right edge, and rounds the
// result to even. With a source of 1920 and x 1501, a width of 500 becomes 419 and then 418.
void CSignalClipDlg::positionWFinished()
{
    if (m_pEditW->text().isEmpty())
        return;
    const int left = m_pEditX->text().toInt();
    int width = m_pEditW->text().toInt();
    if (width < _minClipW)
        width = _minClipW;
    else if (left + width >= m_pSignalInfo.srcWidth)
        width = m_pSignalInfo.srcWidth - left;
    width = evenDown(width);
    setField(m_pEditW, width);
    m_pSignalInfo.clipW = width;
    // The tip stays while either side sits exactly at its minimum, so a width just raised to it
    // still has its explanation on screen.
    if (GetTipsIsVisible() && m_pSignalInfo.clipW != _minClipW && m_pSignalInfo.clipH != _minClipH)
        SetTipsVisble(false);
    updateCropArea();
}

// Follows positionWFinished for the height, reading y for the room that is left below it.
void CSignalClipDlg::positionHFinished()
{
    if (m_pEditH->text().isEmpty())
        return;
    const int top = m_pEditY->text().toInt();
    int height = m_pEditH->text().toInt();
    if (height < _minClipH)
        height = _minClipH;
    else if (top + height >= m_pSignalInfo.srcHeight)
        height = m_pSignalInfo.srcHeight - top;
    height = evenDown(height);
    setField(m_pEditH, height);
    m_pSignalInfo.clipH = height;
    if (GetTipsIsVisible() && m_pSignalInfo.clipW != _minClipW && m_pSignalInfo.clipH != _minClipH)
        SetTipsVisble(false);
    updateCropArea();
}

// Takes the rectangle from a drag, dropping fractions: 10.9 becomes 10. m_bMove stays set until
// onCropSizeFinish, and updateCropArea is not called because the change came from the crop widget
// itself.
void CSignalClipDlg::onCropSizeChanged(QRectF rect)
{
    m_bMove = true;
    m_pSignalInfo.clipX = int(rect.x());
    m_pSignalInfo.clipY = int(rect.y());
    m_pSignalInfo.clipW = int(rect.width());
    m_pSignalInfo.clipH = int(rect.height());
    updateNumbers();
}

// Puts the dragged rectangle through the same rules as typed numbers. Width and height go first
// because the limits for x and y are worked out from their fields.
void CSignalClipDlg::onCropSizeFinish()
{
    m_bMove = false;
    positionWFinished();
    positionHFinished();
    positionXFinished();
    positionYFinished();
}

void CSignalClipDlg::onOK()
{
    SendApplyData();
}

// Both name checks come before anything is sent, and a failed one returns with the dialog still
// open and its entries kept.
void CSignalClipDlg::SendApplyData()
{
    if (!isBuilt())
        return;
    const QString name = _signalName->text();
    if (name.isEmpty()) {
        CMessageDialog::showModal(tr("名称不能为空，请重新输入"), e_tip, this);
        return;
    }
    if (CSignalSource::getInstance()->isDuplicateSignalName(name, _clipSignalID)) {
        CMessageDialog::showModal(tr("名称已重复，请重新输入"), e_tip, this);
        return;
    }
    SignalClipInfo clip;
    clip.copySignalId = _clipSignalID;
    clip.sourceSignalID = m_pSignalInfo.sourceID;
    clip.name = name.toUtf8().toStdString();
    // The corrected rectangle goes into the request and the log line, not back into the fields.
    clip.position = sendRect(m_pSignalInfo);
    const COutcome outcome = m_pSignalClipJob->ClipSignal(clip);
    // Held in a variable so that the bytes behind constData() outlive the logging call.
    const QByteArray title = (_isClipSignal ? tr("裁剪") : tr("新增裁剪")).toUtf8();
    logOutput("[<%s> %s:%d]%s SetRes: %d, signalID: %lld, clipX: %d, clipY: %d, clipW: %d, clipH: %d", 2, "csignalclipdlg",
              "SendApplyData", __LINE__, title.constData(), outcome.managerCode(), (long long)_clipSignalID, clip.position.x, clip.position.y,
              clip.position.w, clip.position.h);
    // Once the manager has confirmed the clip, the signal list is requested again before the
    // dialog closes.
    if (outcome.isDone()) {
        (void)CSignalListWidgetJob().getSigSrcGroupInfo(false);
        ToastDialog::popUp(tr("裁剪成功"), e_suc);
        accept();
    } else if (CUnansweredTip::shownFor(outcome)) {
        // The manager may still make it: applying again would send it twice.
        // The late answer has the signals read again.
        accept();
    } else {
        // The dialog stays open after a definite failure, so the operator can change the entries
        // and apply again.
        CMessageDialog::showModal(tr("裁剪失败"), e_warning, this);
    }
}
