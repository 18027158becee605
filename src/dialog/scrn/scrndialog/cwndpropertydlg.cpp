/*
 * Edits one window's rectangle in _wndRect, the value the caller gets from getWndRect. InitWndData
 * has to run after construction to load the rectangle, the screen size and the ratio lock. Typing
 * leads to OnTextEdited, which limits the position, and the size too while the lock is off. The
 * end of editing leads to OnTextFinished, which limits the size and derives the other side while
 * the lock is on. _isEditing makes both slots return while the code itself fills the edits.
 */
#include "dialog/scrn/scrndialog/cwndpropertydlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "job/cscrnwidgetjob.h"
#include "logger/clogger.h"
#include "ui/clineedit.h"
#include "ui/ctoolbutton.h"

namespace {
const int kMinWidth = 192;
const int kMinHeight = 144;

QLabel* greyLabel(const QString& text, int height, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("greyLabel"));
    label->setFixedHeight(height);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

CLineEdit* numberEdit(QWidget* parent)
{
    auto* edit = new CLineEdit(parent);
    edit->setFixedHeight(28);
    edit->setKeyEnabled(true);
    return edit;
}

void fillEdit(CLineEdit* edit, double value, int min, int max)
{
    edit->setDefaultValue(int(value));
    edit->setRange(min, max);
    edit->setText(QString::number(value, 'g', 6));
}
} // namespace

// The edits are left unfilled here. pScrnData may be null, in which case InitWndData uses a fixed
// screen size.
CWndPropertyDlg::CWndPropertyDlg(CScrnWidgetData* pScrnData, int64_t wndID, QWidget* parent)
    : CCustomDialog(parent, e_null)
    , _scrnData(pScrnData)
    , _wndID(wndID)
{
    m_pTitle->setText(tr("窗口属性"));
    m_pSureButton->setText(tr("确定"));
    m_pCancelButton->setText(tr("取消"));

    auto* grid = new QGridLayout(m_pCustomWidget);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(32);
    grid->setVerticalSpacing(8);
    // Creation order is also the default tab order: width, height, X, Y.
    m_pWndW = numberEdit(m_pCustomWidget);
    m_pWndH = numberEdit(m_pCustomWidget);
    m_pWndX = numberEdit(m_pCustomWidget);
    m_pWndY = numberEdit(m_pCustomWidget);
    grid->addWidget(greyLabel(tr("窗口宽度"), 16, m_pCustomWidget), 0, 0);
    grid->addWidget(greyLabel(tr("窗口高度"), 16, m_pCustomWidget), 0, 1);
    grid->addWidget(m_pWndW, 1, 0);
    grid->addWidget(m_pWndH, 1, 1);
    grid->addWidget(greyLabel(tr("起始位置X"), 24, m_pCustomWidget), 2, 0);
    grid->addWidget(greyLabel(tr("起始位置Y"), 24, m_pCustomWidget), 2, 1);
    grid->addWidget(m_pWndX, 3, 0);
    grid->addWidget(m_pWndY, 3, 1);

    _keepRatioBtn = new CToolButton(m_pCustomWidget);
    _keepRatioBtn->setFixedSize(20, 20);
    _keepRatioBtn->setIconSize(QSize(20, 20));
    // The button is in no grid cell, so it is placed by hand between the two size edits. With the
    // rows at their fixed heights, the edits span 16 + 8 = 24 to 52, and the button 29 to 49.
    // Changing the label height or the spacing means moving it too.
    _keepRatioBtn->move(153, 29);
    _keepRatioBtn->raise();
    updateRatioButton();

    for (CLineEdit* edit : {m_pWndX, m_pWndY, m_pWndW, m_pWndH})
        connect(edit, &CLineEdit::sigTextEdited, this, &CWndPropertyDlg::OnTextEdited);
    // Only the size edits need this signal, since the position is settled while typing.
    connect(m_pWndW, &CLineEdit::sigEditingFinished, this, &CWndPropertyDlg::OnTextFinished);
    connect(m_pWndH, &CLineEdit::sigEditingFinished, this, &CWndPropertyDlg::OnTextFinished);
    connect(_keepRatioBtn, &QPushButton::clicked, this, &CWndPropertyDlg::OnCliekedKeepRatioBtn);
}

void CWndPropertyDlg::InitWndData()
{
    _isEditing = true;
    qint64 scrnID = 0;
    if (_scrnData) {
        scrnID = _scrnData->getCurScrnID();
        _wndRect = _scrnData->getScrnWndPos(scrnID, _wndID);
        _scrnSize = _scrnData->getScrnSize(scrnID);
        _isLockWHRatio = _scrnData->GetWndIsKeepWHRatio(scrnID, _wndID);
    } else {
        // Without a model the rectangle keeps its present value and the screen ID stays 0.
        _scrnSize = QSize(1920, 1080);
    }
    const int W = _scrnSize.width();
    const int H = _scrnSize.height();
    // The upper limit is the room from the window's left edge to the screen's right edge: 1920
    // wide with x at 500 leaves 1420.
    fillEdit(m_pWndW, _wndRect.width(), kMinWidth, int(W - _wndRect.x()));
    fillEdit(m_pWndH, _wndRect.height(), kMinHeight, int(H - _wndRect.y()));
    fillEdit(m_pWndX, _wndRect.x(), 0, W);
    fillEdit(m_pWndY, _wndRect.y(), 0, H);
    updateRatioButton();
    // The proportions are fixed here and not updated by later edits, so rounding errors do not
    // build up from one edit to the next.
    _wRatio = _wndRect.width();
    _hRatio = _wndRect.height();
    _isEditing = false;
}

// Limits the width, stores it with the left edge fixed, and rewrites the edit. The result is true
// when the value had to be changed, which tells OnTextFinished to derive the height's partner
// again. With a 1920 screen and x at 500, 100 becomes 192 and 1500 becomes 1420.
bool CWndPropertyDlg::WndWidthChange(int value)
{
    const int original = value;
    if (value < kMinWidth)
        value = kMinWidth;
    if (_wndRect.x() + value > _scrnSize.width())
        value = _scrnSize.width() - int(_wndRect.x());
    _wndRect.setWidth(value);
    m_pWndW->setText(QString::number(value));
    return value != original;
}

// The counterpart for the height, limited by kMinHeight and the room below y, with the same
// meaning of the result.
bool CWndPropertyDlg::WndHeightChange(int value)
{
    const int original = value;
    if (value < kMinHeight)
        value = kMinHeight;
    if (_wndRect.y() + value > _scrnSize.height())
        value = _scrnSize.height() - int(_wndRect.y());
    _wndRect.setHeight(value);
    m_pWndH->setText(QString::number(value));
    return value != original;
}

void CWndPropertyDlg::OnTextEdited()
{
    // The slot serves four edits and tells them apart by sender(), which is null on a direct call;
    // such a call does nothing.
    auto* edit = qobject_cast<CLineEdit*>(sender());
    if (_isEditing || !edit)
        return;
    int v = edit->text().toInt();
    const int W = _scrnSize.width();
    const int H = _scrnSize.height();
    if (edit == m_pWndX) {
        _wndRect.moveLeft(v);
        // QRectF::right() is x plus width, so a window that ends exactly at W fits. On a 1920
        // screen, a 400 wide window typed to 1600 would end at 2000 and is pulled back to 1520.
        if (_wndRect.right() > W) {
            v = W - int(_wndRect.width());
            _wndRect.moveLeft(v);
        }
        // A move changes the room left for the width, so the limit follows: x at 1520 on a 1920
        // screen leaves 400.
        m_pWndW->setRange(kMinWidth, int(W - _wndRect.x()));
        m_pWndX->setText(QString::number(v));
    } else if (edit == m_pWndY) {
        _wndRect.moveTop(v);
        if (_wndRect.bottom() > H) {
            v = H - int(_wndRect.height());
            _wndRect.moveTop(v);
        }
        m_pWndH->setRange(kMinHeight, int(H - _wndRect.y()));
        m_pWndY->setText(QString::number(v));
    } else if (edit == m_pWndW) {
        // With the lock on, the size waits for OnTextFinished, so the other side is not computed
        // from a half-typed number.
        if (!_isLockWHRatio)
            WndWidthChange(v);
    } else if (edit == m_pWndH) {
        if (!_isLockWHRatio)
            WndHeightChange(v);
    }
}

void CWndPropertyDlg::OnTextFinished()
{
    auto* edit = qobject_cast<CLineEdit*>(sender());
    if (_isEditing || (edit != m_pWndW && edit != m_pWndH))
        return;
    const int v = edit->text().toInt();
    // A window that opened 0 wide or high has no proportions to keep.
    const bool keepRatio = _isLockWHRatio && _wRatio > 0 && _hRatio > 0;
    const double r = keepRatio ? _wRatio / _hRatio : 1.0;
    if (edit == m_pWndW) {
        WndWidthChange(v);
        if (keepRatio) {
            _isEditing = true;
            // If the derived height does not fit, the width is derived back from the limited
            // height. Take a ratio of 2 on a 1920 by 1080 screen with the window at x 0, y 300:
            // width 1800 asks for height 900, only 780 fit, and the width becomes 1560.
            if (WndHeightChange(qRound(_wndRect.width() / r)))
                WndWidthChange(qRound(r * _wndRect.height()));
            _isEditing = false;
        }
    } else {
        WndHeightChange(v);
        if (keepRatio) {
            _isEditing = true;
            // The same two steps with the height leading.
            if (WndWidthChange(qRound(r * _wndRect.height())))
                WndHeightChange(qRound(_wndRect.width() / r));
            _isEditing = false;
        }
    }
}

void CWndPropertyDlg::OnCliekedKeepRatioBtn()
{
    // Switched before sending because the job needs the new value; a failed send switches it back
    // below.
    _isLockWHRatio = !_isLockWHRatio;
    const qint64 scrnID = _scrnData ? _scrnData->getCurScrnID() : 0;
    // With the model, which keeps the ratio asked over a description read before it.
    CScrnWidgetJob job(_scrnData);
    const bool sent = job.SetWndWHRatio(scrnID, _wndID, _isLockWHRatio);
    LOG_OUTPUT(2, "DLG_Wnd_KeepWHRatio: ScrnID: %lld, WndID: %lld; res is %d", (long long)scrnID, (long long)_wndID,
               sent ? 1 : 0);
    if (sent) {
        // The model takes the new flag only after the job was sent, so it and the icon keep the
        // old state on failure.
        if (_scrnData)
            _scrnData->SetWndIsKeepWHRatio(scrnID, _wndID, _isLockWHRatio);
        updateRatioButton();
        return;
    }
    _isLockWHRatio = !_isLockWHRatio;
    CMessageDialog::showModal(tr("保持宽高比设置失败"), e_warning);
}

void CWndPropertyDlg::updateRatioButton()
{
    if (_isLockWHRatio) {
        _keepRatioBtn->setIconPath(QStringLiteral(":/res/res/image/scrntool/keep_ratio.svg"));
        _keepRatioBtn->setGrayStyle();
    } else {
        _keepRatioBtn->setIconPath(QStringLiteral(":/res/res/image/scrntool/nokeep_ratio.svg"));
        _keepRatioBtn->SetBkgColor(Qt::transparent, Qt::transparent, Qt::transparent);
    }
}
