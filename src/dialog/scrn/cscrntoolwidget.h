#pragma once
// The bar under the wall canvas. For the current window it shows and edits
// the wall rectangle (X, Y, width, height), the keep-ratio flag and the
// stacking layer; for the screen group it opens the guide-line, OSD and
// background-picture dialogs, clears the screen and saves the wall as a
// preset; it also carries the page-wide preview switch and the signal group
// shown in the preview strip. Position, layer and guide-line changes go out
// through the container and the canvas; keep-ratio, clear and save through
// the bar's own job.
//
// Everything the bar does to a window is done to the window whose figures it
// shows (by its id), whichever read of the wall came meanwhile; when that
// window has left the wall the operator is told, and nothing is sent.

#include "core/cscrnwidgetdata.h"

#include <QFrame>

#include <memory>

class CBanWheelComboBox;
class CLineEdit;
class CScrnWidgetData;
class CScrnWidgetJob;
class CToolButton;
class CVertSpaceWidget;
class QCheckBox;
class QPushButton;

class CScrnToolWidget : public QFrame
{
    Q_OBJECT
public:
    static constexpr int SCRN_SCENE_MAX = 3000;
    static constexpr int SPACE = 8;
    static constexpr int s_marginRight = 16;

    enum eEditCtrl { e_edit_x = 0, e_edit_y, e_edit_w, e_edit_h, e_edit_count };
    enum eToolBtn {
        e_set_wh_ratio = 0,
        e_move_up,
        e_move_down,
        e_move_bottom,
        e_move_top,
        e_move_split_line,
        e_osd,
        e_back_pic,
        e_toolbtn_count
    };
    enum eWndProperty { e_wnd_pos = 0, e_wnd_layer, e_wnd_lock };

    CScrnToolWidget(CScrnWidgetData* pScrnData, QWidget* parent = nullptr);
    ~CScrnToolWidget() override;

    void setEnableCtl(bool enable);
    // The shown wall's description is awaited: a press on a button then
    // disabled says so.
    void setAwaited(bool awaited);
    void onScrnWndChanged(bool posChange);
    void UpdatePreviewState();
    void updateSignalGroup();
    // A guide grid of rows x columns (the guide dialog's answer) on the current screen.
    void applyGuideGrid(QSize rowsCols);

    CLineEdit* edit(eEditCtrl which) const { return m_pEdit[which]; }
    CToolButton* toolButton(eToolBtn which) const { return m_toolBtn[which]; }
    CVertSpaceWidget* firstSeparator() const { return m_pVertSpaceWidget; }
    QCheckBox* previewCheck() const { return m_pPreviewCheck; }
    CBanWheelComboBox* signalCombo() const { return m_pSignalCombox; }
    QPushButton* clearButton() const { return m_pClearScrnBtn; }
    QPushButton* saveButton() const { return m_pSaveSceneBtn; }
    bool isLockWHRatio() const { return _isLockWHRatio; }

signals:
    // `wndID`: the window the bar shows and changed.
    void wndPropertyChanged(int property, qint64 wndID);
    // A layer button pressed for the window the bar shows: the canvas
    // moves it and sends the wall's layers.
    void wndLayerMoveAsked(qint64 wndID, CScrnWidgetData::ELayerMove move);
    void sigUpdateSplitLine();
    void sigCurScrnOSDChanged();
    void sigCurScrnBgpicChanged();
    // A switch of the wall's OSD or background was set in its dialog.
    void sigCurScrnOSDSwitched();
    void sigCurScrnBgpicSwitched();
    void sigPreviewChanged();
    void signalPreviewGroupChanged(qint64 groupId);
    void saveScene();
    void SigClearScrnWndPaint();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initData();
    void updatePos();
    void updatePosLayerRight();
    void onTextEdited(const QString& text);
    void onTextFinished();
    bool WndWidthChange(QRectF& rect, int value);
    bool WndHeightChange(QRectF& rect, int value);
    int fitExtent(int value, int minimum, qreal start, int wallExtent, int edit, bool& replaced);
    void onToolBtnClicked();
    void OnSetWndWHRatio();
    void onScrnSplitLine();
    void onScrnOSD();
    void onScrnBackPic();
    void onSaveScene();
    void onClearScreen();
    void onPreviewStateChanged(int state);
    void onSignalCmbIndexChanged(int index);
    void OnReturnMouseRelease();
    void ResizeWidget();
    void setRatioButtonLook(bool keep);
    int editIndex(QObject* sender) const;
    // The window shown, when the wall holds it still; else 0, the operator
    // told if a window was shown.
    qint64 shownWndStillThere();

    int _allShowWidth = 0;
    CLineEdit* m_pEdit[e_edit_count] = {};
    CToolButton* m_toolBtn[e_toolbtn_count] = {};
    CVertSpaceWidget* m_pVertSpaceWidget = nullptr;
    QCheckBox* m_pPreviewCheck = nullptr;
    CBanWheelComboBox* m_pSignalCombox = nullptr;
    QPushButton* m_pClearScrnBtn = nullptr;
    QPushButton* m_pSaveSceneBtn = nullptr;
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
    std::unique_ptr<CScrnWidgetJob> m_pScrnJob;
    int64_t m_pCurSigGroupId = -1;
    int64_t m_shownWndID = 0; // the window whose figures the bar shows
    bool _isEditing = false;
    bool _isLockWHRatio = false;
    bool m_bEnable = true;
    bool m_awaited = false;
    qreal _wRatio = 1;
    qreal _hRatio = 1;
};
