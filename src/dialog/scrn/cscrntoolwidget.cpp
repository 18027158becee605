/*
 * Runs the tool bar for the current wall and its current window. updatePos shows the window's
 * figures and updatePosLayerRight sets what may be used; both record the window in m_shownWndID,
 * and later edits and window buttons act on that one after shownWndStillThere has confirmed it.
 * Typed figures are fitted to the wall, stored in the model and announced by wndPropertyChanged,
 * while layer moves are only asked for by signal. Ratio lock, scene saving and clearing go through
 * m_pScrnJob. While _isEditing is set the edit handlers return at once, so the bar's own writes do
 * not count as typing.
 */
#include "dialog/scrn/cscrntoolwidget.h"

#include "core/cconfig.h"
#include "core/appevent.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/toastdialog.h"
#include "dialog/customUI/cunansweredtip.h"
#include "dialog/scrn/cawaitedwalltip.h"
#include "dialog/scrn/cwndgonetip.h"
#include "dialog/scrn/scrndialog/cbgpicsetdlg.h"
#include "dialog/scrn/scrndialog/csavescenedlg.h"
#include "dialog/scrn/scrndialog/cscrnosdsetdlg.h"
#include "dialog/scrn/scrndialog/csplitlinelayoutdlg.h"
#include "job/cscrnwidgetjob.h"
#include "logger/clogger.h"
#include "sender/cautosync.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/clineedit.h"
#include "ui/ctoolbutton.h"
#include "ui/releaserelay.h"
#include "ui/cvertspacewidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {
constexpr int kMinWndWidth = 192;
constexpr int kMinWndHeight = 144;
constexpr int kEditWidthPx = 56;
constexpr int kEditHeightPx = 28;
constexpr int kToolButtonPx = 32;
constexpr int kRatioButtonPx = 20;
constexpr int kSeparatorHeightPx = 28;
constexpr int kCompactSpacePx = 3;
constexpr int kTooltipDurationMs = 43200000; // 12 h: the tip stays while the pointer rests

// Sets the figure unless shown already: an edit being typed in keeps its
// cursor when the same window is described again.
void showFigure(CLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

} // namespace

CScrnToolWidget::CScrnToolWidget(CScrnWidgetData* pScrnData, QWidget* parent)
    : QFrame(parent)
    , m_pScrnData(pScrnData)
    , m_pScrnJob(std::make_unique<CScrnWidgetJob>(pScrnData))
{
    setObjectName(QStringLiteral("topBorder"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(SPACE);
    layout->setAlignment(Qt::AlignVCenter);
    layout->addSpacing(SPACE);

    // Indexed by the e_edit_* values: the loop uses the same i for label and edit, so a changed
    // order would put a label beside the wrong figure.
    const QString labels[e_edit_count] = {QStringLiteral("X"), QStringLiteral("Y"), tr("宽"), tr("高")};
    for (int i = 0; i < e_edit_count; ++i) {
        auto* label = new QLabel(labels[i], this);
        label->setTextFormat(Qt::PlainText);
        m_pEdit[i] = new CLineEdit(this);
        m_pEdit[i]->setFixedSize(kEditWidthPx, kEditHeightPx);
        layout->addWidget(label);
        layout->addWidget(m_pEdit[i]);
        connect(m_pEdit[i], &CLineEdit::sigTextEdited, this, &CScrnToolWidget::onTextEdited);
        connect(m_pEdit[i], &CLineEdit::sigEditingFinished, this, &CScrnToolWidget::onTextFinished);
    }

    struct ToolButtonLook
    {
        eToolBtn which;
        const char* icon;
        QString tip;
    };
    // Each entry names its own slot, so the order here is free, but every slot needs an entry:
    // later loops use all of m_toolBtn without a null check.
    const ToolButtonLook looks[e_toolbtn_count] = {
        {e_set_wh_ratio, ":/res/res/image/scrntool/nokeep_ratio.svg", tr("宽高比")},
        {e_move_up, ":/res/res/image/scrntool/mv_up.svg", tr("上一层")},
        {e_move_down, ":/res/res/image/scrntool/mv_down.svg", tr("下一层")},
        {e_move_bottom, ":/res/res/image/scrntool/mv_bottom.svg", tr("置底")},
        {e_move_top, ":/res/res/image/scrntool/mv_top.svg", tr("置顶")},
        {e_move_split_line, ":/res/res/image/scrntool/splitline.svg", tr("参考线设置")},
        {e_osd, ":/res/res/image/scrntool/osd.svg", tr("OSD设置")},
        {e_back_pic, ":/res/res/image/scrntool/back_pic.svg", tr("底图设置")},
    };
    for (const ToolButtonLook& look : looks) {
        auto* button = new CToolButton(this);
        const int side = look.which == e_set_wh_ratio ? kRatioButtonPx : kToolButtonPx;
        button->setFixedSize(side, side);
        button->setIconPath(QString::fromLatin1(look.icon));
        button->setImageStyle();
        button->setToolTip(look.tip);
        button->setToolTipDuration(kTooltipDurationMs);
        m_toolBtn[look.which] = button;
        connect(button, &CToolButton::clicked, this, &CScrnToolWidget::onToolBtnClicked);
    }
    setRatioButtonLook(false);

    auto separator = [this] {
        auto* space = new CVertSpaceWidget(this);
        space->setFixedHeight(kSeparatorHeightPx);
        return space;
    };
    layout->addWidget(m_toolBtn[e_set_wh_ratio]);
    // Kept as a member because ResizeWidget hides it together with the layer buttons; the other
    // separators stay.
    m_pVertSpaceWidget = separator();
    layout->addWidget(m_pVertSpaceWidget);
    for (eToolBtn which : {e_move_up, e_move_down, e_move_top, e_move_bottom})
        layout->addWidget(m_toolBtn[which]);
    layout->addWidget(separator());
    for (eToolBtn which : {e_move_split_line, e_osd, e_back_pic})
        layout->addWidget(m_toolBtn[which]);
    layout->addWidget(separator());

    m_pPreviewCheck = new QCheckBox(tr("预监"), this);
    m_pPreviewCheck->setFixedHeight(26);
    layout->addWidget(m_pPreviewCheck);

    m_pSignalCombox = new CBanWheelComboBox(this);
    m_pSignalCombox->setFixedSize(102, 28);
    m_pSignalCombox->setComboboxShowHeight(136);
    m_pSignalCombox->setMaxVisibleItems(10);
    layout->addWidget(m_pSignalCombox);
    layout->addStretch();

    m_pClearScrnBtn = new QPushButton(tr("清空屏幕"), this);
    m_pSaveSceneBtn = new QPushButton(tr("保存场景"), this);
    for (QPushButton* button : {m_pClearScrnBtn, m_pSaveSceneBtn}) {
        button->setFixedSize(96, 28);
        button->setObjectName(QStringLiteral("blueButton"));
        layout->addWidget(button);
    }
    layout->addSpacing(s_marginRight);

    connect(m_pPreviewCheck, &QCheckBox::stateChanged, this, &CScrnToolWidget::onPreviewStateChanged);
    // A Qt button sends released before clicked, so the release is handed on before a click
    // handler blocks in its dialog's event loop.
    for (QPushButton* button : {static_cast<QPushButton*>(m_pClearScrnBtn), m_pSaveSceneBtn,
                                static_cast<QPushButton*>(m_toolBtn[e_move_split_line]),
                                static_cast<QPushButton*>(m_toolBtn[e_back_pic]),
                                static_cast<QPushButton*>(m_toolBtn[e_osd])})
        connect(button, &QPushButton::released, this, &CScrnToolWidget::OnReturnMouseRelease);
    connect(m_pClearScrnBtn, &QPushButton::clicked, this, &CScrnToolWidget::onClearScreen);
    connect(m_pSaveSceneBtn, &QPushButton::clicked, this, &CScrnToolWidget::onSaveScene);
    connect(this, &CScrnToolWidget::SigClearScrnWndPaint, AppEvent::getInstance(), &AppEvent::SigClearScrnWndPaint);
    // A disabled button gets no click, but its filters still see the press.
    for (QWidget* button : m_toolBtn)
        button->installEventFilter(this);
    m_pClearScrnBtn->installEventFilter(this);
    m_pSaveSceneBtn->installEventFilter(this);

    // A first figure from the tool buttons alone; showEvent replaces it by the total of all the
    // controls in the layout.
    for (CToolButton* button : m_toolBtn)
        _allShowWidth += button->width() + SPACE;
    initData();
}

CScrnToolWidget::~CScrnToolWidget() = default;

void CScrnToolWidget::initData()
{
    _isEditing = true;
    for (CLineEdit* edit : m_pEdit)
        edit->setText(QStringLiteral("0"));
    _isEditing = false;
    updateSignalGroup();
    updatePosLayerRight();
    UpdatePreviewState();
}

void CScrnToolWidget::setRatioButtonLook(bool keep)
{
    CToolButton* button = m_toolBtn[e_set_wh_ratio];
    if (keep) {
        button->setIconPath(QStringLiteral(":/res/res/image/scrntool/keep_ratio.svg"));
        button->setGrayStyle();
    } else {
        button->setIconPath(QStringLiteral(":/res/res/image/scrntool/nokeep_ratio.svg"));
        button->SetBkgColor(Qt::transparent, Qt::transparent, Qt::transparent);
    }
    button->update();
}

// Enabling switches all the buttons on and then lets updatePosLayerRight narrow that to what the
// shown window allows. m_bEnable has to be set first, because that method reads it. The edits only
// become writable here; whether they are enabled is decided there, so without a window they stay
// off.
void CScrnToolWidget::setEnableCtl(bool enable)
{
    m_bEnable = enable;
    for (CLineEdit* edit : m_pEdit)
        edit->setReadOnly(!enable);
    for (CToolButton* button : m_toolBtn)
        button->setEnabled(enable);
    m_pClearScrnBtn->setEnabled(enable);
    m_pSaveSceneBtn->setEnabled(enable);
    if (enable)
        updatePosLayerRight();
    else
        for (CLineEdit* edit : m_pEdit)
            edit->setEnabled(false);
}

void CScrnToolWidget::setAwaited(bool awaited)
{
    m_awaited = awaited;
}

// Explains why a greyed button does not react. The press is only watched, not swallowed: the base
// class gets the event either way.
bool CScrnToolWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (m_awaited && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        auto* button = qobject_cast<QWidget*>(watched);
        if (button && !button->isEnabled())
            CAwaitedWallTip::show();
    }
    return QFrame::eventFilter(watched, event);
}

// Does one half per call: figures and ranges, or the enabled state. A newly chosen window needs
// both, as neither half touches the other.
void CScrnToolWidget::onScrnWndChanged(bool posChange)
{
    if (posChange)
        updatePos();
    else
        updatePosLayerRight();
}

// Answers with the window whose figures are in the bar, which need not be the model's current one
// by now. Zero tells the caller to stop: silently when no window was shown, with the tip when the
// window has left the current wall since.
qint64 CScrnToolWidget::shownWndStillThere()
{
    if (m_shownWndID == 0)
        return 0;
    if (m_pScrnData->getScrnWnd(m_pScrnData->getCurScrnID(), m_shownWndID))
        return m_shownWndID;
    CWndGoneTip::show();
    return 0;
}

void CScrnToolWidget::updatePos()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const qint64 wndID = m_pScrnData->getCurWndID();
    const auto wnd = m_pScrnData->getScrnWnd(scrnID, wndID);
    m_shownWndID = wnd ? wndID : 0;
    if (!wnd) {
        // No window (none chosen, closed, or another wall): no figures of a
        // window that is gone; the enabling rule disables the edits.
        _isEditing = true;
        for (CLineEdit* edit : m_pEdit)
            edit->clear();
        _isEditing = false;
        return;
    }
    const QSize wall = m_pScrnData->getScrnSize(scrnID);
    const QRectF r = wnd->curPos;
    _isEditing = true;
    showFigure(m_pEdit[e_edit_x], QString::number(r.x(), 'g', 6));
    showFigure(m_pEdit[e_edit_y], QString::number(r.y(), 'g', 6));
    showFigure(m_pEdit[e_edit_w], QString::number(r.width(), 'g', 6));
    showFigure(m_pEdit[e_edit_h], QString::number(r.height(), 'g', 6));
    m_pEdit[e_edit_x]->setRange(0, wall.width());
    m_pEdit[e_edit_y]->setRange(0, wall.height());
    // The size may reach from the window's corner to the wall's end: at x 1000 on a wall 3840
    // wide, the width may be 192 to 2840.
    m_pEdit[e_edit_w]->setRange(kMinWndWidth, wall.width() - int(r.x()));
    m_pEdit[e_edit_h]->setRange(kMinWndHeight, wall.height() - int(r.y()));
    m_pEdit[e_edit_w]->setDefaultValue(int(r.width()));
    m_pEdit[e_edit_h]->setDefaultValue(int(r.height()));
    _isLockWHRatio = wnd->bKeepRatio;
    setRatioButtonLook(_isLockWHRatio);
    // onTextFinished takes the proportions to keep from these two, so under the ratio lock they
    // are those of the window as last shown here.
    _wRatio = r.width();
    _hRatio = r.height();
    _isEditing = false;
}

// Derives the enabled state from permission, window and lock. A window that is top and bottom at
// once has all four layer buttons off. isTop and isBottom are asked only for a window that may be
// edited.
void CScrnToolWidget::updatePosLayerRight()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const qint64 wndID = m_pScrnData->getCurWndID();
    const auto wnd = m_pScrnData->getScrnWnd(scrnID, wndID);
    m_shownWndID = wnd ? wndID : 0;
    // Without the permission (read-only right, a running loop, a switch
    // still waiting for its screen) nothing here may be edited.
    const bool handle = m_bEnable && wnd && !wnd->bLock;
    for (CLineEdit* edit : m_pEdit)
        edit->setEnabled(handle);
    m_toolBtn[e_set_wh_ratio]->setEnabled(handle);
    const bool top = handle && m_pScrnData->isTop(scrnID, wndID);
    const bool bottom = handle && m_pScrnData->isBottom(scrnID, wndID);
    m_toolBtn[e_move_up]->setEnabled(handle && !top);
    m_toolBtn[e_move_top]->setEnabled(handle && !top);
    m_toolBtn[e_move_down]->setEnabled(handle && !bottom);
    m_toolBtn[e_move_bottom]->setEnabled(handle && !bottom);
}

int CScrnToolWidget::editIndex(QObject* sender) const
{
    for (int i = 0; i < e_edit_count; ++i) {
        if (m_pEdit[i] == sender)
            return i;
    }
    return -1;
}

// Keeps the left edge and fits the width. The result tells whether the asked value was replaced,
// which onTextFinished uses to correct the other side.
bool CScrnToolWidget::WndWidthChange(QRectF& rect, int value)
{
    const int wallWidth = m_pScrnData->getScrnSize(m_pScrnData->getCurScrnID()).width();
    bool replaced = false;
    rect.setWidth(fitExtent(value, kMinWndWidth, rect.left(), wallWidth, e_edit_w, replaced));
    return replaced;
}

bool CScrnToolWidget::WndHeightChange(QRectF& rect, int value)
{
    const int wallHeight = m_pScrnData->getScrnSize(m_pScrnData->getCurScrnID()).height();
    bool replaced = false;
    rect.setHeight(fitExtent(value, kMinWndHeight, rect.top(), wallHeight, e_edit_h, replaced));
    return replaced;
}

// A width or height at least `minimum` that ends inside the wall, shown in
// its edit without counting as typing; `replaced` when it differs from `value`.
int CScrnToolWidget::fitExtent(int value, int minimum, qreal start, int wallExtent, int edit, bool& replaced)
{
    // A value equal to the minimum also sets `replaced`; under the ratio lock the other side is
    // then worked out again from it.
    if (value <= minimum) {
        value = minimum;
        replaced = true;
    }
    // Checked last, so the wall's end wins over the minimum: from 1800 on a wall of 1920, a width
    // of 192 becomes 120.
    if (start + value > wallExtent) {
        value = wallExtent - int(start);
        replaced = true;
    }
    // Restored, not cleared: onTextEdited and the locked branches of onTextFinished have set the
    // flag already and need it to outlast this call.
    const bool wasEditing = _isEditing;
    _isEditing = true;
    m_pEdit[edit]->setText(QString::number(value));
    _isEditing = wasEditing;
    return value;
}

// Handles typing as it goes. X and Y move the window at its full size; width and height follow at
// once only without the ratio lock, otherwise they wait for onTextFinished. Empty or non-numeric
// text counts as 0, as toInt gives it.
void CScrnToolWidget::onTextEdited(const QString& text)
{
    if (_isEditing)
        return;
    const int which = editIndex(sender());
    if (which < 0)
        return;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const qint64 wndID = shownWndStillThere();
    const auto wnd = m_pScrnData->getScrnWnd(scrnID, wndID);
    if (!wnd)
        return;
    const QSize wall = m_pScrnData->getScrnSize(scrnID);
    const QRectF stored = wnd->curPos;
    QRectF rect = stored;
    const int value = text.toInt();
    _isEditing = true;
    switch (which) {
    case e_edit_x:
        rect.moveLeft(value);
        // Pushed back inside the wall: a window 600 wide given x 1500 on a wall of 1920 would end
        // at 2100, so it goes to 1320 and the edit shows that.
        if (rect.right() > wall.width()) {
            rect.moveLeft(wall.width() - rect.width());
            m_pEdit[e_edit_x]->setText(QString::number(rect.left(), 'g', 6));
        }
        break;
    case e_edit_y:
        rect.moveTop(value);
        if (rect.bottom() > wall.height()) {
            rect.moveTop(wall.height() - rect.height());
            m_pEdit[e_edit_y]->setText(QString::number(rect.top(), 'g', 6));
        }
        break;
    case e_edit_w:
        if (!wnd->bKeepRatio)
            WndWidthChange(rect, value);
        break;
    case e_edit_h:
        if (!wnd->bKeepRatio)
            WndHeightChange(rect, value);
        break;
    default:
        break;
    }
    _isEditing = false;
    // Stored before it is announced, so a receiver that asks the model finds the new place. An
    // unchanged rectangle is neither stored nor announced.
    if (rect != stored) {
        m_pScrnData->setScrnWndPos(scrnID, wndID, rect);
        emit wndPropertyChanged(e_wnd_pos, wndID);
    }
}

void CScrnToolWidget::onTextFinished()
{
    if (_isEditing)
        return;
    const int which = editIndex(sender());
    if (which != e_edit_w && which != e_edit_h)
        return;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const qint64 wndID = shownWndStillThere();
    const auto wnd = m_pScrnData->getScrnWnd(scrnID, wndID);
    if (!wnd)
        return;
    const QRectF stored = wnd->curPos;
    QRectF rect = stored;
    const int value = m_pEdit[which]->text().toInt();
    // Width per height; a stored height of 0 gives 1.0 instead of a division by zero.
    const qreal k = _hRatio > 0 ? _wRatio / _hRatio : 1.0;
    if (which == e_edit_w) {
        WndWidthChange(rect, value);
        if (wnd->bKeepRatio) {
            _isEditing = true;
            // The height follows the ratio, and if it had to be fitted, the width is corrected
            // from it. Example with 16:9 and the window at 0, 400 on a wall of 1920 x 1080: a
            // width of 1600 asks for a height of 900, only 680 is left, and the width becomes
            // 1209.
            if (WndHeightChange(rect, qRound(rect.width() / k)))
                WndWidthChange(rect, qRound(k * rect.height()));
            _isEditing = false;
        }
    } else {
        WndHeightChange(rect, value);
        if (wnd->bKeepRatio) {
            _isEditing = true;
            if (WndWidthChange(rect, qRound(k * rect.height())))
                WndHeightChange(rect, qRound(rect.width() / k));
            _isEditing = false;
        }
    }
    if (rect != stored) {
        m_pScrnData->setScrnWndPos(scrnID, wndID, rect);
        emit wndPropertyChanged(e_wnd_pos, wndID);
    }
}

// Finds the button through sender(), so it works only as a slot. The first switch takes the
// actions that need no window or check for it themselves; the layer moves below need the shown
// window to be there still.
void CScrnToolWidget::onToolBtnClicked()
{
    if (!m_pScrnData)
        return;
    int which = -1;
    for (int i = 0; i < e_toolbtn_count; ++i) {
        if (m_toolBtn[i] == sender())
            which = i;
    }
    switch (which) {
    case e_set_wh_ratio:
        OnSetWndWHRatio();
        return;
    case e_move_split_line:
        onScrnSplitLine();
        return;
    case e_osd:
        onScrnOSD();
        return;
    case e_back_pic:
        onScrnBackPic();
        return;
    default:
        break;
    }
    const qint64 wndID = shownWndStillThere();
    if (wndID == 0)
        return;
    using EMove = CScrnWidgetData::ELayerMove;
    switch (which) {
    case e_move_up:
        emit wndLayerMoveAsked(wndID, EMove::Up);
        break;
    case e_move_down:
        emit wndLayerMoveAsked(wndID, EMove::Down);
        break;
    case e_move_bottom:
        emit wndLayerMoveAsked(wndID, EMove::Bottom);
        break;
    case e_move_top:
        emit wndLayerMoveAsked(wndID, EMove::Top);
        break;
    default:
        return;
    }
    updatePosLayerRight();
}

// The job is asked first, and the model and the button's look change only when it succeeds. On
// failure the flag set in advance is put back, so that bar and model stay in step.
void CScrnToolWidget::OnSetWndWHRatio()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    const qint64 wndID = shownWndStillThere();
    if (wndID == 0)
        return;
    const bool old = m_pScrnData->GetWndIsKeepWHRatio(scrnID, wndID);
    const bool keep = !old;
    _isLockWHRatio = keep;
    const bool res = m_pScrnJob->SetWndWHRatio(scrnID, wndID, keep);
    LOG_OUTPUT(2, "Tool_Wnd_KeepWHRatio: ScrnID: %lld, WndID: %lld; res is %d", (long long)scrnID,
               (long long)wndID, res ? 0 : -1);
    if (!res) {
        _isLockWHRatio = old;
        CMessageDialog::showModal(tr("保持宽高比设置失败"), e_warning);
        return;
    }
    m_pScrnData->SetWndIsKeepWHRatio(scrnID, wndID, keep);
    setRatioButtonLook(keep);
}

void CScrnToolWidget::onScrnSplitLine()
{
    CSplitlineLayoutDlg dlg(this);
    if (dlg.exec() == QDialog::Accepted)
        applyGuideGrid(dlg.getSelectType());
}

void CScrnToolWidget::applyGuideGrid(QSize rowsCols)
{
    // A grid without rows or columns is ignored and the guide lines in place stay. Three rows by
    // four columns arrive as QSize(3, 4) and are stored as QSize(4, 3).
    if (rowsCols.width() <= 0 || rowsCols.height() <= 0)
        return;
    // The dialog answers rows x columns; the model takes columns x rows.
    m_pScrnData->setScrnSpliteline(m_pScrnData->getCurScrnID(), QSize(rowsCols.height(), rowsCols.width()));
    emit sigUpdateSplitLine();
    LOG_OUTPUT(2, "Splitline_Select: row = %d， column = %d", rowsCols.width(), rowsCols.height());
}

// A result of 0, not Accepted, leads to the changed signal here. The switch signal is connected
// before InitOSDParam and exec, so one sent during either is passed on. If InitOSDParam returns
// false the dialog does not open.
void CScrnToolWidget::onScrnOSD()
{
    CScrnOSDSetDlg dlg(m_pScrnData);
    connect(&dlg, &CScrnOSDSetDlg::SigScrnOSDSwitched, this, &CScrnToolWidget::sigCurScrnOSDSwitched);
    if (dlg.InitOSDParam(0) && dlg.exec() == 0)
        emit sigCurScrnOSDChanged();
}

void CScrnToolWidget::onScrnBackPic()
{
    CBgPicSetDlg dlg(m_pScrnData, this);
    connect(&dlg, &CBgPicSetDlg::SigScrnBgpicSwitched, this, &CScrnToolWidget::sigCurScrnBgpicSwitched);
    if (dlg.exec() == 0)
        emit sigCurScrnBgpicChanged();
}

void CScrnToolWidget::onSaveScene()
{
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    if (m_pScrnData->GetSceneCount(scrnID) >= SCRN_SCENE_MAX) {
        CMessageDialog::showModal(tr("场景最大数量为 %1").arg(SCRN_SCENE_MAX), e_tip);
        return;
    }
    CSaveSceneDlg dlg(this);
    dlg.setFixedSize(318, 184);
    dlg.setNameList(m_pScrnData->getSceneNameList(scrnID));
    dlg.setDefaultName(tr("场景"));
    if (dlg.exec() != QDialog::Accepted)
        return;
    const qint64 sceneID = dlg.GetSceneID();
    QString name;
    bool isSaveOsd = false;
    bool isSavePic = false;
    dlg.GetSceneParamData(name, isSaveOsd, isSavePic);
    if (name.isEmpty())
        return;
    // There are three ends: done, unanswered (shownFor returns true and no warning follows), or
    // failed with the warning. The log line below records the last two alike as -1.
    const COutcome outcome = m_pScrnJob->saveScene(sceneID, name, isSaveOsd, isSavePic);
    if (outcome.isDone()) {
        emit saveScene();
        ToastDialog::popUp(tr("保存成功"), e_suc);
    } else if (!CUnansweredTip::shownFor(outcome)) {
        CMessageDialog::showModal(tr("保存失败"), e_warning);
    }
    LOG_OUTPUT(2, "Save_Scene SetRes: %d, sceneID: %lld, sceneName: %s", outcome.isDone() ? 0 : -1, (long long)sceneID,
               name.toUtf8().constData());
}

void CScrnToolWidget::onClearScreen()
{
    CDeleteConfirmDlg confirm(tr("清空屏幕"), tr("是否清空当前屏幕?"));
    if (confirm.exec() != 1)
        return;
    const qint64 scrnID = m_pScrnData->getCurScrnID();
    // Nothing is touched before the outcome is known: unless it is done, the wall's windows stay
    // in the model as they were.
    const COutcome outcome = m_pScrnJob->clearScrn(scrnID);
    if (outcome.isDone()) {
        // Nothing the operator asked of the windows before stays laid over
        // the wall, and a description read before the clear draws none back.
        m_pScrnData->deleteAllScrnWnd(scrnID);
        m_pScrnData->noteWallReplaced(scrnID, CAutoSync::getInstance().lastSerial());
        // The windows are out of the model by now, so whoever repaints on this signal finds the
        // wall empty. AppEvent passes it on, as connected in the constructor.
        emit SigClearScrnWndPaint();
        (void)m_pScrnJob->getSingleScrnInfo(scrnID, false);
        ToastDialog::popUp(tr("清空屏幕成功"), e_suc);
    } else if (!CUnansweredTip::shownFor(outcome)) {
        CMessageDialog::showModal(tr("清空屏幕失败"), e_warning);
    }
    LOG_OUTPUT(2, "Scrn_Clear SetRes: %d, scrnID: %lld", outcome.isDone() ? 0 : -1, (long long)scrnID);
}

void CScrnToolWidget::UpdatePreviewState()
{
    // Showing the stored setting must not count as a click: onPreviewStateChanged would write it
    // back and announce a change.
    const QSignalBlocker blocker(m_pPreviewCheck);
    m_pPreviewCheck->setChecked(CConfig::getInstance()->isScrnPreveiewOpen());
}

void CScrnToolWidget::onPreviewStateChanged(int state)
{
    const bool on = state == Qt::Checked;
    // Written before the signal goes out, so that a receiver reading the setting gets the new one.
    CConfig::getInstance()->setScrnPreviewOpen(on);
    emit sigPreviewChanged();
    OnReturnMouseRelease();
    LOG_OUTPUT(2, "Scrn_Preview: %d", on ? 1 : 0);
}

void CScrnToolWidget::updateSignalGroup()
{
    // Cut while the list is refilled: clear() and the first addItem change the index, and the
    // handler would take that for a choice and overwrite m_pCurSigGroupId, which is needed below
    // to find the group again.
    disconnect(m_pSignalCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &CScrnToolWidget::onSignalCmbIndexChanged);
    m_pSignalCombox->clear();
    m_pSignalCombox->addItem(tr("所有信号源"), QVariant::fromValue<qint64>(0));
    int current = 0;
    for (const sSignalGroupInfo& group : CSignalSource::getInstance()->getAllGroup()) {
        m_pSignalCombox->addItem(QString::fromStdString(group.groupName), QVariant::fromValue<qint64>(group.groupID));
        if (group.groupID == m_pCurSigGroupId)
            current = m_pSignalCombox->count() - 1;
    }
    connect(m_pSignalCombox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CScrnToolWidget::onSignalCmbIndexChanged);
    m_pSignalCombox->setCurrentIndex(current);
    // Called directly because setCurrentIndex stays silent when the index is the same. A group
    // that is gone falls back to the first entry with id 0, and that is announced. If the signal
    // has run the handler already, this second call returns early.
    onSignalCmbIndexChanged(current);
}

void CScrnToolWidget::onSignalCmbIndexChanged(int index)
{
    const qint64 id = m_pSignalCombox->itemData(index).toLongLong();
    if (id == m_pCurSigGroupId)
        return;
    m_pCurSigGroupId = id;
    emit signalPreviewGroupChanged(id);
}

void CScrnToolWidget::OnReturnMouseRelease()
{
    postMouseRelease(parentWidget());
}

void CScrnToolWidget::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    QFrame::mouseReleaseEvent(event);
}

// Measures the width needed with everything shown. Spacings and the stretch have no widget and add
// nothing. Hidden layer buttons are counted too, so hiding them does not shift the threshold
// ResizeWidget compares with.
void CScrnToolWidget::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    int total = 0;
    for (int i = 0; i < layout()->count(); ++i) {
        if (QWidget* widget = layout()->itemAt(i)->widget())
            total += widget->width() + SPACE;
    }
    _allShowWidth = total + s_marginRight;
    ResizeWidget();
}

void CScrnToolWidget::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    ResizeWidget();
}

void CScrnToolWidget::ResizeWidget()
{
    const bool hidden = width() < _allShowWidth;
    if (hidden != m_pVertSpaceWidget->isHidden()) {
        m_pVertSpaceWidget->setHidden(hidden);
        for (eToolBtn which : {e_move_up, e_move_down, e_move_top, e_move_bottom})
            m_toolBtn[which]->setHidden(hidden);
    }
    // Narrower still (the least window size): the gaps tighten, so that no
    // control is drawn over another or cut at the bar's end.
    auto* box = static_cast<QBoxLayout*>(layout());
    // Back to the normal gap before measuring: otherwise the minimum would be taken with the tight
    // gaps, and a bar made wider again would not get its normal ones back.
    box->setSpacing(SPACE);
    if (box->minimumSize().width() > width())
        box->setSpacing(kCompactSpacePx);
}
