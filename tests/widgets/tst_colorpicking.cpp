/*
 * Feeds mouse positions to the two colour widgets and checks the numbers they emit, then sets
 * numbers and checks the positions they map to. The widgets need not be shown, because the events
 * are sent to them directly. Both scales run backwards: hue falls from left to right, while
 * saturation and value fall from top to bottom.
 */
#include <QSignalSpy>
#include <QtTest>

#include "dialog/systemsetting/ui/ColorDialog/ccolorluminancepicker.h"
#include "dialog/systemsetting/ui/ColorDialog/ccolorpicker.h"

// The hue/saturation field and the value bar: positions to values and back.
class TestColorPicking : public QObject
{
    Q_OBJECT

private slots:
    void fieldPositions_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("hue");
        QTest::addColumn<int>("sat");
        // The top-left pixel computes hue 360, clamped to 359.
        QTest::newRow("top-left") << QPoint(0, 0) << 359 << 255;
        QTest::newRow("bottom-right") << QPoint(259, 259) << 0 << 0;
        // Over 259 steps, hue is 360 - 129 * 360 / 259 = 360 - 179 = 181 and saturation is 255 -
        // 129 * 255 / 259 = 255 - 127 = 128, both with integer division.
        QTest::newRow("middle") << QPoint(129, 129) << 181 << 128;
        // Dragging outside keeps reporting clamped values.
        QTest::newRow("far left above") << QPoint(-40, -40) << 359 << 255;
        QTest::newRow("far right below") << QPoint(400, 400) << 0 << 0;
    }
    void fieldPositions()
    {
        QFETCH(QPoint, at);
        QFETCH(int, hue);
        QFETCH(int, sat);
        CColorPicker picker;
        QSignalSpy spy(&picker, &CColorPicker::newCol);
        // The press reports once by itself, so the move that follows makes the second signal.
        QTest::mousePress(&picker, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
        QMouseEvent move(QEvent::MouseMove, at, picker.mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&picker, &move);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.last().at(0).toInt(), hue);
        QCOMPARE(spy.last().at(1).toInt(), sat);
        // A press where nothing changes still reports.
        QApplication::sendEvent(&picker, &move);
        QCOMPARE(spy.count(), 3);
    }

    void setColEmitsNothing()
    {
        CColorPicker picker;
        QSignalSpy spy(&picker, &CColorPicker::newCol);
        // Out-of-range input is clamped: -5 becomes 0 and 300 becomes 255.
        picker.setCol(-5, 300);
        QCOMPARE(picker.currentHue(), 0);
        QCOMPARE(picker.currentSat(), 255);
        QCOMPARE(spy.count(), 0);
        // The reverse mapping puts hue 0 at the right edge and full saturation at the top.
        QCOMPARE(picker.colPt(), QPoint(259, 0));
    }

    void valueBar_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("value");
        QTest::newRow("top of the gradient") << 7 << 255;
        QTest::newRow("bottom of the gradient") << 266 << 0;
        QTest::newRow("above clamps") << 0 << 255;
        QTest::newRow("below clamps") << 273 << 0;
        // The gradient spans 259 steps from y = 7, so 255 - (137 - 7) * 255 / 259 = 255 - 127 =
        // 128.
        QTest::newRow("middle") << 137 << 128;
    }
    void valueBar()
    {
        QFETCH(int, y);
        QFETCH(int, value);
        CColorLuminancePicker bar;
        // The starting value 10 differs from every expected one, so the press has to change it.
        // The spy is created afterwards and does not see this call.
        bar.setCol(30, 200, 10);
        QSignalSpy spy(&bar, &CColorLuminancePicker::newHsv);
        QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, y));
        QCOMPARE(bar.value(), value);
        QCOMPARE(spy.count(), 1);
        // The bar changes the value alone and passes the hue and saturation on as they were set.
        QCOMPARE(spy.last(), (QList<QVariant>{30, 200, value}));
        QCOMPARE(bar.val2y(255), 7);
        QCOMPARE(bar.val2y(0), 266);
    }

    void barKeepsValueForNewHue()
    {
        CColorLuminancePicker bar;
        bar.setCol(10, 20, 99);
        QSignalSpy spy(&bar, &CColorLuminancePicker::newHsv);
        // The form with two arguments keeps the stored 99 and does emit, unlike setCol() of the
        // field.
        bar.setCol(200, 100);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.last(), (QList<QVariant>{200, 100, 99}));
        QVERIFY(!bar.grab().isNull());
    }
};

QTEST_MAIN(TestColorPicking)
#include "tst_colorpicking.moc"
