// The LED wall canvas: where it draws the wall, how the handles move and
// resize the current channel, and which dropped nodes it binds.
#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "core/csplicesettingswidgetdata.h"
#include "core/dragpayload.h"
#include "dialog/systemsetting/scrnmanage/cledpaintwidget.h"

namespace {
sScrnLayoutInfo wall2x2()
{
    // The canvas and form tests rely on evenGridChannels() reading the size and counts, so they
    // must be set before it is called. For 7680x4320 in two rows and two columns it gives four
    // channels of 3840x2160, none bound to a node yet (decoderID -1).
    sScrnLayoutInfo wall;
    wall.scrnID = 7;
    wall.scrnName = "LED-A";
    wall.scrnWidth = 7680;
    wall.scrnHeight = 4320;
    wall.rowCount = 2;
    wall.colCount = 2;
    wall.vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(wall);
    return wall;
}

// In a move event the button that changed is NoButton, while the held one is reported in
// buttons(). Passing LeftButton there makes the move read as a drag and not as hovering.
void moveWithLeftButton(QWidget* widget, QPoint to)
{
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Offscreen, the application routes no drop without a drag in progress:
// the drop is handed to the canvas directly.
class DropCanvas : public CLedPaintWidget
{
public:
    using CLedPaintWidget::CLedPaintWidget;
    using CLedPaintWidget::dropEvent;
};

void dropNode(DropCanvas* canvas, QPoint at, const QByteArray& payload)
{
    // The drop event only points at the mime data and does not own it. A local is enough because
    // dropEvent() runs to its end before this function returns.
    QMimeData mime;
    mime.setData(DragPayload::kNodeDrag, payload);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    canvas->dropEvent(&drop);
}

// Encodes a node with the address 127.0.0.lastPart through DragPayload itself, so the tests follow
// its byte layout without repeating it.
QByteArray nodePayload(qint64 id, int lastPart)
{
    sDragInfo info;
    info.itemId = id;
    info.itemIP1 = 127;
    info.itemIP2 = 0;
    info.itemIP3 = 0;
    info.itemIP4 = lastPart;
    QMimeData mime;
    DragPayload::setNodeInfo(mime, info);
    return mime.data(DragPayload::kNodeDrag);
}
} // namespace

class TestLedWallCanvas : public QObject
{
    Q_OBJECT
private slots:
    void geometry();
    void handles_data();
    void handles();
    void drops();
    void ctrlRightClickAsksForBlankout();
};

void TestLedWallCanvas::geometry()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = wall2x2();
    CLedPaintWidget canvas(wall, &data);
    canvas.resize(1000, 700);
    // grab() renders the widget, which forces a paint without showing it, so the rectangles below
    // are read after a paint at the new size.
    canvas.grab();
    // The frame is 860 wide, leaving 70 on each side of 1000. Its height keeps the wall's ratio:
    // 860 * 4320 / 7680 = 483.75. Centred in 700 it would start at 108.125; the expected top lies
    // 18 lower, at 126.125.
    QCOMPARE(canvas.frameRect().x(), 70.0);
    QVERIFY(qAbs(canvas.frameRect().y() - 126.125) < 1e-3);
    QCOMPARE(canvas.frameRect().width(), 860.0);
    QVERIFY(qAbs(canvas.frameRect().height() - 483.75) < 1e-3);
    // Index 1 is the top right channel. It starts halfway across the frame, at 70 + 430 = 500.
    QCOMPARE(canvas.channelRect(1).x(), 500.0);
    QVERIFY(qAbs(canvas.channelRect(1).width() - 430.0) < 1e-3);
    // A wall of height 0 draws nothing and never divides.
    wall.scrnHeight = 0;
    // The canvas works on the caller's wall, so changing the local struct is enough and only a new
    // paint is needed. The wall therefore has to outlive the canvas.
    canvas.grab();
    QVERIFY(canvas.frameRect().isNull());
}

void TestLedWallCanvas::handles_data()
{
    QTest::addColumn<QRectF>("channel"); // wall pixels of channel 1
    QTest::addColumn<int>("grabDx");     // from the grab point: 0 right edge, 1 inside
    QTest::addColumn<int>("moveByPx");
    QTest::addColumn<QRectF>("expected");
    // One widget pixel is 7680 / 860, about 8.9 wall pixels, so a move of 1000 goes far past any
    // limit and the row tests the limit itself.
    QTest::newRow("right edge left: width stops at 100") << QRectF(0, 0, 3840, 2160) << 0 << -1000
                                                         << QRectF(0, 0, 100, 2160);
    QTest::newRow("right edge right: stops at the wall") << QRectF(0, 0, 3840, 2160) << 0 << 1000
                                                         << QRectF(0, 0, 7680, 2160);
    QTest::newRow("move right: stops at scrnWidth - w") << QRectF(0, 0, 3840, 2160) << 1 << 1000
                                                        << QRectF(3840, 0, 3840, 2160);
    // A channel at 7620 has only 60 left before the edge at 7680, less than the minimum width of
    // 100. The width is raised to 100 and x moves back to 7680 - 100 = 7580.
    QTest::newRow("60 wide at the right edge stays inside") << QRectF(7620, 0, 60, 2160) << 0 << 5
                                                            << QRectF(7580, 0, 100, 2160);
}

void TestLedWallCanvas::handles()
{
    QFETCH(QRectF, channel);
    QFETCH(int, grabDx);
    QFETCH(int, moveByPx);
    QFETCH(QRectF, expected);
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = wall2x2();
    wall.vChannelInfo[0].x = channel.x();
    wall.vChannelInfo[0].y = channel.y();
    wall.vChannelInfo[0].w = channel.width();
    wall.vChannelInfo[0].h = channel.height();
    CLedPaintWidget canvas(wall, &data);
    canvas.resize(1000, 700);
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    // Channel numbers start at 1 while the vector and channelRect() start at 0, so number 1 is
    // vChannelInfo[0]. The handles act on the current channel, so it has to be selected before the
    // press.
    canvas.curChannelChanged(1);
    canvas.grab();
    const QRectF r = canvas.channelRect(0);
    // The grab point for the edge lies one pixel inside it, so that the press still hits the
    // channel. The centre is used for moving the whole channel.
    const QPoint from = grabDx == 0 ? QPoint(int(r.right()) - 1, int(r.center().y())) : r.center().toPoint();
    QSignalSpy moved(&canvas, &CLedPaintWidget::sigCurChannelClicked);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, from);
    moveWithLeftButton(&canvas, from + QPoint(moveByPx, 0));
    QTest::mouseRelease(&canvas, Qt::LeftButton, Qt::NoModifier, from + QPoint(moveByPx, 0));
    const sChannelInfo& c = wall.vChannelInfo[0];
    QCOMPARE(QRectF(c.x, c.y, c.w, c.h), expected);
    // The whole press, move and release reports the channel once, by its number and not by its
    // index.
    QCOMPARE(moved.count(), 1);
    QCOMPARE(moved.at(0).at(0).toInt(), 1);
}

void TestLedWallCanvas::drops()
{
    CSpliceSettingsWidgetData data;
    sNodeListInfo nodes;
    // Only nodes in the free list can be bound, so both ids used by the successful drops are put
    // there first.
    for (qint64 id : {501, 502}) {
        sNodeBasicInfo node;
        node.decoderID = id;
        node.name = "out";
        nodes.vNotusedNode.push_back(node);
    }
    data.replaceNodes(nodes);
    sScrnLayoutInfo wall = wall2x2();
    DropCanvas canvas(wall, &data);
    canvas.resize(1000, 700);
    canvas.grab();
    QSignalSpy changed(&canvas, &CLedPaintWidget::sigUpdateDecoderList);
    const QPoint first = canvas.channelRect(0).center().toPoint();
    const QPoint second = canvas.channelRect(1).center().toPoint();

    // Cutting the payload to 23 bytes leaves the format name valid but the data incomplete. The
    // channel must stay unbound.
    dropNode(&canvas, first, nodePayload(501, 21).left(23)); // short payload
    QCOMPARE(wall.vChannelInfo[0].decoderID, qint64(-1));
    dropNode(&canvas, first, nodePayload(999, 99)); // not a free node
    QCOMPARE(wall.vChannelInfo[0].decoderID, qint64(-1));

    dropNode(&canvas, first, nodePayload(501, 21));
    QCOMPARE(wall.vChannelInfo[0].decoderID, qint64(501));
    // The nodes above were given no address, so this one comes from the dropped payload.
    QCOMPARE(wall.vChannelInfo[0].decoderIP, std::string("127.0.0.21"));
    // On a bound channel: the old node goes back to the free list.
    dropNode(&canvas, first, nodePayload(502, 22));
    QCOMPARE(wall.vChannelInfo[0].decoderID, qint64(502));
    // Binding 502 over 501 swaps the two lists: 502 is now the only used node and 501 is first
    // among the free ones.
    const sNodeListInfo after = data.getNodeList();
    QCOMPARE(int(after.vUsedNode.size()), 1);
    QCOMPARE(after.vUsedNode[0].decoderID, qint64(502));
    QCOMPARE(after.vNotusedNode[0].decoderID, qint64(501));
    // A node already bound in this wall is never put on a second channel,
    // even when a stale list still offers it.
    sNodeListInfo stale = after;
    stale.vNotusedNode.push_back(after.vUsedNode[0]);
    data.replaceNodes(stale);
    dropNode(&canvas, second, nodePayload(502, 22));
    QCOMPARE(wall.vChannelInfo[1].decoderID, qint64(-1));
    // Only the two drops that changed a binding are reported. The short payload, the unknown node
    // and the repeated node emit nothing.
    QCOMPARE(changed.count(), 2);
}

void TestLedWallCanvas::ctrlRightClickAsksForBlankout()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = wall2x2();
    wall.vChannelInfo[1].decoderID = 777;
    wall.vChannelInfo[1].decoderIP = "127.0.0.7";
    CLedPaintWidget canvas(wall, &data);
    canvas.resize(1000, 700);
    canvas.grab();
    QSignalSpy ask(&canvas, &CLedPaintWidget::SigSetBlackoutParam);
    // Each of these two clicks lacks one condition: the first hits an unbound channel with Ctrl
    // held, the second a bound channel without Ctrl. Neither may emit.
    QTest::mouseClick(&canvas, Qt::RightButton, Qt::ControlModifier, canvas.channelRect(0).center().toPoint());
    QTest::mouseClick(&canvas, Qt::RightButton, Qt::NoModifier, canvas.channelRect(1).center().toPoint());
    QCOMPARE(ask.count(), 0);
    QTest::mouseClick(&canvas, Qt::RightButton, Qt::ControlModifier, canvas.channelRect(1).center().toPoint());
    QCOMPARE(ask.count(), 1);
    // The signal carries the id of the bound node, not the channel number.
    QCOMPARE(ask.at(0).at(0).toLongLong(), 777);
}

QTEST_MAIN(TestLedWallCanvas)
#include "tst_ledwallcanvas.moc"
