#pragma once
// What the LED and the LCD wall canvases share: the breadcrumb header, the
// text block of a channel (number badge, node IP, size), the delete icon, and
// binding a dropped output node.

#include "cprotocoldata.h"

#include <QRectF>
#include <QString>

class CImageButton;
class CSpliceSettingsWidgetData;
class QLabel;
class QMimeData;
class QPainter;
class QWidget;

namespace wallcanvas {

// "屏组管理" > wall name, the drop hint below; `returnBtn` and `nameLabel`
// receive the breadcrumb's button and plain-text name label.
void buildHeader(QWidget* canvas, CImageButton*& returnBtn, QLabel*& nameLabel);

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
