#pragma once
// Ruler along the top or the left edge of the wall canvas: canvas
// coordinates at the current zoom with a tick spacing that adapts to it, and
// the wall's split lines as arrows that can be dragged or right-clicked.

#include <QColor>
#include <QList>
#include <QRect>
#include <QVector>
#include <QWidget>

class CScrnWidgetData;
class QPixmap;

class CScaleWidget : public QWidget
{
    Q_OBJECT
public:
    // One tick of the ruler: position along it (widget px), its length and
    // its label (empty for unlabelled ticks).
    struct Tick
    {
        double pos = 0;
        int length = 0;
        QString label;
    };

    CScaleWidget(CScrnWidgetData* data, QWidget* parent = nullptr);
    ~CScaleWidget() override;

    void SetVertical(bool vertical);
    void SetLeftTopEdge(int edge) { m_leftTopEdge = edge; }
    void setScale(float scaling) { m_scaling = scaling; }
    void RefreshWindow();
    void SetShowSplitLine(bool show) { m_bShowSplitLine = show; }
    void SetSplitLinePos(QList<int>& positions) { m_iSplitLinePos = positions; }
    void cleartSelectSplitPos() { m_pressMovePos = -1; }

    // Smallest step of 1, 2, 5, 10, 20, 50 ... canvas px whose spacing on
    // screen is at least the minimum tick distance.
    static int tickStep(float scaling, int minDistance = 6);
    // The ticks a paint draws for the current zoom, edge and size.
    QVector<Tick> ticks() const;
    // Hit rectangles of the split-line arrows (as of the last paint).
    QList<QRect> splitLineArrows() const { return m_mSplitLineArrows; }

signals:
    void pressSplitline(bool bHori, int pos);
    void splitLineSelect(bool bHori, int pos);
    void moveSplitLine(int index);
    void OpenSplitLineRightMenu(QPoint globalPos, bool bHori, int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void DrawScale();
    QRect arrowRect(int position) const;
    // What the ruler asks of the workspace model.
    bool isLoopRunning() const;
    int canvasLength() const;

    QPixmap* m_pix = nullptr;
    QRect m_clientRect;
    QColor m_colorLine{69, 71, 77};
    QColor m_frameLine{69, 71, 77};
    QColor m_colorFont{153, 153, 153};
    float m_scaling = 1.0f;
    int m_leftTopEdge = 0;
    int m_smallScaleDisMin = 6;
    bool m_bShowSplitLine = true;
    bool m_vertical = false;
    bool m_bRefresh = true;
    QList<QRect> m_mSplitLineArrows;
    QList<int> m_iSplitLinePos;
    int m_selectIndex = -1;
    int m_pressedPos = -1;
    int m_pressMovePos = -1;
    QPoint m_pPressedPt{0, 0};
    CScrnWidgetData* m_pScrnData = nullptr;
};
