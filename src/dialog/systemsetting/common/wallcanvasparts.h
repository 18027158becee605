#pragma once
// What the LED and the LCD wall canvases share: their set-up with the
// breadcrumb header, the text block of a channel (number badge, node IP,
// size), the delete icon, binding a dropped output node, and the hit test the
// painted settings widgets use.

#include "cprotocoldata.h"

#include <QPointF>
#include <QRectF>
#include <QString>

class CImageButton;
class CSpliceSettingsWidgetData;
class CToolTips;
class QLabel;
class QMimeData;
class QPainter;
class QWidget;

namespace wallcanvas {

// "屏组管理" > wall name, the drop hint below; `returnBtn` and `nameLabel`
// receive the breadcrumb's button and plain-text name label.
void buildHeader(QWidget* canvas, CImageButton*& returnBtn, QLabel*& nameLabel);
// A wall canvas: dark background, drops and hover on, the header above, and
// the hidden tip box (on `tipsParent`, else on the canvas).
void setUpCanvas(QWidget* canvas, QWidget* tipsParent, CImageButton*& returnBtn, QLabel*& nameLabel,
                 CToolTips*& tips);

// The rectangle contains the point with all four edges included.
bool containsClosed(const QRectF& r, const QPointF& p);
// Channel number n of the wall (the channel at position n - 1); null when none.
sChannelInfo* channelNumbered(sScrnLayoutInfo& wall, int number);

QString notSet();

// The text box of a cell, centred; false when the cell is too small for one.
bool textBox(const QRectF& cell, QRectF* box);
// Badge with the channel number, node IP (or "未设置") over `size`.
void paintChannelText(QPainter& painter, const QRectF& cell, const sChannelInfo& channel, int number,
                      const QString& size);
// The delete icon for state 0 normal, 1 hover, 2 down.
void paintDeleteIcon(QPainter& painter, const QRectF& target, int state);

// Binds the node of a "nodeDrag" payload to `channel`: the old node goes back
// to the free list and the new one to the used list. A short or foreign
// payload, a node that is not free, or one already bound in this wall is
// refused (false), so that no output node drives two channels.
bool bindDroppedNode(const QMimeData& mime, sScrnLayoutInfo& wall, sChannelInfo& channel,
                     CSpliceSettingsWidgetData* pData);

} // namespace wallcanvas
