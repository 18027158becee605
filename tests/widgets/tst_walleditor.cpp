// The wall editor: what a new wall starts with, which wall it opens, and the
// save checks in their order with the exact messages.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include "core/csplicesettingswidgetdata.h"
#include "dialog/systemsetting/scrnmanage/csinglescrnsetwidget.h"
#include "dialog/systemsetting/scrnmanage/cledpaintwidget.h"
#include "dialog/systemsetting/scrnmanage/cledscrnsettingswidget.h"
#include "ui/clineedit.h"
#include "ui/lineedit.h"

namespace {
sScrnLayoutInfo ledWall(qint64 id, const std::string& name)
{
    sScrnLayoutInfo wall;
    wall.scrnID = id;
    wall.scrnName = name;
    wall.scrnWidth = 7680;
    wall.scrnHeight = 4320;
    wall.rowCount = 2;
    wall.colCount = 2;
    // Comes last because the channels are worked out from the size and the grid set above: four
    // channels of 3840 x 2160.
    wall.vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(wall);
    return wall;
}

// A wall whose own size is valid, cut down to its first channel, so that a failed check can only
// come from that channel's size, load or timing. The default decoder makes the channel bound.
sScrnLayoutInfo oneChannel(double w, double h, qint64 decoderID = 501, int frameRate = 60)
{
    sScrnLayoutInfo wall = ledWall(1, "A");
    wall.frameRate = frameRate;
    wall.vChannelInfo.resize(1);
    wall.vChannelInfo[0].w = w;
    wall.vChannelInfo[0].h = h;
    wall.vChannelInfo[0].decoderID = decoderID;
    return wall;
}

// The save (or create) button of the page shown.
QPushButton* shownButton(CSingleScrnSetWidget& editor, const QString& objectName)
{
    // The pages use the same object names for their buttons, so the search is kept to the current
    // page; a search of the whole editor could return the button of the hidden one. Returns null
    // if the page has no such button.
    auto* stack = editor.findChild<QStackedWidget*>();
    for (QPushButton* button : stack->currentWidget()->findChildren<QPushButton*>(objectName)) {
        return button;
    }
    return nullptr;
}

// Closes the next modal box and hands back its texts.
void closeNextModal(QObject* context, QString* texts)
{
    // Has to be called before the click that opens the box: that click does not return until the
    // box closes, and the timer fires inside the box's own event loop. The string pointed to must
    // live until then.
    QTimer::singleShot(0, context, [texts] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        // The texts of all labels are run together, so callers look for a message inside the
        // result instead of comparing the whole.
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            *texts += label->text();
        }
        dialog->reject();
    });
}

// Size message shared by several rows, which put the line naming the channels in front of it.
const QString kSize = QStringLiteral("宽度不超过480 ~ 8192；高度不超过270 ~ 8192，请重新输入");
} // namespace

// saveChecks calls the static check directly with a wall per row; the other tests drive a whole
// editor over a data object of their own. The data object is declared before the editor, so it is
// still there when the editor is destroyed.
class TestWallEditor : public QObject
{
    Q_OBJECT
private slots:
    void newWallDefaults();
    void opensTheWallOfTheDataObject();
    void unknownWallReturnsToTheOverview();
    void saveChecks_data();
    void saveChecks();
    void saveShowsTheFirstFailureAndSendsNothing();
    void readOnlyKeepsReturn();
    void returnDropsTheUnsavedChanges();
    void canvasClickSelectsByPosition();
};

void TestWallEditor::newWallDefaults()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo first = ledWall(11, "屏组001");
    first.scrnType = 1;
    first.horiSpace = 40;
    first.vertSpace = 30;
    data.addScrnLayoutInfo(first);
    CSingleScrnSetWidget editor(&data);
    // An existing wall with gaps is opened first, so that anything the editor carried over into
    // the new wall would show below.
    editor.openAndSetScrn(11);
    QCOMPARE(editor.currentScrn().horiSpace, 40);
    editor.openAndCtreateScrn(0);
    const sScrnLayoutInfo& wall = editor.currentScrn();
    QVERIFY(!editor.isSaveWidget());
    QVERIFY(wall.scrnID > 0);
    // 屏组001 is taken by the wall in the data object, so the proposed name moves on to the next
    // number.
    QCOMPARE(QString::fromStdString(wall.scrnName), QStringLiteral("屏组002"));
    QCOMPARE(wall.scrnType, 0);
    QCOMPARE(wall.scrnWidth, 7680);
    QCOMPARE(wall.scrnHeight, 4320);
    QCOMPARE(wall.frameRate, 60);
    QCOMPARE(wall.backColor, 0xFF111111u);
    // Not the gaps of the wall opened before.
    QCOMPARE(wall.horiSpace, 0);
    QCOMPARE(wall.vertSpace, 0);
    QCOMPARE(int(wall.vChannelInfo.size()), 4);
    for (int i = 0; i < 4; ++i) {
        const sChannelInfo& channel = wall.vChannelInfo[size_t(i)];
        QCOMPARE(channel.index, i + 1);
        // -1 marks a channel that no decoder is bound to.
        QCOMPARE(channel.decoderID, qint64(-1));
        // Channels run row by row: i = 2 is column 0, row 1, so channel 3 lies at (0, 2160).
        QCOMPARE(channel.x, 3840.0 * (i % 2));
        QCOMPARE(channel.y, 2160.0 * (i / 2));
        QCOMPARE(channel.w, 3840.0);
        QCOMPARE(channel.h, 2160.0);
    }
    // The page index equals the wall type: 0 for LED, 1 for LCD.
    QCOMPARE(editor.findChild<QStackedWidget*>()->currentIndex(), 0);
    QCOMPARE(shownButton(editor, QStringLiteral("blueButton"))->text(), QStringLiteral("创建"));
    // A second new wall has another id.
    const qint64 firstID = wall.scrnID;
    // The id was copied first, because wall may refer to the editor's current wall, which this
    // call replaces.
    editor.openAndCtreateScrn(1);
    QVERIFY(editor.currentScrn().scrnID != firstID);
    QCOMPARE(editor.findChild<QStackedWidget*>()->currentIndex(), 1);
}

void TestWallEditor::opensTheWallOfTheDataObject()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo lcd = ledWall(12, "LCD-A");
    lcd.scrnType = 1;
    data.addScrnLayoutInfo(lcd);
    CSingleScrnSetWidget editor(&data);
    // Attached before the wall is opened, so a return to the overview during opening would be
    // counted.
    QSignalSpy back(&editor, &CSingleScrnSetWidget::sigSwitch2ScrnGroup);
    editor.openAndSetScrn(12);
    QVERIFY(editor.isSaveWidget());
    QCOMPARE(editor.currentScrn().scrnName, std::string("LCD-A"));
    QCOMPARE(editor.findChild<QStackedWidget*>()->currentIndex(), 1);
    QCOMPARE(shownButton(editor, QStringLiteral("blueButton"))->text(), QStringLiteral("保存"));
    QCOMPARE(back.count(), 0);
}

void TestWallEditor::unknownWallReturnsToTheOverview()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = ledWall(12, "A");
    data.addScrnLayoutInfo(wall);
    CSingleScrnSetWidget editor(&data);
    editor.openAndSetScrn(12);
    // The editor still has this wall from the first opening, so the second one shows whether the
    // id is looked up in the data object again.
    data.deleteScrnGroup(12);
    QSignalSpy back(&editor, &CSingleScrnSetWidget::sigSwitch2ScrnGroup);
    QSignalSpy save(&editor, &CSingleScrnSetWidget::sigSaveSingleScrnData);
    editor.openAndSetScrn(12);
    QCOMPARE(back.count(), 1);
    QCOMPARE(save.count(), 0);
}

// Each row gives a wall, the message expected and the kind of box; an empty message with e_null
// means the wall may be saved. saveChecks compares against walls 2 (LED-A) and 3 (LCD-B), so a row
// with id 1 is a wall not among them.
void TestWallEditor::saveChecks_data()
{
    QTest::addColumn<sScrnLayoutInfo>("wall");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("kind");

    sScrnLayoutInfo wall = ledWall(1, "");
    QTest::newRow("empty name") << wall << QStringLiteral("名称不能为空，请重新输入") << int(e_tip);
    wall = ledWall(1, "LCD-B");
    QTest::newRow("name of a wall of the other type") << wall << QStringLiteral("名称已重复，请重新输入") << int(e_tip);
    // The id matches the existing LED-A, and a wall does not clash with its own name.
    wall = ledWall(2, "LED-A");
    QTest::newRow("own name") << wall << QString() << int(e_null);
    wall = ledWall(1, "A");
    // 1922 = 4 x 480 + 2. Channel 1 is bound and too narrow as well, so the row also shows that
    // the wall's width is checked before the channels.
    wall.scrnWidth = 1922;
    wall.vChannelInfo[0].w = 478; // never looked at
    wall.vChannelInfo[0].decoderID = 501;
    QTest::newRow("wall width 1922") << wall << QStringLiteral("屏组分辨率宽度必须为4的倍数，请重新输入") << int(e_warning);
    // 478 is not a multiple of 4 either, yet the size message wins because that check comes
    // earlier.
    QTest::newRow("478x270 size") << oneChannel(478, 270) << QStringLiteral("通道 1 ; \n") + kSize << int(e_warning);
    // Both sides are within 8192, but the channel is one line over the load of 4096 x 2160.
    QTest::newRow("4096x2161 load") << oneChannel(4096, 2161)
                                    << QStringLiteral("通道 1 ; \n解码带载不超过4096 * 2160,请重新输入") << int(e_warning);
    QTest::newRow("1922x1080 width") << oneChannel(1922, 1080)
                                     << QStringLiteral("通道 1 ; \n宽度必须为4的倍数，请重新输入") << int(e_warning);
    // The smallest size allowed, with a width divisible by 4, so it passes the earlier checks and
    // fails on timing alone.
    QTest::newRow("480x270@60 timing") << oneChannel(480, 270)
                                       << QStringLiteral("通道 1 ; \n分辨率或帧率过小，请重新输入") << int(e_warning);
    // The width is rounded, not cut: 1919 would fail the multiple of 4.
    QTest::newRow("1919.6 counts as 1920") << oneChannel(1919.6, 1080) << QString() << int(e_null);
    QTest::newRow("unbound never checked") << oneChannel(478, 270, -1) << QString() << int(e_null);
    QTest::newRow("node id 0 is bound") << oneChannel(478, 270, 0) << QStringLiteral("通道 1 ; \n") + kSize
                                        << int(e_warning);

    wall = ledWall(1, "A");
    wall.vChannelInfo[0].w = 8196; // too wide (and too heavy)
    wall.vChannelInfo[0].h = 1080;
    wall.vChannelInfo[1].w = 4096; // too heavy only
    wall.vChannelInfo[1].h = 2161;
    wall.vChannelInfo[0].decoderID = 501;
    wall.vChannelInfo[1].decoderID = 502;
    // Channel 2 fails only the load check, so it is not named: the message covers just the
    // channels failing the first check that finds any.
    QTest::newRow("only the first list") << wall << QStringLiteral("通道 1 ; \n") + kSize << int(e_warning);
    wall.vChannelInfo[1].decoderID = -1;
    // Copies the oversized channel 1 to the third place; channel 2 is unbound again and therefore
    // skipped.
    wall.vChannelInfo[2] = wall.vChannelInfo[0];
    wall.vChannelInfo[2].decoderID = 503;
    wall.vChannelInfo[2].index = 99; // numbered by position
    QTest::newRow("channels 1 and 3") << wall << QStringLiteral("通道 1、3 ; \n") + kSize << int(e_warning);
}

void TestWallEditor::saveChecks()
{
    QFETCH(sScrnLayoutInfo, wall);
    QFETCH(QString, message);
    QFETCH(int, kind);
    sScrnLayoutInfo led = ledWall(2, "LED-A");
    sScrnLayoutInfo lcd = ledWall(3, "LCD-B");
    lcd.scrnType = 1;
    EDialogType shown = e_null;
    // Walls of both types are passed in, since names must be unique across types.
    QCOMPARE(CSingleScrnSetWidget::saveCheckFailure(wall, {led, lcd}, &shown), message);
    QCOMPARE(int(shown), kind);
}

void TestWallEditor::saveShowsTheFirstFailureAndSendsNothing()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo taken = ledWall(12, "屏组001");
    data.addScrnLayoutInfo(taken);
    sScrnLayoutInfo hall = ledWall(13, "Hall");
    hall.scrnType = 1;
    data.addScrnLayoutInfo(hall);
    CSingleScrnSetWidget editor(&data);
    editor.openAndCtreateScrn(0);
    QSignalSpy save(&editor, &CSingleScrnSetWidget::sigSaveSingleScrnData);
    QPushButton* create = shownButton(editor, QStringLiteral("blueButton"));
    // A new wall saved unchanged passes every check and goes out as a creation.
    create->click();
    QCOMPARE(save.count(), 1);
    // The second argument is false for a wall being created; the first carries the wall itself.
    QCOMPARE(save.at(0).at(1).toBool(), false);
    const auto sent = save.at(0).at(0).value<sScrnLayoutInfo>();
    QCOMPARE(sent.scrnName, std::string("屏组002"));

    // Renamed to the LCD wall's name: a tip, nothing sent.
    editor.openAndCtreateScrn(0);
    auto* stack = editor.findChild<QStackedWidget*>();
    LineEdit* name = stack->currentWidget()->findChild<LineEdit*>();
    name->setFocus();
    // Without the selection the typed letters would be added to the proposed name instead of
    // replacing it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Hall"));
    QCOMPARE(editor.currentScrn().scrnName, std::string("Hall"));
    QString texts;
    // Armed before the click, which blocks until the tip is closed.
    closeNextModal(&editor, &texts);
    shownButton(editor, QStringLiteral("blueButton"))->click();
    QVERIFY2(texts.contains(QStringLiteral("名称已重复，请重新输入")), qPrintable(texts));
    QCOMPARE(save.count(), 1);
}

void TestWallEditor::readOnlyKeepsReturn()
{
    CSpliceSettingsWidgetData data;
    CSingleScrnSetWidget editor(&data);
    editor.openAndCtreateScrn(0);
    // Turning control off disables saving but must leave the way back to the overview open.
    editor.setEnableCtl(false);
    QVERIFY(!shownButton(editor, QStringLiteral("blueButton"))->isEnabled());
    QPushButton* back = shownButton(editor, QStringLiteral("greyButton"));
    QVERIFY(back->isEnabled());
    QSignalSpy returned(&editor, &CSingleScrnSetWidget::sigSwitch2ScrnGroup);
    back->click();
    QCOMPARE(returned.count(), 1);
}

void TestWallEditor::returnDropsTheUnsavedChanges()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = ledWall(15, "C");
    data.addScrnLayoutInfo(wall);
    CSingleScrnSetWidget editor(&data);
    editor.openAndSetScrn(15);
    editor.show();
    auto* form = editor.findChild<CLEDScrnSettingsWidget*>();
    // Called on the form directly, standing in for an edit by the user.
    form->scrnNameChanged(QStringLiteral("D"));
    form->clearChannelbind();
    QCOMPARE(editor.currentScrn().scrnName, std::string("D"));
    QSignalSpy back(&editor, &CSingleScrnSetWidget::sigSwitch2ScrnGroup);
    shownButton(editor, QStringLiteral("greyButton"))->click();
    QCOMPARE(back.count(), 1);
    sScrnLayoutInfo kept;
    // The data object must still hold the old name: edits stay in the editor's own copy until they
    // are saved.
    QVERIFY(data.getScrnGroup(kept, 15));
    QCOMPARE(kept.scrnName, std::string("C"));
    // Opened again, the wall shows as the data object holds it.
    editor.openAndSetScrn(15);
    QCOMPARE(editor.currentScrn().scrnName, std::string("C"));
}

void TestWallEditor::canvasClickSelectsByPosition()
{
    // Channels numbered otherwise than from 1, as other clients may store them.
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = ledWall(14, "B");
    for (size_t i = 0; i < wall.vChannelInfo.size(); ++i) {
        // Numbers 6 to 9, so the channel at position 1 carries number 7.
        wall.vChannelInfo[i].index = int(i) + 6;
    }
    data.addScrnLayoutInfo(wall);
    CSingleScrnSetWidget editor(&data);
    editor.resize(1400, 800);
    editor.openAndSetScrn(14);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    auto* canvas = editor.findChild<CLedPaintWidget*>();
    // Paints the canvas at once, before its channel rectangles are asked for.
    canvas->grab();
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->channelRect(1).center().toPoint());
    QCOMPARE(canvas->currentChannel(), 1);
    const auto edits = editor.findChild<CLEDScrnSettingsWidget*>()->findChildren<CLineEdit*>();
    // Shows the position counted from 1, not the stored number 7. The fields are picked by their
    // place among the form's line edits, so a field added before them shifts these indexes.
    QCOMPARE(edits[4]->text(), QStringLiteral("2"));
    QCOMPARE(edits[5]->text(), QStringLiteral("3840"));
}

QTEST_MAIN(TestWallEditor)
#include "tst_walleditor.moc"
