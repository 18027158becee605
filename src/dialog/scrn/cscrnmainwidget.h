#pragma once
// The frame around the wall canvas: a ruler above and one to the left, the
// scrolling canvas, the zoom float in the top-right corner, the loop tip in
// the bottom-right corner and the position label of a guide line being
// dragged. It works out the wall's fit scale, turns Ctrl+wheel and the
// float's buttons into zoom steps, keeps the rulers in step with scrolling,
// zoom and guide lines, and fetches the wall's OSD and background picture
// when another screen group is shown.

#include <QFrame>

#include <memory>

class CLoopTipsWidget;
class CScaleWidget;
class CScrnBgpicObserver;
class CScrnOsdObserver;
class CScrnScaleFloatWidget;
class CScrnViewWidget;
class CScrnWidgetData;
class CScrollArea;
class CCanvasRefusalTip;
class QLabel;

class CScrnMainWidget : public QFrame
{
    Q_OBJECT
public:
    // A shown screen group is drawn on the canvas this long later (the
    // same wall by difference, keeping the window selection).
    static constexpr int kCanvasDelayMs = 20;

    CScrnMainWidget(CScrnWidgetData* pScrnData, QWidget* parent = nullptr);
    ~CScrnMainWidget() override;

    void scrnChanged(int64_t scrnID);
    // The chosen wall while its description is awaited: drawn from what the
    // model last knew of it, without its banner (the banner's picture is
    // held for one wall only); a wall never described shows no wall at all.
    // Sends nothing: scrnChanged follows with the description.
    void showAwaited(int64_t scrnID);
    // The note over the canvas that the shown wall awaits its description,
    // or that the manager refused it (or sent one that cannot be read) and
    // it is read again. It sits below the band where toasts show, so that a
    // tip shown meanwhile leaves it readable.
    void showWaitNote(bool lastKnown, bool refused = false);
    void hideWaitNote();
    void SetEnableCtl(bool enable);
    // The shown wall may only be looked at: a signal dropped on the canvas
    // shows why nothing happens.
    void setViewOnly(bool viewOnly);
    bool isViewOnly() const;
    // The shown wall's description is awaited: a signal dropped on the
    // canvas or a press on a window says so, whatever the rights.
    void setAwaited(bool awaited);
    bool isAwaited() const;
    void sceneOpened(int64_t sceneID);
    void updateLoopTipsDlg();
    void getScrnCurOSDUsedInfo();
    void getScrnCurBackPicEnable();
    // The tool bar changed that window's rectangle in the model.
    void wndPosChanged(qint64 wndID);
    void wndLayerChanged();
    void wndLockChanged();
    void updateSpliteline();
    double ResetScale(int64_t scrnID);
    // The scale at which the wall fits the frame as it is now, 0 when the
    // wall has no size or the frame no room for it.
    double fitScale(int64_t scrnID) const;
    // Fits the current wall to the frame's present size again; a zoom step
    // the operator chose stays the same share of the new fit.
    void refitCurrentWall();
    void UpdateScaleWidgetScale();
    void clearScaleState();

    CScrnViewWidget* canvas() const { return m_pScrnWnd; }
    CScrnScaleFloatWidget* scaleFloat() const { return m_pScaleWidget; }
    CLoopTipsWidget* loopTip() const { return m_pLoopTipWidget; }
    CScaleWidget* horizontalRuler() const { return m_pScaleHorizontalDlg; }
    CScaleWidget* verticalRuler() const { return m_pScaleVerticalDlg; }
    CScrollArea* scrollArea() const { return m_pScrollArea; }
    QLabel* splitPosLabel() const { return _curSplitPosShow; }
    QLabel* waitNote() const { return m_pWaitNote; }

signals:
    void curWndChanged(bool posChange = true);
    void sigStopCurLoop();

public slots:
    // The wall's OSD or background switch the model holds is drawn (a
    // dialog set it as asked).
    void showOSDSwitch();
    void showBgpicSwitch();
    void onPreviewChanged();
    void OnClearScrnWndPaint();
    void OnUpdateWndSelectState(bool release = true);
    void onStopCurLoop();
    void ScreenScaleChanged(bool resetScale);
    void scaleWidgetStartXChanged(int x);
    void scaleWidgetStartYChanged(int y);
    void onPressSpliteline(bool bHori, int pos);
    void setSelectSplitline(bool bHori, int pos);
    void onMoveSpliteline(int lineIndex);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onCurScrnOSDUsedDataBack();
    void onOSDDataBack();
    void onCurBgpicEnableBack();
    void onCurBgpicDataBack();
    void updateScaleSpliteline();
    void placeLoopTip();
    void placeWaitNote();
    void applyRefusal();
    // Rulers and zoom float are shown only for a wall with a size.
    void showWallFrame(bool shown);

    CScaleWidget* m_pScaleHorizontalDlg = nullptr;
    CScaleWidget* m_pScaleVerticalDlg = nullptr;
    CScrollArea* m_pScrollArea = nullptr;
    CScrnViewWidget* m_pScrnWnd = nullptr;
    CScrnScaleFloatWidget* m_pScaleWidget = nullptr;
    CLoopTipsWidget* m_pLoopTipWidget = nullptr;
    QLabel* _curSplitPosShow = nullptr;
    QLabel* m_pWaitNote = nullptr;
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
    CCanvasRefusalTip* m_pRefusalTip = nullptr;
    std::unique_ptr<CScrnOsdObserver> m_pOSDObserver;
    std::unique_ptr<CScrnBgpicObserver> m_pBgPicObserver;
    bool m_bCurGetOSD = false;
    bool m_viewOnly = false;
    bool m_awaited = false;
};
