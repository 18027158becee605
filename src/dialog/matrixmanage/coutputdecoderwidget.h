#pragma once
// One output tile of the matrix page: a matrix output node with the live
// preview and title of the input bound to it, an unbind button and the
// node's name. An input tile dropped on it asks for a switch.

#include <QFrame>

#include "cprotocoldata.h"
#include "dialog/matrixmanage/matrixtiletypes.h"

class CMatrixManageWidgetData;
class CToolButton;
class QLabel;
class ScrollText;

class COutputDecoderWidget : public QFrame
{
    Q_OBJECT
public:
    COutputDecoderWidget(CMatrixManageWidgetData* data, int wndWidth, QWidget* parent = nullptr);

    void setSignalID(int64_t signalID);
    int64_t getSignalID() const;
    void setDecoderID(int64_t decoderID);
    int64_t getDecoderID() const { return m_pDecoderID; }
    void updateTitleData();
    void addRender();
    void removeRender();
    void setSelectState(bool selected);

    // The id a "signalDrag" payload names: a positive decimal number, else 0.
    static int64_t signalIdFromDrag(const QByteArray& payload);

    bool isHighlighted() const { return m_highlighted; }
    QString signalTitle() const;
    QString outputName() const;
    CToolButton* unbindButton() const { return _deleteButton; }
    MatrixPreviewSurface* renderWidget() const { return m_pSignalRenderWidget; }

signals:
    void sigVideoSwitch(sVideoMatrixInfo info);
    void SigDeleteDecoder(int64_t decoderID);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QFrame* m_pSelectFrame = nullptr;
    QLabel* m_pLableText = nullptr;
    QLabel* m_pLableImage = nullptr;
    ScrollText* _outputName = nullptr;
    CToolButton* _deleteButton = nullptr;
    MatrixPreviewSurface* m_pSignalRenderWidget = nullptr;
    int64_t m_pDecoderID = 0;
    CMatrixManageWidgetData* m_pData = nullptr;
    bool m_highlighted = false;
};
