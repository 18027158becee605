/*
 * Drives a frameless window helper, a frameless dialog and its title bar with hand-made mouse
 * events, then compares geometry, cursor shape and state. Gestures are given in global coordinates
 * and pass through one sender, which maps them to the widget at the moment of sending. A drag is a
 * press, a held move and a release, in that order; a hover is a move with no button down. The
 * helper tests mostly take a new 300 x 200 window from the fixture, so the expected rectangles can
 * be worked out by hand. Border width and title height are shared by the helpers, so they are put
 * back after each test.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include "dialog/systemsetting/ui/ColorDialog/ccursorcalculator.h"
#include "dialog/systemsetting/ui/ColorDialog/cframelessdialog.h"
#include "dialog/systemsetting/ui/ColorDialog/cframelesshelper.h"
#include "dialog/systemsetting/ui/ColorDialog/csvgimagebutton.h"
#include "dialog/systemsetting/ui/ColorDialog/ctitlebar.h"
#include "statewait.h"

// Frameless helper (edge zones, cursors, move and resize), the frameless
// dialog and its title bar.
class TestFramelessKit : public QObject
{
    Q_OBJECT

private:
    // The local position is worked out from the global one on each call, so a gesture stays right
    // after an earlier move has shifted the widget. sendEvent delivers before it returns, so the
    // effect can be checked on the next line.
    static void send(QWidget* w, QEvent::Type type, const QPoint& global, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, w->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
    static void press(QWidget* w, const QPoint& global)
    {
        send(w, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton);
    }
    // A move is caused by no button, so the left button appears only in the held state. That state
    // is what tells a drag from a hover.
    static void moveHeld(QWidget* w, const QPoint& global)
    {
        send(w, QEvent::MouseMove, global, Qt::NoButton, Qt::LeftButton);
    }
    // The held state is already empty here: Qt reports the buttons as they are after the release.
    static void release(QWidget* w, const QPoint& global)
    {
        send(w, QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton);
    }
    static void hover(QWidget* w, const QPoint& global)
    {
        send(w, QEvent::MouseMove, global, Qt::NoButton, Qt::NoButton);
    }

    // A top-level widget at (100, 100), 300 x 200, registered with a helper.
    struct Fixture
    {
        // Declared before the helper, so it is destroyed after it: the helper lets go of a widget
        // that still exists.
        QWidget widget;
        CFramelessHelper helper;
        Fixture()
        {
            // Set before show(), because changing the flags hides a visible window. Without a
            // frame the geometry is also what is seen on the screen, so global points map straight
            // onto it.
            widget.setWindowFlags(Qt::FramelessWindowHint);
            widget.setGeometry(100, 100, 300, 200);
            // This is the limit behind the "below minimum" resize rows: a width under 100 must be
            // refused.
            widget.setMinimumSize(100, 80);
            widget.show();
            helper.ActiveOn(&widget);
        }
    };

private slots:
    // QtTest runs this after each test function and each data row. The two sizes are static, so
    // the 5 and 40 left by sharedSizesIgnoreNonPositive would otherwise shift the zones of later
    // tests.
    void cleanup()
    {
        CFramelessHelper::SetBorderWidth(2);
        CFramelessHelper::SetTitleHeight(30);
    }

    void edgeZones_data()
    {
        QTest::addColumn<QPoint>("point");
        // Zero means no edge; otherwise the value is a set of bits, one per side and one per
        // corner.
        QTest::addColumn<int>("bits");
        // Frame (100, 100) 300 x 200, border 2: bands are 3 px, inclusive,
        // and reach one pixel past the right and bottom of the rectangle.
        QTest::newRow("inside") << QPoint(200, 200) << 0;
        QTest::newRow("left edge") << QPoint(100, 200) << 0x01;
        QTest::newRow("border inside the left edge") << QPoint(102, 200) << 0x01;
        QTest::newRow("one past the border") << QPoint(103, 200) << 0;
        // The rectangle spans x = 100 to 399, so the right band is 398 to 400 and 401 is already
        // outside.
        QTest::newRow("right, one past the rectangle") << QPoint(400, 200) << 0x02;
        QTest::newRow("right, two past") << QPoint(401, 200) << 0;
        QTest::newRow("top") << QPoint(200, 101) << 0x04;
        QTest::newRow("bottom, one past") << QPoint(200, 300) << 0x08;
        // A corner sets both of its sides and a bit of its own: left 0x01, top 0x04 and 0x10 give
        // 0x15.
        QTest::newRow("top-left") << QPoint(100, 100) << (0x01 | 0x04 | 0x10);
        QTest::newRow("bottom-left") << QPoint(101, 299) << (0x01 | 0x08 | 0x20);
        QTest::newRow("top-right") << QPoint(399, 102) << (0x02 | 0x04 | 0x40);
        QTest::newRow("bottom-right") << QPoint(400, 300) << (0x02 | 0x08 | 0x80);
    }
    void edgeZones()
    {
        QFETCH(QPoint, point);
        QFETCH(int, bits);
        CCursorCalculator calc;
        // The rectangle is passed in, so no window is needed. The border width is the static 2
        // that cleanup() restores.
        calc.ReCalculate(point, QRect(100, 100, 300, 200));
        QCOMPARE(calc.m_cursorDirect, bits);
        QCOMPARE(calc.OnEdge(), bits != 0);
    }

    // Two helpers write the same static values: what b sets is what a would use. Zero and negative
    // sizes leave the previous value, so the border is still 2 after 0 and -3.
    void sharedSizesIgnoreNonPositive()
    {
        CFramelessHelper a;
        CFramelessHelper b;
        a.SetBorderWidth(0);
        a.SetBorderWidth(-3);
        QCOMPARE(CCursorCalculator::m_nBorderWidth, 2);
        b.SetBorderWidth(5);
        QCOMPARE(CCursorCalculator::m_nBorderWidth, 5);
        a.SetTitleHeight(0);
        QCOMPARE(CCursorCalculator::m_nTitleHeight, 30);
        b.SetTitleHeight(40);
        QCOMPARE(CCursorCalculator::m_nTitleHeight, 40);
    }

    void cursors_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("shape");
        // Opposite corners lie on the same diagonal and share a cursor: top-left and bottom-right
        // take the falling one, the other two the rising one.
        QTest::newRow("top-left") << QPoint(101, 101) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right") << QPoint(399, 299) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top-right") << QPoint(399, 101) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-left") << QPoint(101, 299) << int(Qt::SizeBDiagCursor);
        QTest::newRow("left") << QPoint(101, 200) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << QPoint(399, 200) << int(Qt::SizeHorCursor);
        QTest::newRow("top") << QPoint(200, 101) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom") << QPoint(200, 299) << int(Qt::SizeVerCursor);
    }
    void cursors()
    {
        QFETCH(QPoint, point);
        QFETCH(int, shape);
        Fixture f;
        // No button is pressed: hovering alone has to change the cursor.
        hover(&f.widget, point);
        QCOMPARE(int(f.widget.cursor().shape()), shape);
        // Qt sets this attribute when a widget has a cursor of its own rather than its parent's.
        QVERIFY(f.widget.testAttribute(Qt::WA_SetCursor));
        // This point is 150 px from the left side and 100 px from the top, outside the edge bands,
        // so the arrow must come back.
        hover(&f.widget, QPoint(250, 200));
        QCOMPARE(f.widget.cursor().shape(), Qt::ArrowCursor);
    }

    void resizeByEdges_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("geometry");
        // The dragged edges end on the pointer: 449 - 100 + 1 = 350 wide and 329 - 100 + 1 = 230
        // high.
        QTest::newRow("bottom-right corner") << QPoint(399, 299) << QPoint(449, 329) << QRect(100, 100, 350, 230);
        // The left edge goes to the pointer's x, not by the distance dragged: 81, with the right
        // side kept at 399, gives 399 - 81 + 1 = 319. The 20 px downwards are ignored because only
        // a side is held.
        QTest::newRow("left edge") << QPoint(101, 200) << QPoint(81, 220) << QRect(81, 100, 319, 200);
        QTest::newRow("bottom edge") << QPoint(200, 299) << QPoint(260, 249) << QRect(100, 100, 300, 150);
        // Below the minimum width the previous width stays, whichever side.
        QTest::newRow("left below minimum") << QPoint(101, 200) << QPoint(350, 200) << QRect(100, 100, 300, 200);
        // The pointer at 150 would leave 51 px of width, under the minimum of 100. In the row
        // above, the left edge at 350 would leave 50.
        QTest::newRow("right below minimum") << QPoint(399, 200) << QPoint(150, 200) << QRect(100, 100, 300, 200);
        // Crossing the opposite edge leaves nothing valid: no change.
        QTest::newRow("crossing") << QPoint(399, 200) << QPoint(50, 200) << QRect(100, 100, 300, 200);
        // The left border inside the title band moves (when movable) and never resizes.
        QTest::newRow("left border in the title band") << QPoint(101, 110) << QPoint(61, 110) << QRect(100, 100, 300, 200);
    }
    void resizeByEdges()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, geometry);
        // A new window for each row, so the result of one drag is not the start of the next. Its
        // helper is left as built, not movable, which the title band row relies on.
        Fixture f;
        press(&f.widget, from);
        moveHeld(&f.widget, to);
        release(&f.widget, to);
        QCOMPARE(f.widget.geometry(), geometry);
    }

    // The press is on the left border, but 10 px below the top and so inside the 30 px title band,
    // where moving wins over resizing. The window follows by the drag distance, (50, 30), to (150,
    // 130).
    void moveByTitleBand()
    {
        Fixture f;
        f.helper.SetMovable(true);
        press(&f.widget, QPoint(101, 110));
        moveHeld(&f.widget, QPoint(151, 140));
        release(&f.widget, QPoint(151, 140));
        QCOMPARE(f.widget.geometry(), QRect(150, 130, 300, 200));
        // Below the title band nothing moves.
        press(&f.widget, QPoint(250, 250));
        // The window now starts at y = 130, so the press at 250 was 120 px down: past the title
        // band and far from the edges.
        moveHeld(&f.widget, QPoint(260, 260));
        QCOMPARE(f.widget.pos(), QPoint(150, 130));
    }

    void rubberBandCommitsOnRelease()
    {
        Fixture f;
        f.helper.SetRubberBandOnResize(true);
        press(&f.widget, QPoint(399, 299));
        moveHeld(&f.widget, QPoint(459, 339));
        // While the button is held only the rubber band shows the new size; the window keeps its
        // geometry.
        QCOMPARE(f.widget.geometry(), QRect(100, 100, 300, 200));
        release(&f.widget, QPoint(459, 339));
        // The release applies the pending size: 459 - 100 + 1 = 360 and 339 - 100 + 1 = 240.
        QCOMPARE(f.widget.geometry(), QRect(100, 100, 360, 240));
        f.helper.SetRubberBandOnResize(false);
        // Turning the mode off must leave no rubber band among the widget's children.
        QVERIFY(f.widget.findChildren<QRubberBand*>().isEmpty());
    }

    void maximisedWidgetIgnoresButConsumes()
    {
        Fixture f;
        f.widget.showMaximized();
        // The window system may apply the state later than the call, so the geometry to compare
        // with is read only after this wait.
        QTRY_VERIFY_WITH_TIMEOUT(f.widget.isMaximized(), kStateWaitMs);
        const QRect before = f.widget.geometry();
        int seen = 0;
        // Counts presses and returns false, so the event goes on to the filter installed before
        // it.
        struct Counter : QObject
        {
            int* seen;
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::MouseButtonPress) {
                    ++*seen;
                }
                return false;
            }
        } counter;
        counter.seen = &seen;
        // Installed after the helper: runs first, and sees the press the helper then eats.
        f.widget.installEventFilter(&counter);
        // On a window of normal size this corner would start a resize.
        press(&f.widget, before.bottomRight());
        moveHeld(&f.widget, before.bottomRight() - QPoint(100, 100));
        QCOMPARE(f.widget.geometry(), before);
        QCOMPARE(seen, 1);
        QCOMPARE(f.widget.cursor().shape(), Qt::ArrowCursor);
    }

    void registeringTwiceKeepsState()
    {
        Fixture f;
        f.helper.SetMovable(true);
        press(&f.widget, QPoint(200, 110));
        // Registered again in the middle of a drag. If that replaced the widget's stored state,
        // the press would be forgotten and the move below would do nothing; instead the window
        // follows by 20 px, from 100 to 120.
        f.helper.ActiveOn(&f.widget);
        moveHeld(&f.widget, QPoint(220, 110));
        QCOMPARE(f.widget.pos(), QPoint(120, 100));
    }

    void helperLetsGo()
    {
        QWidget widget;
        // Read before the helper touches the widget, as the value that its destructor has to bring
        // back.
        const bool tracking = widget.hasMouseTracking();
        {
            CFramelessHelper helper;
            helper.ActiveOn(&widget);
            QVERIFY(widget.hasMouseTracking());
            QVERIFY(widget.testAttribute(Qt::WA_Hover));
        }
        QCOMPARE(widget.hasMouseTracking(), tracking);
        QVERIFY(!widget.testAttribute(Qt::WA_Hover));
        // A widget that goes first takes its state along.
        CFramelessHelper helper;
        auto* shortLived = new QWidget;
        helper.ActiveOn(shortLived);
        // The widget is gone before the helper, so the helper's own destruction at the end of the
        // test runs without it.
        delete shortLived;
    }

    void dialogStartsFixed()
    {
        CFramelessDialog dialog;
        QVERIFY(!dialog.framelessHelper()->isResizable());
        QVERIFY(!dialog.framelessHelper()->isMovable());
        // The dialog's movable setting does not reach the helper's own flag, which stays off.
        dialog.setDialogMovable(true);
        QVERIFY(!dialog.framelessHelper()->isMovable());
        CTitleBar* bar = dialog.titleBar();
        QVERIFY(!bar->IsButtonVisible(CTitleBar::e_min));
        QVERIFY(!bar->IsButtonVisible(CTitleBar::e_max));
        QVERIFY(!bar->IsButtonVisible(CTitleBar::e_restore));
        QVERIFY(dialog.getCloseButtonVisible());
        QVERIFY(dialog.property("FramelessDialog").toBool());
        QVERIFY(bar->property("DlgTitleBar").toBool());
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
#ifndef Q_OS_WIN
        QVERIFY(!(dialog.windowFlags() & Qt::BypassWindowManagerHint));
#endif
        // The dialog was never shown, so isVisible() would be false for any child. isVisibleTo()
        // asks whether the button would show together with the dialog.
        QVERIFY(!dialog.applyButton()->isVisibleTo(&dialog));
    }

    void titleBarButtonTypes()
    {
        CTitleBar bar(nullptr, false);
        // 6 and -1 lie just outside the button types 0 to 5. Getters given an unknown type return
        // null, false or an empty icon, and the setters below must simply return.
        QVERIFY(bar.TitleButton(6) == nullptr);
        QVERIFY(bar.TitleButton(-1) == nullptr);
        QVERIFY(!bar.IsButtonVisible(9));
        QVERIFY(bar.TitleButtonIcon(9).isNull());
        bar.SetTitleButtonIcon(9, QIcon());
        bar.SetButtonEnable(7, false);
        for (int i = 0; i < 6; ++i) {
            QVERIFY(!bar.IsButtonEnable(i));
        }
        // Both buttons are asked for, but the window state picks one: once maximised, restore
        // shows and maximise does not.
        bar.SetButtonVisible(CTitleBar::e_max, true);
        bar.SetButtonVisible(CTitleBar::e_restore, true);
        bar.SetMaximized(true);
        QVERIFY(!bar.TitleButton(CTitleBar::e_max)->isVisibleTo(&bar));
        QVERIFY(bar.TitleButton(CTitleBar::e_restore)->isVisibleTo(&bar));
    }

    void escapeLeavesTheDialogOpen()
    {
        CFramelessDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // This is the check that counts: a QDialog closed by Escape also has the result 0, so the
        // result alone would not tell.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), 0);
    }

    void centring()
    {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QRect s = screen->geometry();
        CFramelessDialog orphan;
        // Odd sizes pin down the rounding: on a screen 1920 wide, (1920 - 301) / 2 gives 809, cut
        // down from 809.5.
        orphan.setFixedSize(301, 201);
        QCOMPARE(orphan.centredPosition(), QPoint((s.width() - 301) / 2, (s.height() - 201) / 2));
        QWidget parent;
        parent.show();
        CFramelessDialog child(&parent);
        child.setFixedSize(300, 200);
        // With a parent the screen's own offset is added; the dialog without a parent above is
        // placed from the size alone.
        QCOMPARE(child.centredPosition(), QPoint(s.left() + (s.width() - 300) / 2, s.top() + (s.height() - 200) / 2));
    }

    void titleBarDrag()
    {
        CFramelessDialog dialog;
        dialog.setFixedSize(300, 200);
        dialog.move(200, 200);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        CTitleBar* bar = dialog.titleBar();
        // Taken once, before the dialog moves, so the offsets below count from the press and not
        // from the dialog's current place.
        const QPoint start = bar->mapToGlobal(QPoint(50, 10));
        send(bar, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        send(bar, QEvent::MouseMove, start + QPoint(3, 2), Qt::NoButton, Qt::LeftButton);
        // A shift of (3, 2) is still too small to start a drag; (4, 2) starts one, and the dialog
        // then takes the full distance from the press.
        QCOMPARE(dialog.pos(), QPoint(200, 200));
        send(bar, QEvent::MouseMove, start + QPoint(4, 2), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dialog.pos(), QPoint(204, 202));
        // Once dragging, small moves follow too.
        send(bar, QEvent::MouseMove, start + QPoint(1, 0), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(dialog.pos(), QPoint(201, 200));
        // Ends the drag, so the next press is judged afresh.
        send(bar, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);

        // A press on the top pixel row starts nothing.
        const QPoint top = bar->mapToGlobal(QPoint(50, 0));
        send(bar, QEvent::MouseButtonPress, top, Qt::LeftButton, Qt::LeftButton);
        send(bar, QEvent::MouseMove, top + QPoint(40, 40), Qt::NoButton, Qt::LeftButton);
        // A shift of (40, 40) is well past the start distance, so only the place of the press can
        // have kept the dialog still.
        QCOMPARE(dialog.pos(), QPoint(201, 200));
    }

    void pictureButtonStates()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        for (const QString& file : {QStringLiteral("/Checked/Normal.svg"), QStringLiteral("/UnChecked/Normal.svg"),
                                    QStringLiteral("/UnChecked/Hover.svg"), QStringLiteral("/Checked/Disable.svg")}) {
            // QFile creates a file but not its folders, so the path has to exist first.
            QDir().mkpath(QFileInfo(root + file).path());
            QFile f(root + file);
            // The files stay empty: the choice of picture rests on which files exist, not on their
            // content.
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        CSvgImageButton button(root);
        button.setCheckable(true);
        // Stands in for a real pointer over the button, which makes it count as hovered.
        button.setAttribute(Qt::WA_UnderMouse);
        QCOMPARE(button.currentImageFile(), root + "/UnChecked/Hover.svg");
        button.setChecked(true);
        // No "/Checked/Hover.svg": that folder's Normal picture.
        QCOMPARE(button.currentImageFile(), root + "/Checked/Normal.svg");
        // The button is still checked, so the disabled picture comes from the Checked folder.
        button.setEnabled(false);
        QCOMPARE(button.currentImageFile(), root + "/Checked/Disable.svg");
        // Given a picture file instead of a folder, the button keeps that one path.
        CSvgImageButton single(QStringLiteral(":/res/res/image/common/delete_little.svg"));
        QCOMPARE(single.currentImageFile(), QStringLiteral(":/res/res/image/common/delete_little.svg"));
    }
};

QTEST_MAIN(TestFramelessKit)
#include "tst_framelesskit.moc"
