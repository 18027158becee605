#pragma once
// The wall of the current screen group at the current zoom: one window item
// per window, the OSD banner, the background picture, the guide lines, the
// outline of a signal dragged over it, the window menu and the volume
// slider. It mirrors the workspace model and sends every change through its
// own job.
//
// Items leave by hide, unregister and deleteLater, never by delete: a menu,
// a dialog or the lock animation may still be running inside one of the
// item's handlers when the canvas closes or rebuilds it.
//
// A description of the wall shown (a read that settles the operator's own
// move or close, another client's push, a late answer's or a stray's read,
// a renewal's, the wall chosen again) is applied by difference: the items
// of windows that did not change are kept, so the current window stays
// current while the wall holds it, and the item under the operator's hand
// (a drag or resize with the button down) is left as the hand moves it;
// what the description says of that window is applied at the release. A
// hold that ends without its release (the window menu takes it, the canvas
// is disabled, a loop takes the wall, the wall or the item goes) sends
// nothing, and the window is drawn at once where the manager holds it. The
// window menu, the tool bar and the window-property dialog act on the
// window they show, by its id: one that left the wall meanwhile is told to
// the operator, and nothing is sent for it.

#include "core/cscrnwidgetdata.h"
#include "cprotocoldata.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QHash>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CLayerOperation;
class COSDRenderWidget;
class CReplaceSignalTips;
class CScrnWidgetJob;
class CScrnWndMovingWidget;
class CScrnWndWidget;
class QMenu;
class QMimeData;
class QTimer;
class WndVolumeSlider;

// One guide line of the wall in wall pixels: a horizontal one at (0, y), a
// vertical one at (x, 0).
struct sSplitlineItem
{
    bool bHori = false;
    int x = 0;
    int y = 0;
};

class CScrnViewWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int VOLUME_HEIGHT = 112;
    static constexpr int kVolumeWidth = 68;
    static constexpr int kHoverTickMs = 100;
    static constexpr int kHoverTicksToArm = 8;

    CScrnViewWidget(CScrnWidgetData* pScrnData, QWidget* parent = nullptr);
    ~CScrnViewWidget() override;

    // Shows the wall from the model: another wall anew (no window current),
    // the wall shown by difference (see above).
    void scrnChanged(int64_t scrnID);
    // Shows no wall: no windows, guide lines, banner or picture, and the
    // canvas hidden. For a chosen wall whose description has not come yet.
    void clearWall();
    void sceneOpened(int64_t sceneID);
    // A window's creation awaited was answered or given up (`refused`: the
    // model holds it no more, and the canvas lets it go).
    void wndCreateSettled(int64_t scrnID, int64_t wndID, bool refused);
    // A read that shows what became of the window's creation, unanswered
    // still, does not hold it: it leaves the canvas, and the operator is told.
    void wndCreateNotHeld(int64_t scrnID, int64_t wndID);
    // The same for a move or close (`change`, a CScrnWidgetData::EWndChange)
    // of the window: drawn back as the read shows it, and told.
    void wndChangeNotHeld(int64_t scrnID, int64_t wndID, int change);
    // A change told as not held was carried out by the manager after all:
    // the wall's read draws it; the operator is told it was his own.
    void wndChangeCarriedOutLate(int64_t scrnID, int64_t wndID, int change);
    void refreshScale();
    void refreshSpliteline();
    void moveSpliteline();
    void curSelSpliteChanged();
    void wndPosChanged();
    // The window's rectangle was changed in the model by the tool bar or the
    // window-property dialog, which show that window: it is sent.
    void wndPosChanged(int64_t wndID);
    void wndLayerChanged(bool sendLayer);
    // Moves the window in the stacking order (the window menu's and the tool
    // bar's layer entries) and sends the wall's layers.
    void moveLayer(int64_t wndID, CScrnWidgetData::ELayerMove move);
    // Presses kept until the read a push brought is applied (tests).
    int heldPressCount() const { return int(m_heldPresses.size()); }
    void setPreview(bool on);
    void updateCurOSD();
    void updateCurBgpic();
    void deleteAllScrnWnd();
    void addScrnWnd(int64_t signalID, QRect rtWall);

    // For the page and the tests.
    QList<CScrnWndWidget*> wndItems() const;
    CScrnWndWidget* findWnd(int64_t wndID) const;
    CScrnWndMovingWidget* movingWidget() const { return m_pScrnWndMoving; }
    CReplaceSignalTips* replaceTips() const;
    WndVolumeSlider* volumeSlider() const { return _volumeSlider; }
    COSDRenderWidget* osdWidget() const { return m_pOSDRenderWidget; }
    // The wall-sized pictures made so far (background decoded, background
    // drawn at the view's size, banner drawn); a refresh that changes
    // neither makes none.
    int picturesMade() const { return m_picturesMade; }
    // The window menu, not yet shown; edition: the build's (CConfig::GetVersionType).
    QMenu* buildWndMenu(int64_t wndID, int edition);
    bool isDragArmed() const;
    // Ends every drag or resize under way on the canvas without sending it
    // (CScrnWndWidget::abandonHold); true when one was.
    bool endHolds();
    // Whether the wall shown holds the window still; when not, the operator
    // is told that it left and nothing is to be sent for it.
    bool wndStillShown(int64_t wndID) const;
    bool isHoverTimerRunning() const;

    // Reading the drag payload: only the text form of a signal id above 0.
    static bool readDragSignal(const QMimeData* mime, int64_t& signalID);
    static int readDragSize(const QMimeData* mime);

signals:
    void curWndChanged(bool posChange = true);

public slots:
    void onWndLockChanged();
    void lockWnd(int64_t wndID);
    void onCurWndChanged(int64_t wndID);
    void onDeleteWnd(int64_t wndID);
    void onWndPosChanged(int64_t wndID);
    void onWndMenu(int64_t wndID);
    void OnSetWndSignalVolume(int64_t wndID);
    void onSignalChanged();
    void onDragTimerOut();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Brings the items in line with the model's windows of the wall shown:
    // an item per window, kept where the window was kept, placed, repainted
    // and stacked only where that changed.
    void syncItems();
    // The item's button came up: a description held back for it is applied.
    void onItemReleased(int64_t wndID);
    // The item's hold ended without its release: drawn as the model holds it.
    void onHoldAbandoned(int64_t wndID);
    CScrnWndWidget* genScrnWnd(const sScrnWnd& wnd, bool show = true);
    // Takes the item out of the canvas's lists and lets it go.
    void takeItem(CScrnWndWidget* item);
    void deleteScrnWnd(int64_t wndID);
    // Sends the window's position as the model holds it and notes it asked.
    bool sendMove(int64_t wndID);
    void releaseItem(CScrnWndWidget* item);
    // Stacks the items by layer, highest in front; only when the order
    // differs from the one stacked last, unless `force`.
    bool stackItems(bool force);
    void initSpliteline();
    void updateOSDParam();
    void destroyOSD();
    // Keeps the OSD banner in front of the window items.
    void raiseBanner();
    void ReplaceSignalTips(bool isShow);
    CReplaceSignalTips* replaceSignalTip();
    void genMovingWidget();
    void destroyMovingWidget();
    // What a drag shows goes (outline, replace tip, candidate); the hover
    // timer runs on for a drag still over the canvas.
    void clearDragMarks();
    // The drag is over for the canvas: its marks go and the timer stops.
    void endDrag();
    // While a loop runs or the canvas is disabled no drop is taken.
    bool dropsRefused() const;
    QRectF genWndPos(int mousex, int mousey) const;
    bool isContainWnd(QPoint& pos, const QRectF& rtScale) const;
    int64_t containWndID(QPoint& pos, const QRectF& rtScale) const;
    QRectF viewRect(const QRectF& wallRect) const;
    void openWndPropertyDlg(int64_t wndID);
    void openClipDlg(int64_t signalID);
    void setAudioOutput(int64_t wndID);
    void setVideoSvep(int64_t wndID, bool toggleSvep);

    // A press that builds a layer list, made while what the canvas shows of
    // the wall is old: another client's change was pushed, and the read it
    // brings is not applied yet (CScrnWidgetData::awaitsPushedRead). A
    // layer list names every window of the wall, so one built then could
    // name a window closed meanwhile and reorder windows the operator never
    // touched; a figure typed or a dialog's OK could move a window closed
    // meanwhile. Such a press is drawn as asked and kept (a move laid over
    // every read as unsent), and carried out once that read is applied, on
    // the wall as read: a window it no longer holds
    // is told gone, and nothing is sent for it. Told "not answered yet" past
    // the wait of a request; withdrawn, told not sent, when the wall is left
    // or laid out anew, or after a command's withdrawal time.
    struct HeldPress
    {
        enum class EKind
        {
            Layer,  // the window moved in the stacking order
            Layers, // the wall's layers as the model holds them (after a close)
            Move,   // the window's position as the model holds it (a typed figure, a dialog's OK)
        };
        EKind kind = EKind::Layers;
        int64_t scrnID = 0;
        int64_t wndID = 0;
        CScrnWidgetData::ELayerMove move = CScrnWidgetData::ELayerMove::Up;
    };
    bool mustHoldPresses() const;
    void holdPress(const HeldPress& press);
    // Once the read is applied: the presses held, in order, then the wall's
    // layers once.
    void carryOutHeldPresses();
    void withdrawHeldPresses();
    // Sends the wall's layers as the model holds them, or holds them.
    bool sendLayers();

    QList<CScrnWndWidget*> m_pWndList; // in the model's order of the windows
    QHash<int64_t, CScrnWndWidget*> m_itemByWnd;
    // The window's item drawn marked as awaited, or not, as the model has
    // it now.
    void markAwaited(int64_t scrnID, int64_t wndID);
    // What each item last showed of its window (its awaited mark is the
    // item's own): a description repaints only the items whose look changed.
    QHash<int64_t, sScrnWnd> m_drawnWnd;
    // The windows bottom to top as last stacked.
    std::vector<int64_t> m_stacked;
    // The wall whose items the canvas holds (0: none).
    int64_t m_shownScrnID = 0;
    double m_laidOutScale = 0; // the scale refreshScale laid the canvas out at
    // A description left an item under the operator's hand as it was: it is
    // applied to it at the release.
    bool m_syncAtRelease = false;
    // Whether the items are registered for the live preview's render tick.
    bool m_itemsPreviewed = false;
    CScrnWndMovingWidget* m_pScrnWndMoving = nullptr;
    std::vector<sSplitlineItem> m_vpSplitelineItem;
    std::unique_ptr<sSplitlineItem> m_pSelline;
    std::unique_ptr<CLayerOperation> m_pLayerOperation;
    COSDRenderWidget* m_pOSDRenderWidget = nullptr;
    // On the main window, which may be deleted before this canvas (a page
    // built anew while an old window is still going): watched, never
    // deleted twice, and made again when gone.
    QPointer<CReplaceSignalTips> _replaceSignalTips;
    WndVolumeSlider* _volumeSlider = nullptr;
    std::unique_ptr<CScrnWidgetJob> m_pScrnWidgetJob;
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
    // The banner's and the background's last pictures with what they were
    // made from. A refresh of the wall (every sync push that touches it)
    // re-reads both; making them again each time put wall-sized images
    // (16 MB for a 4K background) through the heap at every push, and the
    // heap kept growing from them. A new wall hides the background until
    // its own is read, which reuses the kept one when it is the same.
    struct BannerPictures
    {
        sOSDParam osd;
        std::string back;
        QPixmap backPic;    // only for a banner whose text scrolls over a still background
        QPixmap contentPic;
    };
    std::optional<BannerPictures> m_bannerPictures;
    struct BackgroundPicture
    {
        std::string source; // Base64, as the manager sent it
        QSize size;
        QImage image;       // decoded and scaled to size
    };
    std::optional<BackgroundPicture> m_background;
    bool m_backgroundShown = false;
    // The background as painted at the view's size and scale, so that a
    // repaint (the banner's steps repaint the canvas below them) only draws
    // it, and neither copies nor scales the wall-sized picture again.
    struct BackgroundDrawn
    {
        qint64 pictureKey = 0;
        int showType = -1;
        QSize wall;
        double scale = 0;
        QSize viewSize;
        QPixmap pixmap;
        QPoint at;
        bool tiled = false;
    };
    const BackgroundDrawn& drawnBackground(int showType, const QSize& wall, double scale);
    BackgroundDrawn m_backgroundDrawn;
    int m_picturesMade = 0;
    QTimer* m_pTimer = nullptr;
    std::vector<HeldPress> m_heldPresses; // in the order pressed
    QTimer* m_pHeldWaitTimer = nullptr;     // "not answered yet"
    QTimer* m_pHeldWithdrawTimer = nullptr; // withdrawn, told not sent
    int m_count = 0;
    int64_t m_dragWndID = 0;
    int _dragPicWidth = 0;
    int _dragMoveCount = 0;
};
