#pragma once
// The OSD dialog's live preview: a black area standing for the screen
// group's wall (or the signal's picture), scaled to fit and never enlarged,
// with a live tile per window of the wall, and the OSD on top as an OpenGL
// layer. The OSD pictures are drawn by a renderer on the preview's own
// thread; each request carries a copy of the record and its background made
// here, and requests made while one is being drawn collapse to the newest.

#include "cprotocoldata.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>

class COSDRenderWidget;
class COSDSetDlgData;
class CScrnWidgetData;
class CSignalRenderWidget;
class OSDPicGen;
class QThread;

class CScrnOSDPreviewWidget : public QWidget
{
    Q_OBJECT
public:
    // A null pData means signal mode.
    CScrnOSDPreviewWidget(CScrnWidgetData* pData, COSDSetDlgData* pOSDData, QWidget* parent = nullptr);
    ~CScrnOSDPreviewWidget() override;

    // Rebuilds the wall picture and shows or hides the OSD.
    void InitRenderParam(bool enable);
    void setOSDEanble(bool enable);
    // Shows the record's current state.
    void updateOSDParam();
    void StopThread();

    qreal scale() const { return m_scale; }
    QWidget* scrnRectWidget() const { return _scrnRectWidget; }
    COSDRenderWidget* osdLayer() const { return m_pOSDRenderWidget; }
    const QList<CSignalRenderWidget*>& tiles() const { return m_pSignalRenderWidgetList; }
    QRectF rectScale(const QRectF& rc) const;
    // Render requests handed to the renderer so far (tests).
    int renderRequests() const { return m_requestCount; }

signals:
    void sigGetOSDPmp(const sOSDParam& osd, int headTailDis);
    void sigGetOSDBackPmp(const sOSDParam& osd, const QByteArray& backImgBase64, int headTailDis);
    void sigGetBackClrPmp(const sOSDParam& osd);
    void sigGetBackPicPmp(const sOSDParam& osd, const QByteArray& backImgBase64);

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void OnSetOSDBackPic(const QImage& picture);
    void OnSetOSDContentPic(const QImage& picture);

private:
    struct Pending
    {
        sOSDParam osd;
        QByteArray back;
    };

    void calScale();
    void initRendWnd();
    void osdEnable();
    void clearTiles();
    void dispatch(const Pending& request);
    void answerArrived();
    QImage shownContent(const QImage& picture) const;

    QThread* _thread = nullptr;
    OSDPicGen* _picGen = nullptr;
    CScrnWidgetData* m_pData = nullptr;    // not owned
    COSDSetDlgData* m_pOSDData = nullptr;  // not owned
    qreal m_scale = 1.0;
    bool m_osdEnable = false;
    QWidget* _scrnRectWidget = nullptr;
    COSDRenderWidget* m_pOSDRenderWidget = nullptr;
    QList<CSignalRenderWidget*> m_pSignalRenderWidgetList;
    int m_inFlight = 0;                // answers still owed by the renderer
    std::optional<Pending> m_pending;  // the newest request made meanwhile
    int m_requestCount = 0;
};
