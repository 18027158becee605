// The LCD splice form and canvas: the screens the form generates, what a
// rebuild does to bindings, the 16:9 layout of the canvas, and drops.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "core/csplicesettingswidgetdata.h"
#include "core/dragpayload.h"
#include "dialog/systemsetting/scrnmanage/clcdpaintwidget.h"
#include "dialog/systemsetting/scrnmanage/clcdscrnsettingswidget.h"
#include "ui/clineedit.h"

namespace {
// Builds a wall of equal screens. The width and height stored are those of the whole wall, so 2
// rows by 2 columns of 3840 by 2160 give 7680 by 4320, and the size of one screen has to be
// divided back out of them.
sScrnLayoutInfo lcdWall(int rows, int columns, int screenW, int screenH)
{
    sScrnLayoutInfo wall;
    wall.scrnID = 9;
    wall.scrnType = 1;
    wall.scrnName = "LCD-A";
    wall.rowCount = rows;
    wall.colCount = columns;
    wall.scrnWidth = columns * screenW;
    wall.scrnHeight = rows * screenH;
    // Comes last because the grid is worked out from the wall passed in, so the counts and sizes
    // must already be set.
    wall.vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(wall);
    return wall;
}

// Nodes 501 and 502 bound (used), 503 and 504 free.
void fillNodes(CSpliceSettingsWidgetData& data)
{
    sNodeListInfo nodes;
    for (int i = 1; i <= 4; ++i) {
        sNodeBasicInfo node;
        node.decoderID = 500 + i;
        node.ip = "127.0.0." + std::to_string(20 + i);
        (i <= 2 ? nodes.vUsedNode : nodes.vNotusedNode).push_back(node);
    }
    data.replaceNodes(nodes);
}

QList<qint64> ids(const std::vector<sNodeBasicInfo>& nodes)
{
    QList<qint64> out;
    for (const sNodeBasicInfo& node : nodes) {
        out << node.decoderID;
    }
    // Sorted so that a comparison checks which nodes are in a list and not the order in which they
    // were moved there.
    std::sort(out.begin(), out.end());
    return out;
}

// Offscreen, the application routes no drop without a drag in progress.
class DropCanvas : public CLcdPaintWidget
{
public:
    using CLcdPaintWidget::CLcdPaintWidget;
    using CLcdPaintWidget::dropEvent;
};

// Hands the canvas a drop directly, with no drag-enter or drag-move before it, so whatever refuses
// a payload here is the drop handler itself. The event keeps only a pointer to the mime data,
// which therefore has to outlive the call.
void dropNode(DropCanvas& canvas, QPointF at, const QByteArray& payload)
{
    QMimeData mime;
    mime.setData(DragPayload::kNodeDrag, payload);
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    canvas.dropEvent(&drop);
}

// Encodes the payload with the same DragPayload code the application has, then takes out the raw
// bytes so that a test can also shorten them. Only the first and last address parts are set; the
// drop test expects the middle two to read back as 0.
QByteArray nodePayload(qint64 id, int lastPart)
{
    sDragInfo info;
    info.itemId = id;
    info.itemIP1 = 127;
    info.itemIP4 = lastPart;
    QMimeData mime;
    DragPayload::setNodeInfo(mime, info);
    return mime.data(DragPayload::kNodeDrag);
}
} // namespace

// Qt Test runs each private slot as a test of its own. Every test creates its data, then its wall,
// then the form or canvas, so nothing carries over between tests, and the widget, which works on
// the caller's wall, is destroyed before it.
class TestLcdWall : public QObject
{
    Q_OBJECT
private slots:
    void formLoadsNewWall();
    void formBuildsTheScreens();
    void rowsTypedReleaseBindings();
    void formNeverDividesByZero();
    void nameCutToSixteenLocalBytes();
    void canvasGeometry();
    void drops();
    void ctrlRightClick();
    void unbindThroughTheDeleteSpot();
};

void TestLcdWall::formLoadsNewWall()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = lcdWall(2, 2, 3840, 2160);
    wall.frameRate = 25;
    CLCDScrnSettingsWidget form(wall, &data);
    form.initLcdSettingsData();
    const auto boxes = form.findChildren<QComboBox*>();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes[0]->currentText(), QStringLiteral("3840*2160"));
    QCOMPARE(boxes[0]->count(), 11);
    // A rate outside the list loads as 24 Hz.
    QCOMPARE(boxes[1]->currentText(), QStringLiteral("24Hz"));
    // The fallback rate is also written back to the caller's wall, so loading alone can change the
    // data.
    QCOMPARE(wall.frameRate, 24);
    const auto edits = form.findChildren<CLineEdit*>();
    QCOMPARE(edits[0]->text(), QStringLiteral("2"));
    QCOMPARE(edits[1]->text(), QStringLiteral("2"));
    // The gaps are not offered.
    QVERIFY(edits[2]->isHidden());
    // isHidden() reports an explicit hide, so it means something even though this form is never
    // shown; a test for not being visible would pass for every child here.
    QVERIFY(edits[3]->isHidden());
}

void TestLcdWall::formBuildsTheScreens()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = lcdWall(2, 2, 3840, 2160);
    CLCDScrnSettingsWidget form(wall, &data);
    form.initLcdSettingsData();
    form.show();
    QSignalSpy repaint(&form, &CLCDScrnSettingsWidget::sigUpdateLcdScrnPaint);
    const auto edits = form.findChildren<CLineEdit*>();
    // Edit 0 holds the rows and edit 1 the columns. findChildren() returns them in child order, so
    // creating the form's fields in another order would break these indexes.
    for (int i : {0, 1}) {
        edits[i]->setFocus();
        edits[i]->selectAll();
        QTest::keyClicks(edits[i], i == 0 ? QStringLiteral("3") : QStringLiteral("4"));
    }
    form.findChildren<QComboBox*>()[0]->setCurrentText(QStringLiteral("1920*1080"));
    // 4 columns of 1920 make 7680, and 3 rows of 1080 make 3240.
    QCOMPARE(wall.scrnWidth, 7680);
    QCOMPARE(wall.scrnHeight, 3240);
    QCOMPARE(int(wall.vChannelInfo.size()), 12);
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(wall.vChannelInfo[size_t(i)].index, i + 1);
        QCOMPARE(wall.vChannelInfo[size_t(i)].decoderID, qint64(-1));
    }
    // Screens are numbered row by row. With 4 columns, position 5 is row 1, column 1 counted from
    // 0, which puts its corner at 1920, 1080.
    QCOMPARE(wall.vChannelInfo[5].x, 1920.0);
    QCOMPARE(wall.vChannelInfo[5].y, 1080.0);
    // Two typed numbers and one size change must each ask for a repaint; more requests than that
    // are accepted.
    QVERIFY(repaint.count() >= 3);
}

void TestLcdWall::rowsTypedReleaseBindings()
{
    CSpliceSettingsWidgetData data;
    fillNodes(data);
    sScrnLayoutInfo wall = lcdWall(2, 2, 1920, 1080);
    wall.vChannelInfo[0].decoderID = 501;
    wall.vChannelInfo[0].decoderIP = "127.0.0.21";
    wall.vChannelInfo[3].decoderID = 502;
    wall.vChannelInfo[3].decoderIP = "127.0.0.22";
    CLCDScrnSettingsWidget form(wall, &data);
    form.initLcdSettingsData();
    form.show();
    QSignalSpy released(&form, &CLCDScrnSettingsWidget::sigUpdateDecoderList);
    CLineEdit* rows = form.findChildren<CLineEdit*>()[0];
    rows->setFocus();
    rows->selectAll();
    // Going from 2 to 3 rows rebuilds the grid as 6 screens. No binding survives this, not even
    // that of the first screen, and both nodes must return to the free list.
    QTest::keyClicks(rows, QStringLiteral("3"));
    QCOMPARE(wall.rowCount, 3);
    QCOMPARE(wall.scrnHeight, 3240);
    QCOMPARE(int(wall.vChannelInfo.size()), 6);
    for (const sChannelInfo& channel : wall.vChannelInfo) {
        QCOMPARE(channel.decoderID, qint64(-1));
    }
    QVERIFY(released.count() >= 1);
    QCOMPARE(ids(data.getNodeList().vNotusedNode), (QList<qint64>{501, 502, 503, 504}));
}

void TestLcdWall::formNeverDividesByZero()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = lcdWall(2, 2, 1920, 1080);
    // Zeroed only after the grid was built, so the wall still holds 4 channels. Loading the form
    // must leave them alone rather than rebuild to an empty grid.
    wall.rowCount = 0;
    wall.colCount = 0;
    CLCDScrnSettingsWidget form(wall, &data);
    form.initLcdSettingsData();
    QCOMPARE(form.findChildren<CLineEdit*>()[0]->text(), QStringLiteral("0"));
    QCOMPARE(wall.rowCount, 0);
    QCOMPARE(int(wall.vChannelInfo.size()), 4);

    CLcdPaintWidget canvas(wall, &data);
    canvas.resize(1000, 600);
    canvas.updateLcdPaint();
    canvas.grab(); // paints nothing, divides by nothing
    QVERIFY(canvas.frameRect().isNull());
}

void TestLcdWall::nameCutToSixteenLocalBytes()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = lcdWall(2, 2, 1920, 1080);
    CLCDScrnSettingsWidget form(wall, &data);
    form.initLcdSettingsData();
    QSignalSpy repaint(&form, &CLCDScrnSettingsWidget::sigUpdateLcdScrnPaint);
    // Each of these characters counts as 2 bytes against the limit of 16, although the stored name
    // is read back as UTF-8. Nine take 18 bytes, so one is dropped; "ab" plus seven is exactly 16
    // and stays whole; "abc" plus seven is 17 and is cut to 15.
    form.scrnNameChanged(QStringLiteral("一二三四五六七八九"));
    QCOMPARE(QString::fromStdString(wall.scrnName), QStringLiteral("一二三四五六七八"));
    form.scrnNameChanged(QStringLiteral("ab一二三四五六七"));
    QCOMPARE(QString::fromStdString(wall.scrnName), QStringLiteral("ab一二三四五六七"));
    form.scrnNameChanged(QStringLiteral("abc一二三四五六七"));
    QCOMPARE(QString::fromStdString(wall.scrnName), QStringLiteral("abc一二三四五六")); // never half a character
    QCOMPARE(repaint.count(), 3);
}

void TestLcdWall::canvasGeometry()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = lcdWall(1, 4, 3840, 2160);
    CLcdPaintWidget canvas(wall, &data);
    canvas.resize(1000, 600);
    canvas.updateLcdPaint();
    // grab() runs the paint code without the canvas being shown.
    canvas.grab();
    // The expected figures leave 70 free at the left and right and 55 at the top and bottom: (1000
    // - 140) / 4 = 215 wide, and 215 * 9 / 16 = 120.9375 high. The row is then centred in the
    // remaining height of 490.
    QCOMPARE(canvas.cellRect(0).width(), 215.0);
    QCOMPARE(canvas.cellRect(0).height(), 120.9375);
    QCOMPARE(canvas.frameRect().x(), 70.0);
    QCOMPARE(canvas.frameRect().y(), (490 - 120.9375) / 2 + 55);
    QCOMPARE(canvas.cellRect(3).x(), 70.0 + 3 * 215);
    // Any preset draws 16:9 screens.
    wall = lcdWall(2, 2, 800, 600);
    // The canvas sees the new wall because it refers to the variable assigned above, so no second
    // canvas is needed.
    canvas.updateLcdPaint();
    canvas.grab();
    QCOMPARE(canvas.cellRect(0).width() * 9, canvas.cellRect(0).height() * 16);
}

void TestLcdWall::drops()
{
    CSpliceSettingsWidgetData data;
    fillNodes(data);
    sScrnLayoutInfo wall = lcdWall(1, 2, 1920, 1080);
    wall.vChannelInfo[0].decoderID = 501;
    wall.vChannelInfo[0].decoderIP = "127.0.0.21";
    DropCanvas canvas(wall, &data);
    canvas.resize(1000, 600);
    canvas.updateLcdPaint();
    canvas.grab();
    QSignalSpy changed(&canvas, &CLcdPaintWidget::sigUpdateDecoderList);
    const QPointF first = canvas.cellRect(0).center();
    const QPointF second = canvas.cellRect(1).center();

    // On a bound screen: the old node goes back, the new one is bound.
    dropNode(canvas, first, nodePayload(503, 23));
    QCOMPARE(wall.vChannelInfo[0].decoderID, qint64(503));
    QCOMPARE(wall.vChannelInfo[0].decoderIP, std::string("127.0.0.23"));
    QCOMPARE(ids(data.getNodeList().vNotusedNode), (QList<qint64>{501, 504}));
    QCOMPARE(ids(data.getNodeList().vUsedNode), (QList<qint64>{502, 503}));
    // One signal for the whole swap, although two nodes changed lists.
    QCOMPARE(changed.count(), 1);

    // Refused: a node bound elsewhere, the same node a second time, a short payload.
    dropNode(canvas, second, nodePayload(502, 22));
    dropNode(canvas, second, nodePayload(503, 23));
    // Node 504 is free and the screen is empty, so the missing bytes are the only ground for
    // refusal; the full payload is accepted further down.
    dropNode(canvas, second, nodePayload(504, 24).left(23));
    QCOMPARE(wall.vChannelInfo[1].decoderID, qint64(-1));
    QCOMPARE(changed.count(), 1);

    // Read-only: nothing.
    canvas.setEnableCtl(false);
    dropNode(canvas, second, nodePayload(504, 24));
    QCOMPARE(wall.vChannelInfo[1].decoderID, qint64(-1));
    canvas.setEnableCtl(true);
    dropNode(canvas, second, nodePayload(504, 24));
    QCOMPARE(wall.vChannelInfo[1].decoderID, qint64(504));
}

void TestLcdWall::ctrlRightClick()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = lcdWall(1, 2, 1920, 1080);
    wall.vChannelInfo[1].decoderID = 502;
    wall.vChannelInfo[1].decoderIP = "127.0.0.22";
    CLcdPaintWidget canvas(wall, &data);
    canvas.resize(1000, 600);
    canvas.updateLcdPaint();
    canvas.grab();
    QSignalSpy blankout(&canvas, &CLcdPaintWidget::SigSetBlackoutParam);
    // Each of the first two clicks lacks one condition: the first has Ctrl but an unbound screen,
    // the second a bound screen but no Ctrl. Only both together may send the signal.
    QTest::mouseClick(&canvas, Qt::RightButton, Qt::ControlModifier, canvas.cellRect(0).center().toPoint());
    QTest::mouseClick(&canvas, Qt::RightButton, Qt::NoModifier, canvas.cellRect(1).center().toPoint());
    QCOMPARE(blankout.count(), 0);
    QTest::mouseClick(&canvas, Qt::RightButton, Qt::ControlModifier, canvas.cellRect(1).center().toPoint());
    QCOMPARE(blankout.count(), 1);
    QCOMPARE(blankout.at(0).at(0).value<qint64>(), qint64(502));
}

void TestLcdWall::unbindThroughTheDeleteSpot()
{
    CSpliceSettingsWidgetData data;
    fillNodes(data);
    sScrnLayoutInfo wall = lcdWall(1, 2, 1920, 1080);
    wall.vChannelInfo[1].decoderID = 502;
    wall.vChannelInfo[1].decoderIP = "127.0.0.22";
    CLcdPaintWidget canvas(wall, &data);
    canvas.resize(1000, 600);
    canvas.updateLcdPaint();
    canvas.show();
    QVERIFY(QTest::qWaitForWindowExposed(&canvas));
    const QRectF cell = canvas.cellRect(1);
    // A point 10 pixels in from the top right corner of the screen, where the delete spot is
    // expected.
    const QPoint spot(int(cell.right()) - 10, int(cell.top()) + 10);
    QTest::mouseMove(&canvas, cell.center().toPoint());
    QTest::mouseMove(&canvas, spot);
    QSignalSpy changed(&canvas, &CLcdPaintWidget::sigUpdateDecoderList);
    // Has to be queued before the click, because the click does not return until the confirmation
    // dialog closes. The timer fires inside the dialog's own event loop and accepts it from there.
    QTimer::singleShot(0, &canvas, [] {
        auto* confirm = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(confirm);
        confirm->accept();
    });
    QTest::mouseClick(&canvas, Qt::LeftButton, Qt::NoModifier, spot);
    QCOMPARE(wall.vChannelInfo[1].decoderID, qint64(-1));
    QVERIFY(wall.vChannelInfo[1].decoderIP.empty());
    QCOMPARE(changed.count(), 1);
    // Node 502 joins the two that were free from the start; 501 stays in the used list.
    QCOMPARE(ids(data.getNodeList().vNotusedNode), (QList<qint64>{502, 503, 504}));
}

// Supplies main() with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestLcdWall)
#include "tst_lcdwall.moc"
