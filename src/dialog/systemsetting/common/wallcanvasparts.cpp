/*
 * Sets up wall canvases, paints a channel's text block and delete icon, finds channels and binds
 * dropped nodes. The functions keep no state: Qt parents own the widgets they create, and the wall
 * belongs to the caller. setUpCanvas calls buildHeader, and paintChannelText takes its rectangle
 * from textBox and draws nothing if there is none. Only bindDroppedNode changes data; it checks
 * the payload against the free list and the wall before it touches either.
 */
#include "dialog/systemsetting/common/wallcanvasparts.h"

#include "core/csplicesettingswidgetdata.h"
#include "core/dragpayload.h"
#include "ui/ctooltips.h"
#include "ui/cimagebutton.h"
#include "ui/imagelabel.h"
#include "ui/windowfill.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <algorithm>

namespace wallcanvas {

// Call once per canvas: it installs the canvas's layout, and a QWidget accepts only one.
void buildHeader(QWidget* canvas, CImageButton*& returnBtn, QLabel*& nameLabel)
{
    auto* layout = new QVBoxLayout(canvas);
    layout->setContentsMargins(48, 22, 0, 0);
    layout->setSpacing(0);
    auto* crumbs = new QHBoxLayout;
    crumbs->setContentsMargins(0, 0, 0, 0);
    crumbs->setSpacing(8);
    const QString back = QCoreApplication::translate("wallcanvas", "屏组管理");
    returnBtn = new CImageButton(canvas);
    returnBtn->setBtnText(back);
    returnBtn->setFixedHeight(20);
    QFont bold = returnBtn->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    returnBtn->setFont(bold);
    // Measured with the same bold font the button gets, so a translated text of another length
    // fits too, with 8 pixels to spare.
    returnBtn->setFixedWidth(QFontMetrics(bold).horizontalAdvance(back) + 8);
    auto* chevron = new ImageLabel(canvas);
    chevron->setFixedSize(20, 20);
    chevron->SetIconPath(QStringLiteral(":/res/res/image/common/breadcrumbs.svg"));
    nameLabel = new QLabel(canvas);
    // A wall name is the operator's text, never markup.
    nameLabel->setTextFormat(Qt::PlainText);
    nameLabel->setFixedHeight(20);
    nameLabel->setAlignment(Qt::AlignVCenter);
    nameLabel->setStyleSheet(QStringLiteral("color: rgb(255, 255, 255); font-weight: bold; font-size: 16px;"));
    crumbs->addWidget(returnBtn);
    crumbs->addWidget(chevron);
    crumbs->addWidget(nameLabel);
    crumbs->addStretch();
    layout->addLayout(crumbs);
    layout->addSpacing(8);
    auto* hint = new QLabel(QCoreApplication::translate("wallcanvas", "从左侧节点列表选择节点拖入此绑定"), canvas);
    hint->setFixedHeight(16);
    hint->setStyleSheet(QStringLiteral("color: rgb(153, 153, 153);"));
    layout->addWidget(hint);
    // Pushes the header to the top and leaves the area below it free for painting.
    layout->addStretch();
}

// Looked up at use: the translator is installed after static start-up.
QString notSet()
{
    return QCoreApplication::translate("wallcanvas", "未设置");
}

// Takes 4 pixels off each side and caps the rest at 148 x 36. A 200 x 100 cell at (0, 0) leaves
// 192 x 92, so the box starts at (26, 32). When the result is false, *box is left untouched.
bool textBox(const QRectF& cell, QRectF* box)
{
    // Truncated to whole pixels: a width of 8.9 leaves 0 and is refused.
    const int rw = int(cell.width() - 8);
    const int rh = int(cell.height() - 8);
    if (rw <= 0 || rh <= 0) {
        return false;
    }
    const int tw = std::min(rw, 148);
    const int th = std::min(rh, 36);
    *box = QRectF(cell.x() + 4 + (rw - tw) / 2.0, cell.y() + 4 + (rh - th) / 2.0, tw, th);
    return true;
}

void paintChannelText(QPainter& painter, const QRectF& cell, const sChannelInfo& channel, int number,
                      const QString& size)
{
    QRectF box;
    if (!textBox(cell, &box)) {
        return;
    }
    // An empty IP, not the decoder id, marks a channel as unbound here; bindDroppedNode sets both
    // together.
    const bool unbound = channel.decoderIP.empty();
    const QString ip = unbound ? notSet() : QString::fromStdString(channel.decoderIP);
    // True when the cell limits the box in at least one direction. A 100 x 60 cell gives a box 92
    // wide and an 8 point number; a 200 x 100 cell reaches both caps and gets 14 points.
    const bool shrunk = box.width() == int(cell.width() - 8) || box.height() == int(cell.height() - 8);
    const qreal side = std::min(box.width(), box.height()) - 8;
    const QRectF badge(box.x() + 4, box.y() + 4, side, side);
    painter.save();
    painter.setPen(QColor(153, 153, 153));
    painter.setBrush(unbound ? QColor(255, 170, 92) : QColor(153, 153, 153));
    painter.drawRoundedRect(badge, 2, 2);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(shrunk ? 8 : 14);
    painter.setFont(font);
    painter.setPen(QColor(51, 51, 51));
    painter.drawText(badge, Qt::AlignCenter, QString::number(number));

    // Only a box of the full 36 height has 18 per line and gets 8 points; a lower one gets 6.
    const int lineSize = box.height() / 2 < 18 ? 6 : 8;
    // Cuts a line off at the right edge of the box. In a full box the badge is 28 wide, so the
    // line runs from 40 to 136 of 148 and keeps its size. In a box 92 wide and 36 high it is cut
    // to 40 to 92 and drops to 6 points. A line that would start beyond the edge ends up with no
    // width.
    auto drawLine = [&](QRectF line, const QString& text, bool boldLine, const QColor& colour) {
        QFont f = painter.font();
        f.setBold(boldLine);
        f.setPointSize(lineSize);
        if (line.left() >= box.right()) {
            line.setLeft(box.right());
        }
        if (line.right() >= box.right()) {
            line.setRight(box.right());
            f.setPointSize(6);
        }
        painter.setFont(f);
        painter.setPen(colour);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    drawLine(QRectF(badge.right() + 8, box.y() + 2, 96, (box.height() - 2) / 2), ip, true,
             unbound ? QColor(255, 170, 92) : QColor(Qt::white));
    drawLine(QRectF(badge.right() + 8, box.y() + box.height() / 2, 96, (box.height() - 2) / 2), size,
             false, QColor(153, 153, 153));
    // The frame is drawn last, over the text. Its fill is therefore translucent for an unbound
    // channel and absent for a bound one; an opaque brush would hide the text.
    if (unbound) {
        painter.setPen(QColor(255, 170, 92, 50));
        painter.setBrush(QColor(255, 170, 92, 50));
    } else {
        painter.setPen(QColor(153, 153, 153));
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, 4, 4);
    painter.restore();
}

void paintDeleteIcon(QPainter& painter, const QRectF& target, int state)
{
    static const char* const icons[] = {":/res/res/image/syssetting/delete_normal.svg",
                                        ":/res/res/image/syssetting/delete_hover.svg",
                                        ":/res/res/image/syssetting/delete_down.svg"};
    // Any other state draws nothing and must not reach the array index below.
    if (state < 0 || state > 2) {
        return;
    }
    QSvgRenderer icon(QString::fromLatin1(icons[state]));
    icon.render(&painter, target);
}

bool bindDroppedNode(const QMimeData& mime, sScrnLayoutInfo& wall, sChannelInfo& channel,
                     CSpliceSettingsWidgetData* pData)
{
    sDragInfo node;
    if (!pData || !DragPayload::readNodeInfo(mime, node) || node.itemId <= 0) {
        return false;
    }
    // Fetched at the drop, not at the start of the drag, so a node taken in between is refused.
    const sNodeListInfo nodes = pData->getNodeList();
    const bool isFree = std::any_of(nodes.vNotusedNode.begin(), nodes.vNotusedNode.end(),
                                    [&](const sNodeBasicInfo& n) { return n.decoderID == node.itemId; });
    // Looks at the wall being edited as well, which may already hold a node that the shared list
    // still counts as free.
    const bool boundHere = std::any_of(wall.vChannelInfo.begin(), wall.vChannelInfo.end(),
                                       [&](const sChannelInfo& c) { return c.decoderID == node.itemId; });
    if (!isFree || boundHere) {
        return false;
    }
    // Has to come before the channel is overwritten, since it needs the old id. Dropping node 12
    // on a channel with node 7 passes (12, 7); on an unbound channel it passes (12, 0).
    pData->transferDecoder(node.itemId, channel.decoderID > 0 ? channel.decoderID : 0);
    channel.decoderID = node.itemId;
    channel.decoderIP = QStringLiteral("%1.%2.%3.%4")
                            .arg(node.itemIP1)
                            .arg(node.itemIP2)
                            .arg(node.itemIP3)
                            .arg(node.itemIP4)
                            .toStdString();
    return true;
}

void setUpCanvas(QWidget* canvas, QWidget* tipsParent, CImageButton*& returnBtn, QLabel*& nameLabel,
                 CToolTips*& tips)
{
    canvas->setAcceptDrops(true);
    // Without tracking, Qt sends move events only while a button is held, and hovering would go
    // unnoticed.
    canvas->setMouseTracking(true);
    fillWindow(canvas, QColor(17, 17, 17));
    buildHeader(canvas, returnBtn, nameLabel);

    tips = new CToolTips(tipsParent ? tipsParent : canvas);
    tips->setFixedWidth(130);
    tips->setAglinType(Qt::AlignCenter);
    tips->setOwner(canvas);
    tips->hide();
}

// Two rectangles that share an edge both contain a point on it, so the caller's search order
// decides which one is hit. A rectangle of zero width still contains the points on its line.
bool containsClosed(const QRectF& r, const QPointF& p)
{
    return p.x() >= r.left() && p.x() <= r.right() && p.y() >= r.top() && p.y() <= r.bottom();
}

// With four channels, 4 gives the last one, while 0 and 5 give null. The pointer leads into the
// wall's own list, so do not keep it across a change to that list.
sChannelInfo* channelNumbered(sScrnLayoutInfo& wall, int number)
{
    if (number < 1 || number > int(wall.vChannelInfo.size())) {
        return nullptr;
    }
    return &wall.vChannelInfo[size_t(number - 1)];
}

} // namespace wallcanvas
