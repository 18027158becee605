// The LED wall form: the channel grid it generates, the bounds of the total
// size and of a channel's position, and the frame rate it loads.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/csplicesettingswidgetdata.h"
#include "dialog/systemsetting/scrnmanage/cledscrnsettingswidget.h"
#include "ui/clineedit.h"
#include "ui/lineedit.h"

namespace {
// The numeric edits in layout order: width, height, rows, columns, channel,
// X, Y, channel width, channel height.
QList<CLineEdit*> numberEdits(QWidget& form)
{
    // findChildren() searches the object tree in the order the children were added, so the indexes
    // used in these tests depend on how the form is built. Another CLineEdit in the form shifts
    // them, and the count of 9 in loadsNewWall() catches that.
    return form.findChildren<CLineEdit*>();
}

sScrnLayoutInfo newLedWall()
{
    // The form gets a pointer to this struct and edits it in place, so the tests read results
    // straight from their local wall. It must be declared before the form in order to outlive it.
    sScrnLayoutInfo wall;
    wall.scrnID = 42;
    wall.scrnName = "屏组001";
    wall.scrnWidth = 7680;
    wall.scrnHeight = 4320;
    wall.rowCount = 2;
    wall.colCount = 2;
    wall.frameRate = 60;
    wall.backColor = 0xFF111111u;
    wall.vChannelInfo = CSpliceSettingsWidgetData::evenGridChannels(wall);
    return wall;
}

void typeAndFinish(CLineEdit* edit, const QString& text)
{
    // Selecting everything makes the first key replace the old number instead of adding to it.
    // Return then ends the edit, which is when the form applies its lower limits and rebuilds the
    // grid.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
} // namespace

class TestLedWallForm : public QObject
{
    Q_OBJECT
private slots:
    void loadsNewWall();
    void gridOfSevenColumns();
    void widthBelowRangeRebuildsOnFinishAndReleasesNodes();
    void positionPastTheEdge();
    void frameRateOutsideTheListLoadsAs24();
    void zeroRowsNeverDivide();
    void unsavedWallNeverMarks();
};

void TestLedWallForm::loadsNewWall()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = newLedWall();
    CLEDScrnSettingsWidget form(&wall, &data);
    // The spy is attached before loading, so it would also catch a repaint request sent while the
    // edits are being filled. Loading must not count as an edit.
    QSignalSpy repaint(&form, &CLEDScrnSettingsWidget::sigUpdateLedScrnPaint);
    form.initLedSettingsData();
    const auto edits = numberEdits(form);
    QCOMPARE(edits.size(), 9);
    QCOMPARE(edits[0]->text(), QStringLiteral("7680"));
    QCOMPARE(edits[1]->text(), QStringLiteral("4320"));
    QCOMPARE(edits[2]->text(), QStringLiteral("2"));
    QCOMPARE(edits[3]->text(), QStringLiteral("2"));
    QCOMPARE(form.findChild<QComboBox*>()->currentText(), QStringLiteral("60Hz"));
    QVERIFY(edits[4]->text().isEmpty());
    // Edits 5 to 8 hold the position and size of the selected channel. With no channel selected
    // there is nothing to edit, so they stay empty and disabled.
    for (int i = 5; i < 9; ++i) {
        QVERIFY(edits[i]->text().isEmpty());
        QVERIFY(!edits[i]->isEnabled());
    }
    QCOMPARE(repaint.count(), 0);
}

void TestLedWallForm::gridOfSevenColumns()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = newLedWall();
    CLEDScrnSettingsWidget form(&wall, &data);
    form.initLedSettingsData();
    form.show();
    const auto edits = numberEdits(form);
    // The total size is entered before the counts, so the last edit rebuilds the grid with all
    // four new values.
    typeAndFinish(edits[0], QStringLiteral("1920"));
    typeAndFinish(edits[1], QStringLiteral("1080"));
    typeAndFinish(edits[2], QStringLiteral("1"));
    typeAndFinish(edits[3], QStringLiteral("7"));
    QCOMPARE(int(wall.vChannelInfo.size()), 7);
    for (int i = 0; i < 7; ++i) {
        const sChannelInfo& channel = wall.vChannelInfo[size_t(i)];
        QCOMPARE(channel.index, i + 1);
        // 1920 / 7 is 274.28, and channels get whole pixels: each is 274 wide and starts at a
        // multiple of 274. Together they cover 7 * 274 = 1918, so the last 2 pixels on the right
        // belong to no channel.
        QCOMPARE(channel.x, 274.0 * i);
        QCOMPARE(channel.w, 274.0);
        QCOMPARE(channel.h, 1080.0);
        QCOMPARE(channel.decoderID, qint64(-1));
    }
}

void TestLedWallForm::widthBelowRangeRebuildsOnFinishAndReleasesNodes()
{
    CSpliceSettingsWidgetData data;
    sNodeListInfo nodes;
    sNodeBasicInfo node;
    node.decoderID = 501;
    node.name = "out-01";
    // The binding is kept in two places, the used list in the shared data and decoderID in the
    // channel. Both are set up here, so the test can see that a rebuild clears both.
    nodes.vUsedNode.push_back(node);
    data.replaceNodes(nodes);
    sScrnLayoutInfo wall = newLedWall();
    wall.vChannelInfo[0].decoderID = 501;
    wall.vChannelInfo[0].decoderIP = "127.0.0.21";
    // An x that no even grid would give. It shows below that the channels were generated anew and
    // not merely scaled.
    wall.vChannelInfo[0].x = 10;
    CLEDScrnSettingsWidget form(&wall, &data);
    form.initLedSettingsData();
    form.show();
    QSignalSpy released(&form, &CLEDScrnSettingsWidget::sigUpdateDecoderList);
    auto* width = numberEdits(form)[0];
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("500"));
    QCOMPARE(wall.scrnWidth, 7680); // not applied while typing
    QCOMPARE(wall.vChannelInfo[0].decoderID, qint64(501));
    QTest::keyClick(width, Qt::Key_Return);
    // 500 is below the smallest width, so finishing the edit raises it to 600. The two columns
    // then get 600 / 2 = 300 each.
    QCOMPARE(width->text(), QStringLiteral("600"));
    QCOMPARE(wall.scrnWidth, 600);
    QCOMPARE(wall.vChannelInfo[0].x, 0.0);
    QCOMPARE(wall.vChannelInfo[1].w, 300.0);
    QCOMPARE(wall.vChannelInfo[0].decoderID, qint64(-1));
    QVERIFY(released.count() >= 1);
    // Rebuilding drops the channels together with their bindings, so node 501 has to return to the
    // free list. Otherwise no channel could take it again.
    QCOMPARE(int(data.getNodeList().vNotusedNode.size()), 1);
    QCOMPARE(int(data.getNodeList().vUsedNode.size()), 0);
}

void TestLedWallForm::positionPastTheEdge()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = newLedWall();
    CLEDScrnSettingsWidget form(&wall, &data);
    form.initLedSettingsData();
    form.show();
    const auto edits = numberEdits(form);
    QSignalSpy selected(&form, &CLEDScrnSettingsWidget::sigCurChannelEdit);
    form.updateCurChannel(1);
    QCOMPARE(edits[5]->text(), QStringLiteral("0"));
    QCOMPARE(edits[7]->text(), QStringLiteral("3840"));
    CLineEdit* x = edits[5];
    x->setFocus();
    x->selectAll();
    QList<double> seen;
    // The wall is read after each key, because a position is applied while typing as long as it
    // fits. The largest x is 7680 - 3840 = 3840, so 5, 50 and 500 are taken, while 5000 leaves the
    // last good value in place.
    for (QChar digit : QStringLiteral("5000")) {
        QTest::keyClick(x, digit.toLatin1());
        seen << wall.vChannelInfo[0].x;
    }
    QCOMPARE(seen, (QList<double>{5, 50, 500, 500}));
    // The text is not corrected during typing, only when Return ends the edit; then text and wall
    // both become 3840.
    QCOMPARE(x->text(), QStringLiteral("5000"));
    QTest::keyClick(x, Qt::Key_Return);
    QCOMPARE(x->text(), QStringLiteral("3840"));
    QCOMPARE(wall.vChannelInfo[0].x, 3840.0);

    // The second channel's width is cut at the wall's right edge at once.
    form.updateCurChannel(2);
    CLineEdit* w = edits[7];
    w->setFocus();
    w->selectAll();
    QTest::keyClicks(w, QStringLiteral("5000"));
    QCOMPARE(w->text(), QStringLiteral("3840"));
    QCOMPARE(wall.vChannelInfo[1].w, 3840.0);
    QVERIFY(selected.count() > 0);
}

void TestLedWallForm::frameRateOutsideTheListLoadsAs24()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = newLedWall();
    wall.frameRate = 25;
    CLEDScrnSettingsWidget form(&wall, &data);
    form.initLedSettingsData();
    QCOMPARE(form.findChild<QComboBox*>()->currentText(), QStringLiteral("24Hz"));
    // Loading writes the replacement back into the wall, so the combo box and the data agree even
    // if the user changes nothing.
    QCOMPARE(wall.frameRate, 24);
}

void TestLedWallForm::zeroRowsNeverDivide()
{
    CSpliceSettingsWidgetData data;
    sScrnLayoutInfo wall = newLedWall();
    wall.rowCount = 0;
    wall.colCount = 0;
    wall.vChannelInfo.clear();
    CLEDScrnSettingsWidget form(&wall, &data);
    form.initLedSettingsData();
    const auto edits = numberEdits(form);
    QCOMPARE(edits[2]->text(), QStringLiteral("0"));
    // Channel 1 is asked for while the channel list is empty. The lookup has to check the list
    // size before using the number as an index.
    form.channelChanged(QStringLiteral("1")); // no channel: nothing selected
    QVERIFY(edits[4]->text().isEmpty());
    // The zero counts are shown and kept as they are; loading does not raise them to a minimum.
    QCOMPARE(wall.rowCount, 0);
}

void TestLedWallForm::unsavedWallNeverMarks()
{
    CSpliceSettingsWidgetData data; // knows no wall
    sScrnLayoutInfo wall = newLedWall();
    CLEDScrnSettingsWidget form(&wall, &data);
    form.initLedSettingsData();
    QPushButton* mark = nullptr;
    for (QPushButton* b : form.findChildren<QPushButton*>()) {
        // The button is found by its caption, so a changed caption has to be changed here too.
        if (b->text() == QStringLiteral("开始输出标识")) {
            mark = b;
        }
    }
    QVERIFY(mark);
    // Close the tip as soon as it shows.
    QString tip;
    // The timer must be set before the click: click() does not return while the modal tip is open.
    // The tip's own event loop fires the timer, which collects the text and closes the dialog so
    // that click() can return.
    QTimer::singleShot(0, &form, [&tip] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            tip += label->text();
        }
        dialog->reject();
    });
    mark->click();
    QVERIFY(tip.contains(QStringLiteral("请先保存屏组")));
    // The refused click must leave the button as it was, unchecked and with its start caption, or
    // it would show marking as running.
    QVERIFY(!mark->isChecked());
    QCOMPARE(mark->text(), QStringLiteral("开始输出标识"));
}

QTEST_MAIN(TestLedWallForm)
#include "tst_ledwallform.moc"
