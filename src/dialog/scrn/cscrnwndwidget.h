#pragma once
// One window of the current screen group on the wall canvas: the live
// picture of its signal with title strip, title buttons and border, moved
// and resized by the mouse. It edits only the workspace model and its own
// geometry; the canvas sends the requests when the item signals.
//
// The canvas connects the signals that may destroy the item (close, lock,
// menu, volume) queued, so that no handler of the item is still running when
// the canvas acts on them.

#include "dialog/cglwidgetbase.h"
#include "dialog/scrn/cscrnwndgeometry.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <optional>

class CScrnWidgetData;
class CLayerOperation;
class CLockAnimation;

class CScrnWndWidget : public CGLWidgetBase
{
    Q_OBJECT
public:
    CScrnWndWidget(int64_t wndID, CScrnWidgetData* pScrnData, QWidget* parent);
    ~CScrnWndWidget() override;

    int64_t getWndID() const { return m_wndID; }
    void setLayerOperation(CLayerOperation* layerOperation) { m_pLayerOperation = layerOperation; }
    void setWndToCur(bool cur);
    bool isSelected() const { return m_bWndSelected; }
    // Drawn as awaiting the manager's answer to its creation: set by the
    // canvas as it applies the model, so that the mark goes with the item
    // in one step (the model may already have let the window go on the
    // socket thread before the canvas takes the item off).
    void setAwaited(bool awaited);
    bool isAwaited() const { return m_awaited; }
    // The left button went down on the item and has not come up: a drag or
    // resize may be under way.
    bool isHeld() const { return m_bPressed; }
    // A description of the wall was applied while the item is held: what it
    // says of the window is kept for a hold that ends without its release,
    // and the model keeps the rectangle dragged so far, which the release
    // sends.
    void keepHandOverDescription();
    // Ends a hold that gets no release of its own (a popup took it, the item
    // was disabled, a loop runs on the wall, the wall or the item goes):
    // nothing is sent for it, and a window the hand moved is put back in the
    // model where the manager holds it (as the model had it at the press, or
    // as a description read since said); a description written after the
    // hand's last step holds it already. Tells holdAbandoned when a hold
    // was under way.
    void abandonHold();
    // Flips the lock flag in the model and plays the lock animation.
    void startUnAndLockAnimation();

    // The picture the next paint uploads: frame, placeholder and overlay. It
    // is composed again only when a new frame came or the look changed;
    // otherwise the last one is handed back (same cache key: no upload).
    QImage composePicture();
    const ScrnWndGeometry::WndZones& zones() const { return m_zones; }
    bool isAnimating() const { return m_bAmation; }

public slots:
    // The render tick: repaints only when a new frame came or the look
    // changed, so an unchanged item costs neither a paint nor a composition.
    void renderTick();

signals:
    void curWndChanged(int64_t wndID);
    void curWndRightBtnClick(int64_t wndID);
    void curWndPosChanged(int64_t wndID);
    void delWnd(int64_t wndID);
    void SigSetWndSingalVolume(int64_t wndID);
    void curWndLockChanged();
    // The left button came up on the item (after curWndPosChanged, when it
    // moved the window).
    void curWndReleased(int64_t wndID);
    // A hold ended without its release (abandonHold): nothing was sent, and
    // the model holds the window where the manager does.
    void holdAbandoned(int64_t wndID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeGL(int w, int h) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintGL() override;
    void paintPicture(QPainter& painter) override;

private:
    // What a drag changes of a window in the model.
    struct Place
    {
        QRectF curPos;
        QRectF lastPos;
        bool max = false;
        bool operator==(const Place& other) const
        {
            return curPos == other.curPos && lastPos == other.lastPos && max == other.max;
        }
        bool operator!=(const Place& other) const { return !(*this == other); }
    };
    std::optional<Place> placeInModel(qint64 scrnID) const;
    // Under the model's batch lock, before the hand writes the window: what
    // the model holds unless the hand wrote it is what the manager holds.
    void noteManagerPlace(qint64 scrnID);
    // The hold's record goes: the next press starts from nothing.
    void clearHold();
    void calControlPos();
    int hitTest(const QPoint& pos) const;
    void hoverTest(const QPointF& pos);
    void wndPosChanged(const QRectF& newRect, const QRectF& lastRect, bool checkMax);
    void maxRestore();
    void paintOsdAndBorder(QPainter& painter);
    bool hasTitleBack() const;
    QString getLockPicPath() const;
    bool anyButtonHovered() const;
    QByteArray lookKey(bool preview, qint64 signalID) const;
    void composeInto(QImage& picture, bool preview, bool gotFrame);

    const int64_t m_wndID;
    bool m_awaited = false;
    ScrnWndGeometry::WndZones m_zones;
    bool m_bAtMaxBtnArea = false;
    bool m_bAtCloseBtnArea = false;
    bool m_bAtLockBtnArea = false;
    bool m_bAtVolumeBtnArea = false;
    bool m_bAtUnlockBtnArea = false;
    QPointF m_pressPos;
    int m_mouseFlag = 0; // MOUSEHANDLE
    bool m_bAmation = false;
    bool m_bHover = false;
    bool m_bPressed = false;
    bool m_wndPosChanged = false;
    bool m_bWndSelected = false;
    bool m_bDoblClick = false;
    CScrnWidgetData* m_pScrnData = nullptr; // not owned
    CLayerOperation* m_pLayerOperation = nullptr; // not owned
    QRectF m_pressRect;
    QRectF m_movedRect; // where the hand put the window last (wall pixels)
    // While held: the wall pressed on, the window as the manager holds it
    // there, and the model's window right after the hand last wrote it
    // (none before the hand moved it).
    qint64 m_heldScrnID = 0;
    std::optional<Place> m_managerPlace;
    std::optional<Place> m_handPlace;
    CLockAnimation* m_pUnlockAmation = nullptr;
    double _wRatio = 1.0;
    double _hRatio = 1.0;
    QImage m_frame;        // the last frame of the signal, shared with the stream
    qint64 m_frameKey = 0; // its cache key, 0 without a frame
    qint64 m_frameSignalID = 0; // the signal m_frame shows, 0 without a frame
    QByteArray m_lookKey;  // everything else the picture shows
    QImage m_picture;      // the last composed picture
    // A black picture of the window's size and format: the size asked of the
    // frame store, and the ground without a frame. Kept, so that a paint
    // without a new frame allocates nothing.
    QImage m_blank;
    quint64 m_tickSerial = 0; // the frame serial the last tick saw
};
