/*
 * Shows the name and picture of one camera and switches streams when the camera changes.
 * SetSignalID() releases the old camera, prepares the new one and then points the render widget at
 * it. How a camera is released depends on the preview setting in CConfig: its stream is either
 * switched back by SetUrlType() or dropped with deleteSignal(). Hiding the widget releases the
 * camera in the same way and tells the owner to clear its selection.
 */
#include "ipcctrlsignalwidget.h"

#include <QLabel>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "dialog/customUI/csignalrenderwidget.h"
#include "player/cframe.h"
#include "player/playutils.h"

IpcCtrlSignalWidget::IpcCtrlSignalWidget(QWidget* parent)
    : QWidget(parent)
    , _nameText(new QLabel(this))
    , _renderWidget(new CSignalRenderWidget(this))
{
    QFont font = _nameText->font();
    font.setPixelSize(16);
    _nameText->setFont(font);
    _nameText->setTextFormat(Qt::PlainText);
    _nameText->setContentsMargins(MARGIN_HORI, 0, 0, 0);
    _renderWidget->SetAndShowBorder(2, QColor(87, 92, 102));
    // A camera without a frame yet shows the online placeholder.
    _renderWidget->setSignalState(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(MARGIN_VERT);
    layout->addWidget(_nameText);
    layout->addStretch();
    layout->addWidget(_renderWidget, 0, Qt::AlignHCenter);
    layout->addStretch();
    AddRender();
}

// Undoes the AddRender() of the constructor while the render widget, a child, still exists.
IpcCtrlSignalWidget::~IpcCtrlSignalWidget()
{
    RemoveRender();
}

void IpcCtrlSignalWidget::SetIpcName(const QString& name)
{
    _nameText->setText(name);
}

QString IpcCtrlSignalWidget::ipcName() const
{
    return _nameText->text();
}

long long IpcCtrlSignalWidget::signalID() const
{
    return _renderWidget->getSignalID();
}

// The old id must be read before changeSignal() replaces it, because it is the only record of the
// camera to release.
void IpcCtrlSignalWidget::SetSignalID(long long signalID)
{
    const long long old = _renderWidget->getSignalID();
    if (CConfig::getInstance()->isScrnPreveiewOpen()) {
        // Every camera stream is open already: the old one back to its sub-stream.
        CFrame::getInstance()->SetUrlType(old, false);
    } else {
        deleteSignal(old);
        addSignal(signalID);
    }
    // Common to both branches: the newly shown camera is switched to its main stream before the
    // render widget changes over.
    CFrame::getInstance()->SetUrlType(signalID, true);
    _renderWidget->changeSignal(signalID);
}

void IpcCtrlSignalWidget::AddRender()
{
    addRenderObject(_renderWidget, _renderWidget->getSignalID());
}

void IpcCtrlSignalWidget::RemoveRender()
{
    removeRenderObject(_renderWidget, _renderWidget->getSignalID());
}

// Fits the largest 16:9 picture into the space left by the margins and the name. With 960 by 450
// free the ratio is 2.13, so height limits and the picture is 800 by 450; with 960 by 600 it is
// 1.6, so width limits and the picture is 960 by 540.
void IpcCtrlSignalWidget::ResizeWidget()
{
    const double a = width() - 2.0 * MARGIN_HORI;
    const double b = height() - _nameText->height() - 2.0 * MARGIN_VERT;
    int pictureWidth = 0;
    int pictureHeight = 0;
    // Testing b first keeps a zero height out of the division.
    if (b > 0 && a / b >= double(16.0f / 9.0f)) {
        pictureHeight = int(b);
        pictureWidth = int(b / 9 * 16);
    } else {
        pictureWidth = int(a);
        pictureHeight = int(a / 16 * 9);
    }
    _renderWidget->setFixedSize(std::max(0, pictureWidth), std::max(0, pictureHeight));
}

void IpcCtrlSignalWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ResizeWidget();
}

void IpcCtrlSignalWidget::hideEvent(QHideEvent* event)
{
    const long long current = _renderWidget->getSignalID();
    if (CConfig::getInstance()->isScrnPreveiewOpen()) {
        CFrame::getInstance()->SetUrlType(current, false);
    } else {
        deleteSignal(current);
    }
    // IpcCtrlWidget answers this by resetting its selection, which also sets the signal id here to
    // 0.
    emit SigOnResoreCurSlect();
    QWidget::hideEvent(event);
}
