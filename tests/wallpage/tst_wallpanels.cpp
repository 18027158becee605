// The video-wall page's own panels offscreen, on a workspace model filled by
// hand and without a manager: the canvas frame's fit and zoom, the tool
// bar's edits, enabling and guide grid, the switch bar's fitting, and the
// signal list's search and menus.
#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "core/csignalsource.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/scrn/cscrnmainwidget.h"
#include "dialog/scrn/cscrnscalefloatwidget.h"
#include "dialog/scrn/cscrnswitchwidget.h"
#include "dialog/scrn/cscrntoolwidget.h"
#include "dialog/scrn/scrndialog/csavescenedlg.h"
#include "dialog/signalList/csignallistwidget.h"
#include "statewait.h"
#include "ui/cautofittextbutton.h"
#include "ui/cresearchedit.h"
#include "ui/clineedit.h"
#include "ui/ctoolbutton.h"
#include "ui/ctreeview.h"
#include "ui/cvertspacewidget.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QStandardItemModel>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

// Id of the wall that init() adds at 3840 x 2160 and makes current, so each test starts on it.
// Tests that need more walls number theirs from 2 to keep clear of it.
constexpr qint64 kWall = 1;

// The defaults describe a full HD wall with all rights. Calling it again with an id already in the
// model gives the record for updateSingleScrnBasicInfo(), which is how tests resize a wall.
sScrnBasicInfo screen(qint64 id, const QString& name, int w = 1920, int h = 1080, int right = e_all_right)
{
    sScrnBasicInfo info;
    info.scrnID = id;
    info.name = name;
    info.width = w;
    info.height = h;
    info.rights = right;
    return info;
}

// A non-zero source names the signal this one is cropped from: 303 with source 301 is a crop of
// 301. Zero leaves it a signal of its own.
sSignalInfo signal(qint64 id, const char* name, int right = e_all_right, qint64 source = 0)
{
    sSignalInfo info;
    info.signalID = id;
    info.signalName = name;
    info.right = right;
    info.sourceID = source;
    return info;
}

// Folds text and enabled state into one string per action, so a single QCOMPARE checks entries,
// order and state together. A null menu gives an empty list, so an expected empty list accepts
// both no menu and a menu without actions. A separator would count as an entry with empty text.
QStringList menuEntries(QMenu* menu)
{
    QStringList entries;
    if (!menu)
        return entries;
    for (QAction* action : menu->actions())
        entries << action->text() + (action->isEnabled() ? "" : " (off)");
    return entries;
}

KorvaneRights rightsWithScreen(int scrnRight)
{
    KorvaneRights rights;
    rights.scrnRights = scrnRight;
    return rights;
}

} // namespace

// Qt Test runs the private slots in declaration order and feeds each test the rows of the slot
// that has its name plus _data. init() and cleanup() run around every row, so no row sees the
// model of another. CConfig and CSignalSource are singletons that outlive a row, which is why
// init() sets the rights anew and the signal tests refill the source themselves.
class tst_WallPanels : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fitScaleAndSteps();
    void floatHidesAfterLeaving();
    void ctrlWheelZooms_data();
    void ctrlWheelZooms();
    void droppedFitOpensAtTheNewFit_data();
    void droppedFitOpensAtTheNewFit();
    void noRoomKeepsTheScales_data();
    void noRoomKeepsTheScales();
    void unusableScalesAreNotStored_data();
    void unusableScalesAreNotStored();

    void xPastTheWall();
    void widthBelowMinimumOnEnter();
    void keepRatioOnEnter_data();
    void keepRatioOnEnter();
    void emptiedWidthRestores();
    void enabling_data();
    void enabling();
    void guideGridIsRowsByColumns();
    void presetLimitTip();
    void narrowBarHidesLayerButtons();

    void switchBarFitting_data();
    void switchBarFitting();
    void choiceBeyondRangeBecomesLast();
    void checkedButtonSendsNothing();

    void searchIsCaseSensitive();
    void searchWithoutMatchSaysSo();
    void signalMenus_data();
    void signalMenus();

private:
    // Adds a window to kWall only. A higher layer lies further up: in enabling() the window on
    // layer 3 is the topmost.
    void addWindow(qint64 wndID, QRect rect, int layer, bool locked = false);
    std::unique_ptr<CScrnToolWidget> makeToolBar();

    // Panels get this as a raw pointer. They are locals of the tests, so they are gone before
    // cleanup() destroys the model; a panel kept as a member would have to be released first.
    std::unique_ptr<CScrnWidgetData> m_data;
};

void tst_WallPanels::init()
{
    CConfig::getInstance()->setModuleRights(rightsWithScreen(e_all_right));
    m_data = std::make_unique<CScrnWidgetData>();
    m_data->addScrn(screen(kWall, "wall", 3840, 2160));
    m_data->setCurScrnID(kWall);
}

void tst_WallPanels::cleanup()
{
    m_data.reset();
}

void tst_WallPanels::addWindow(qint64 wndID, QRect rect, int layer, bool locked)
{
    sScrnWnd wnd(wndID, 301, rect, rect, int(wndID), layer);
    wnd.bLock = locked;
    m_data->addScrnWnd(kWall, wnd);
}

// ---- Canvas frame -------------------------------------------------------

// 3840 x 2160 in a 1000 x 600 frame: the frame is relatively narrower, so
// the fit is (1000 - 20) / 3840, shown as 100 %; the steps run 90 … 20
// down and 125 … 200 up, the end buttons switch off, reset comes back.
void tst_WallPanels::fitScaleAndSteps()
{
    CScrnMainWidget frame(m_data.get());
    frame.resize(1000, 600);
    // Width decides: 980 / 3840 = 0.2552, while the height alone would allow up to 600 / 2160 =
    // 0.278. The smaller ratio keeps the whole wall in view.
    const double fit = frame.ResetScale(kWall);
    QVERIFY(qAbs(fit - 0.2552) < 0.0001);
    QCOMPARE(m_data->getCurScrnScale(), fit); // the first fit is also the scale
    CScrnScaleFloatWidget* zoom = frame.scaleFloat();
    zoom->ShowCurScaleValue();
    QCOMPARE(zoom->curPercent(), 100);

    // Created after the reset, so it counts the zoom steps alone.
    QSignalSpy changed(zoom, &CScrnScaleFloatWidget::SigScaleChanged);
    QList<int> down;
    // Eight steps lead from 100 to 20; the ninth call checks the lower end, where the value stays
    // and no signal is sent.
    for (int i = 0; i < 9; ++i) {
        zoom->decreaseScale();
        down << zoom->curPercent();
    }
    QCOMPARE(down, (QList<int>{90, 80, 70, 60, 50, 40, 30, 20, 20}));
    QCOMPARE(changed.count(), 8); // nothing at 20
    QVERIFY(!zoom->decreaseButton()->isEnabled());
    QCOMPARE(zoom->percentLabel()->text(), QStringLiteral("20%"));
    // The percentage is a share of the fit, not of the wall's real pixels: 20 % is 0.2 x 0.2552 =
    // 0.051 as the stored scale.
    QVERIFY(qAbs(m_data->getCurScrnScale() - 0.2 * fit) < 1e-9);

    zoom->resetScale();
    QCOMPARE(zoom->curPercent(), 100);
    QVERIFY(!zoom->resetButton()->isEnabled());
    QVERIFY(qAbs(m_data->getCurScrnScale() - fit) < 1e-6);
    QList<int> up;
    // Upwards the step is 25, so four calls reach 200 and the fifth has to leave it there.
    for (int i = 0; i < 5; ++i) {
        zoom->increaseScale();
        up << zoom->curPercent();
    }
    QCOMPARE(up, (QList<int>{125, 150, 175, 200, 200}));
    QVERIFY(!zoom->increaseButton()->isEnabled());
    QVERIFY(zoom->decreaseButton()->isEnabled() && zoom->resetButton()->isEnabled());
}

void tst_WallPanels::floatHidesAfterLeaving()
{
    CScrnMainWidget frame(m_data.get());
    frame.resize(1000, 600);
    // A child widget reports isVisible() only when its ancestors are shown too, so without this
    // the checks on the float would fail whatever its own state.
    frame.show();
    frame.ResetScale(kWall);
    CScrnScaleFloatWidget* zoom = frame.scaleFloat();
    // Shortened so that the 250 ms wait below clearly outlasts it; a float still visible after
    // that wait is being held by the pointer, not by a delay yet to run out.
    zoom->setHideDelayMs(100);
    zoom->showWidget();
    QVERIFY(zoom->isVisible());
    QCOMPARE(zoom->pos(), QPoint(1000 - 124 - 12, 30));
    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is. sendEvent() delivers at once, before the wait starts.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(zoom, &enter);
    QTest::qWait(250); // held while the pointer rests on it
    QVERIFY(zoom->isVisible());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(zoom, &leave);
    QTRY_VERIFY_WITH_TIMEOUT(!zoom->isVisible(), kStateWaitMs);
}

void tst_WallPanels::ctrlWheelZooms_data()
{
    QTest::addColumn<bool>("loopRuns");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("percent");
    QTest::addColumn<bool>("floatShown");
    QTest::newRow("ctrl zooms in") << false << int(Qt::ControlModifier) << 125 << true;
    // With a loop running on the wall the wheel must neither zoom nor bring up the float, even
    // with Ctrl held.
    QTest::newRow("ctrl during a loop") << true << int(Qt::ControlModifier) << 100 << false;
    QTest::newRow("plain wheel") << false << int(Qt::NoModifier) << 100 << false;
}

void tst_WallPanels::ctrlWheelZooms()
{
    QFETCH(bool, loopRuns);
    QFETCH(int, modifiers);
    QFETCH(int, percent);
    QFETCH(bool, floatShown);
    if (loopRuns)
        m_data->setCurLoop(kWall, 77);
    CScrnMainWidget frame(m_data.get());
    frame.resize(1000, 600);
    frame.show();
    frame.ResetScale(kWall);
    // An angle delta of 120 is one notch of a common wheel, turned away from the user, and should
    // give exactly one step up, from 100 to 125.
    QWheelEvent wheel(QPointF(500, 300), frame.mapToGlobal(QPoint(500, 300)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    QApplication::sendEvent(&frame, &wheel);
    QCOMPARE(frame.scaleFloat()->curPercent(), percent);
    QCOMPARE(frame.scaleFloat()->isVisible(), floatShown);
}

// The wall changed size while shown (a wall described anew after the list
// of walls, which knows no sizes): its fit is dropped and it comes back at
// the new fit, however often that happens, whatever zoom it had.
void tst_WallPanels::droppedFitOpensAtTheNewFit_data()
{
    // Zoom before the size change, as a share of the first fit.
    QTest::addColumn<double>("share");
    QTest::newRow("at its fit") << 1.0;
    QTest::newRow("zoomed to 50 %") << 0.5;
    QTest::newRow("zoomed to 200 %") << 2.0;
}

void tst_WallPanels::droppedFitOpensAtTheNewFit()
{
    QFETCH(double, share);
    CScrnMainWidget frame(m_data.get());
    frame.resize(1000, 600);
    const double fit = frame.ResetScale(kWall);
    m_data->setCurScrnScale(share * fit);
    // Round 0 takes 1920 x 1080, which differs from the 3840 x 2160 of init(), and the sizes then
    // alternate, so every round is a real change of size.
    const QSize sizes[] = {QSize(1920, 1080), QSize(3840, 2160)};
    for (int round = 0; round < 20; ++round) {
        const QSize wallSize = sizes[round % 2];
        sScrnInfo described;
        described.scrnID = kWall;
        described.width = wallSize.width();
        described.height = wallSize.height();
        // The order matters: the differing size drops the stored fit, then the model gets the new
        // size, and only then does the frame refit. Refitting before the update would leave the
        // frame with the old size to work from.
        m_data->CheckScrnScaleData(described);
        QVERIFY(!m_data->hasScrnInitScale(kWall));
        m_data->updateSingleScrnBasicInfo(screen(kWall, "wall", wallSize.width(), wallSize.height()));
        frame.refitCurrentWall();
        // Width decides for both sizes: 980 / 1920 = 0.5104 and 980 / 3840 = 0.2552.
        const double newFit = (1000.0 - 20) / wallSize.width();
        QVERIFY(qAbs(m_data->getScrnInitScale(kWall) - newFit) < 1e-6);
        // The current scale must equal the fit itself, not the old share of it. Zoomed to 50 %,
        // the wall starts at 0.1276 and after round 0 has to be at 0.5104, not at 0.2552.
        QVERIFY2(qAbs(m_data->getCurScrnScale() - newFit) < 1e-6,
                 qPrintable(QStringLiteral("round %1: scale %2, fit %3").arg(round).arg(m_data->getCurScrnScale()).arg(newFit)));
    }
}

// A frame with no room for the wall beyond the fit margin, or a wall of no
// size, gives no fit: neither the reset nor a refit stores one, and the wall
// keeps the scales it had.
void tst_WallPanels::noRoomKeepsTheScales_data()
{
    QTest::addColumn<QSize>("frameSize");
    QTest::addColumn<QSize>("wallSize");
    QTest::newRow("frame narrower than the margin") << QSize(15, 600) << QSize(3840, 2160);
    // The boundary case: 20 - 20 leaves exactly 0, which would make a scale of zero, whereas 15 -
    // 20 in the row above makes a negative one.
    QTest::newRow("frame as wide as the margin") << QSize(20, 600) << QSize(3840, 2160);
    QTest::newRow("frame lower than the margin") << QSize(1000, 15) << QSize(3840, 2160);
    QTest::newRow("wall of no size") << QSize(1000, 600) << QSize(0, 0);
    QTest::newRow("wall of negative width") << QSize(1000, 600) << QSize(-3840, 2160);
    QTest::newRow("wall of negative height") << QSize(1000, 600) << QSize(3840, -2160);
}

void tst_WallPanels::noRoomKeepsTheScales()
{
    QFETCH(QSize, frameSize);
    QFETCH(QSize, wallSize);
    // The two scales differ on purpose, so overwriting either, or copying one to the other, shows
    // up in the final checks.
    m_data->setScrnInitScale(kWall, 0.25);
    m_data->setCurScrnScale(0.125);
    m_data->updateSingleScrnBasicInfo(screen(kWall, "wall", wallSize.width(), wallSize.height()));
    CScrnMainWidget frame(m_data.get());
    frame.resize(frameSize);
    // Makes sure that no minimum size has widened the frame; otherwise there would be room and the
    // row would test nothing.
    QCOMPARE(frame.size(), frameSize);
    // 1.0 is what the caller gets when there is no fit. It is a return value only and must not
    // reach the model, as the checks at the end show.
    QCOMPARE(frame.ResetScale(kWall), 1.0);
    frame.refitCurrentWall();
    frame.ScreenScaleChanged(true); // the reset button
    QCOMPARE(m_data->getScrnInitScale(kWall), 0.25);
    QCOMPARE(m_data->getCurScrnScale(), 0.125);
}

void tst_WallPanels::unusableScalesAreNotStored_data()
{
    QTest::addColumn<double>("scale");
    QTest::newRow("zero") << 0.0;
    QTest::newRow("negative") << -0.25;
    // NaN compares false with everything, so a plain test for scale <= 0 would let it through;
    // infinity likewise passes a test for > 0. Both need a check of their own.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
}

void tst_WallPanels::unusableScalesAreNotStored()
{
    QFETCH(double, scale);
    // This wall never gets a valid fit. On kWall a refused value shows as the old one kept, here
    // as no fit existing at all.
    const qint64 fresh = 2;
    m_data->addScrn(screen(fresh, "fresh"));
    m_data->setScrnInitScale(kWall, 0.25);
    m_data->setCurScrnScale(0.125);
    m_data->setCurScrnScale(scale);
    // kWall is the current wall, so this is a second way to its current scale and has to refuse
    // the same values.
    m_data->setScrnScale(kWall, scale);
    m_data->setScrnInitScale(kWall, scale);
    m_data->setScrnInitScale(fresh, scale);
    QCOMPARE(m_data->getCurScrnScale(), 0.125);
    QCOMPARE(m_data->getScrnInitScale(kWall), 0.25);
    QVERIFY(!m_data->hasScrnInitScale(fresh));
    // A wall without a scale of its own reads as 1.0; neither the refused value nor the 0.125 of
    // kWall may carry over.
    m_data->setCurScrnID(fresh);
    QCOMPARE(m_data->getCurScrnScale(), 1.0);
}

// ---- Tool bar -----------------------------------------------------------

std::unique_ptr<CScrnToolWidget> tst_WallPanels::makeToolBar()
{
    auto bar = std::make_unique<CScrnToolWidget>(m_data.get());
    bar->setEnableCtl(true);
    bar->onScrnWndChanged(true);
    bar->onScrnWndChanged(false);
    return bar;
}

void tst_WallPanels::xPastTheWall()
{
    addWindow(11, QRect(100, 100, 400, 300), 1);
    m_data->setCurWndID(11);
    auto bar = makeToolBar();
    QSignalSpy property(bar.get(), &CScrnToolWidget::wndPropertyChanged);
    // Setting the text is enough here, without Enter: the position is limited at once to 3840 -
    // 400 = 3440, the last x at which the window still ends on the wall. Both the field and the
    // model take the limited value.
    bar->edit(CScrnToolWidget::e_edit_x)->setText(QStringLiteral("3700"));
    QCOMPARE(bar->edit(CScrnToolWidget::e_edit_x)->text(), QStringLiteral("3440"));
    QCOMPARE(m_data->getScrnWndPos(kWall, 11), QRectF(3440, 100, 400, 300));
    // One edit, one signal, although the field's text changes twice, to 3700 and then to 3440.
    QCOMPARE(property.count(), 1);
    QCOMPARE(property[0][0].toInt(), int(CScrnToolWidget::e_wnd_pos));
}

// Typing 100 changes nothing; Enter brings it to the least width, once.
void tst_WallPanels::widthBelowMinimumOnEnter()
{
    addWindow(11, QRect(100, 100, 400, 300), 1);
    m_data->setCurWndID(11);
    auto bar = makeToolBar();
    QSignalSpy property(bar.get(), &CScrnToolWidget::wndPropertyChanged);
    CLineEdit* width = bar->edit(CScrnToolWidget::e_edit_w);
    width->setText(QStringLiteral("100"));
    QCOMPARE(m_data->getScrnWndPos(kWall, 11).width(), 400.0);
    QCOMPARE(property.count(), 0);
    // Stands in for Enter: the signal is emitted directly, so the field needs neither focus nor a
    // visible window.
    emit width->editingFinished();
    QCOMPARE(width->text(), QStringLiteral("192"));
    QCOMPARE(m_data->getScrnWndPos(kWall, 11), QRectF(100, 100, 192, 300));
    QCOMPARE(property.count(), 1);
}

void tst_WallPanels::keepRatioOnEnter_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QRectF>("result");
    QTest::newRow("width 800, height follows") << QRect(100, 100, 400, 300) << int(CScrnToolWidget::e_edit_w) << "800"
                                               << QRectF(100, 100, 800, 600);
    // The window starts at y 1800, leaving 2160 - 1800 = 360 for its height. A width of 1200 would
    // ask for 900 at 4:3, so the height is cut to 360 and the width worked back as 360 x 4 / 3 =
    // 480.
    QTest::newRow("height clamped, width derived back")
        << QRect(100, 1800, 400, 300) << int(CScrnToolWidget::e_edit_w) << "1200" << QRectF(100, 1800, 480, 360);
    // The same 4:3 from the other side: 600 x 4 / 3 = 800.
    QTest::newRow("height 600, width follows") << QRect(100, 100, 400, 300) << int(CScrnToolWidget::e_edit_h) << "600"
                                               << QRectF(100, 100, 800, 600);
}

void tst_WallPanels::keepRatioOnEnter()
{
    QFETCH(QRect, window);
    QFETCH(int, edit);
    QFETCH(QString, typed);
    QFETCH(QRectF, result);
    addWindow(11, window, 1);
    // Set before the bar is made, so that the bar picks up the window's ratio lock when it is
    // built.
    m_data->SetWndIsKeepWHRatio(kWall, 11, true);
    m_data->setCurWndID(11);
    auto bar = makeToolBar();
    QVERIFY(bar->isLockWHRatio());
    CLineEdit* field = bar->edit(CScrnToolWidget::eEditCtrl(edit));
    field->setText(typed);
    QCOMPARE(m_data->getScrnWndPos(kWall, 11), QRectF(window)); // nothing until Enter
    emit field->editingFinished();
    QCOMPARE(m_data->getScrnWndPos(kWall, 11), result);
}

void tst_WallPanels::emptiedWidthRestores()
{
    addWindow(11, QRect(100, 100, 400, 300), 1);
    m_data->setCurWndID(11);
    auto bar = makeToolBar();
    QSignalSpy property(bar.get(), &CScrnToolWidget::wndPropertyChanged);
    CLineEdit* width = bar->edit(CScrnToolWidget::e_edit_w);
    // An empty field is no width, so finishing the edit puts the model's 400 back, leaves the
    // window alone and sends nothing.
    width->clear();
    emit width->editingFinished();
    QCOMPARE(width->text(), QStringLiteral("400"));
    QCOMPARE(m_data->getScrnWndPos(kWall, 11), QRectF(100, 100, 400, 300));
    QCOMPARE(property.count(), 0);
}

void tst_WallPanels::enabling_data()
{
    QTest::addColumn<qint64>("current");
    QTest::addColumn<bool>("permission");
    QTest::addColumn<bool>("edits");
    QTest::addColumn<QString>("layers"); // up, down, top, bottom: 1 enabled
    QTest::newRow("no window") << qint64(0) << true << false << "0000";
    QTest::newRow("locked window") << qint64(13) << true << false << "0000";
    // In the order up, down, top, bottom, 0101 leaves only the two moves downwards; the lowest
    // window below has the mirror image, 1010.
    QTest::newRow("topmost") << qint64(12) << true << true << "0101";
    QTest::newRow("lowest") << qint64(11) << true << true << "1010";
    QTest::newRow("no permission") << qint64(11) << false << false << "0000";
}

void tst_WallPanels::enabling()
{
    QFETCH(qint64, current);
    QFETCH(bool, permission);
    QFETCH(bool, edits);
    QFETCH(QString, layers);
    addWindow(11, QRect(0, 0, 400, 300), 1);
    // The locked window lies between the other two, where an unlocked one could move both ways.
    // Its 0000 therefore comes from the lock and not from its place in the stack.
    addWindow(13, QRect(500, 0, 400, 300), 2, true);
    addWindow(12, QRect(0, 500, 400, 300), 3);
    m_data->setCurWndID(current);
    auto bar = makeToolBar();
    // makeToolBar() has already enabled the bar, so the row's permission is applied afterwards and
    // the following call makes the bar work out its buttons again.
    bar->setEnableCtl(permission);
    bar->onScrnWndChanged(false);
    QCOMPARE(bar->edit(CScrnToolWidget::e_edit_w)->isEnabled(), edits);
    QCOMPARE(bar->toolButton(CScrnToolWidget::e_set_wh_ratio)->isEnabled(), edits);
    QString shown;
    // This order must match the digits of the layers column.
    for (auto which : {CScrnToolWidget::e_move_up, CScrnToolWidget::e_move_down, CScrnToolWidget::e_move_top,
                       CScrnToolWidget::e_move_bottom})
        shown += bar->toolButton(which)->isEnabled() ? '1' : '0';
    QCOMPARE(shown, layers);
    // The preview switch and the signal group stay usable.
    QVERIFY(bar->previewCheck()->isEnabled());
}

// The guide dialog answers 3 rows x 5 columns; the wall gets two horizontal
// and four vertical lines (the model takes columns x rows).
void tst_WallPanels::guideGridIsRowsByColumns()
{
    m_data->addScrn(screen(2, "hd"));
    m_data->setCurScrnID(2);
    m_data->setScrnSpliteline(2, sScrnSpliteline());
    auto bar = makeToolBar();
    QSignalSpy update(bar.get(), &CScrnToolWidget::sigUpdateSplitLine);
    // The QSize is only a pair here: its width carries the rows and its height the columns. Taken
    // the usual way round, the lines would come out swapped.
    bar->applyGuideGrid(QSize(3, 5));
    std::vector<int> verti;
    std::vector<int> hori;
    m_data->getSplitLinePos(2, verti, hori);
    // n parts need n - 1 lines: 1080 / 3 gives 360 and 720, and 1920 / 5 gives multiples of 384 up
    // to 1536. The outer edges get no line.
    QCOMPARE(hori, (std::vector<int>{360, 720}));
    QCOMPARE(verti, (std::vector<int>{384, 768, 1152, 1536}));
    QCOMPARE(update.count(), 1);
    bar->applyGuideGrid(QSize(0, 4)); // an empty side is ignored
    QCOMPARE(update.count(), 1);
}

void tst_WallPanels::presetLimitTip()
{
    // Fills the wall exactly to the limit, so the next save is the first one too many.
    for (qint64 id = 1; id <= CScrnToolWidget::SCRN_SCENE_MAX; ++id) {
        sScrnScene scene;
        scene.sceneID = id;
        scene.name = "p" + std::to_string(id);
        m_data->setScrnScene(kWall, scene);
    }
    auto bar = makeToolBar();
    QStringList seen;
    bool saveDialog = false;
    // A modal dialog runs its own event loop inside the click, so mouseClick() may not return
    // until the dialog closes. The timer still fires in that loop, where it reads the labels and
    // closes the dialog; without it the test would hang.
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Once true it stays true, so a save dialog is noticed even if another modal window
        // follows it.
        saveDialog = saveDialog || qobject_cast<CSaveSceneDlg*>(modal);
        for (QLabel* label : modal->findChildren<QLabel*>())
            seen << label->text();
        modal->close();
    });
    poll.start(20);
    QTest::mouseClick(bar->saveButton(), Qt::LeftButton);
    QVERIFY(seen.contains(QStringLiteral("场景最大数量为 3000")));
    QVERIFY(!saveDialog);
}

void tst_WallPanels::narrowBarHidesLayerButtons()
{
    // In a plain host, so that nothing holds the bar at its layout's minimum.
    QWidget host;
    host.resize(1800, 100);
    auto bar = makeToolBar();
    // The host now counts the bar as its child while the unique_ptr still owns it. The bar is
    // declared after the host, so even when a failed check returns early it is destroyed first and
    // leaves the host's list of children.
    bar->setParent(&host);
    bar->resize(1600, 36);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(!bar->firstSeparator()->isHidden());
    bar->resize(400, 36);
    // isHidden() tells whether the widget itself was hidden, whatever its ancestors do, so it
    // reflects the bar's own decision about its width.
    QVERIFY(bar->firstSeparator()->isHidden());
    QVERIFY(bar->toolButton(CScrnToolWidget::e_move_up)->isHidden());
    QVERIFY(bar->toolButton(CScrnToolWidget::e_move_bottom)->isHidden());
    QVERIFY(!bar->toolButton(CScrnToolWidget::e_osd)->isHidden());
    // Hiding has to be undone: the bar must bring the buttons back when it grows, not just drop
    // them when it shrinks.
    bar->resize(1600, 36);
    QVERIFY(!bar->firstSeparator()->isHidden());
    QVERIFY(!bar->toolButton(CScrnToolWidget::e_move_top)->isHidden());
    bar->setParent(nullptr); // the unique_ptr deletes it
}

// ---- Switch bar ---------------------------------------------------------

void tst_WallPanels::switchBarFitting_data()
{
    QTest::addColumn<int>("barWidth");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("drop");
    QTest::newRow("all fit") << 2000 << 6 << false;
    // The number that fits depends on the font, so -1 asks for a range, more than none and fewer
    // than six, instead of an exact count.
    QTest::newRow("some fit") << 300 << -1 << true;
    // Even when the first button does not fit, one is still shown, so the bar is never without a
    // wall name; the others are reached through the drop button.
    QTest::newRow("not even the first") << 60 << 1 << true;
}

void tst_WallPanels::switchBarFitting()
{
    QFETCH(int, barWidth);
    QFETCH(int, buttons);
    QFETCH(bool, drop);
    // Five walls in addition to the one from init() make the six that the first row expects.
    for (qint64 id = 2; id <= 6; ++id)
        m_data->addScrn(screen(id, QStringLiteral("wall %1").arg(id)));
    CScrnSwitchWidget bar(m_data.get());
    bar.resize(barWidth, 32);
    bar.updateScrnSwitch(kWall);
    QCOMPARE(bar.isDropShown(), drop);
    QCOMPARE(bar.startShowIndex(), size_t(0));
    if (buttons >= 0) {
        QCOMPARE(int(bar.buttons().size()), buttons);
    } else {
        QVERIFY(bar.buttons().size() > 0 && bar.buttons().size() < 6);
        int used = 0;
        for (CAutoFitTextButton* button : bar.buttons())
            used += button->width();
        // The buttons must leave 40 pixels of the bar free while the drop button is shown.
        QVERIFY(used + 40 <= barWidth);
    }
    QVERIFY(bar.buttons().front()->isChecked());
}

void tst_WallPanels::choiceBeyondRangeBecomesLast()
{
    // Ids run from 1 to 10 in the order of adding, so a wall's index is its id less one: wall 9 is
    // at index 8.
    for (qint64 id = 2; id <= 10; ++id)
        m_data->addScrn(screen(id, QStringLiteral("wall %1").arg(id)));
    CScrnSwitchWidget bar(m_data.get());
    bar.resize(300, 32);
    bar.updateScrnSwitch(kWall);
    // A precondition: index 8 must lie outside the shown range, otherwise the choice would not
    // have to move it.
    QVERIFY(bar.endShowIndex() < 8);
    QStandardItemModel list;
    auto* row = new QStandardItem(QStringLiteral("wall 9"));
    // The bar reads the chosen wall's id from this role, not from the row's text or position, so a
    // small model made by hand can stand in for the drop list.
    row->setData(qint64(9), Qt::UserRole + 1);
    list.appendRow(row);
    QSignalSpy switched(&bar, &CScrnSwitchWidget::switchScrn);
    bar.onMenuTriged(list.index(0, 0));
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched[0][0].toLongLong(), qint64(9));
    // The end index is inclusive. The range moves just far enough to make the chosen wall its last
    // button, not its first.
    QCOMPARE(bar.endShowIndex(), size_t(8));
    QCOMPARE(bar.buttons().back()->data().toLongLong(), qint64(9));
    QVERIFY(bar.buttons().back()->isChecked());
}

void tst_WallPanels::checkedButtonSendsNothing()
{
    m_data->addScrn(screen(2, "second"));
    CScrnSwitchWidget bar(m_data.get());
    bar.resize(800, 32);
    bar.updateScrnSwitch(kWall);
    bar.show();
    QSignalSpy switched(&bar, &CScrnSwitchWidget::switchScrn);
    // The button of the wall already shown is checked, and clicking it must not ask for a switch
    // to the same wall.
    QTest::mouseClick(bar.buttons()[0], Qt::LeftButton);
    QCOMPARE(switched.count(), 0);
    QTest::mouseClick(bar.buttons()[1], Qt::LeftButton);
    QCOMPARE(switched.count(), 1);
    QCOMPARE(switched[0][0].toLongLong(), qint64(2));
    QVERIFY(!bar.buttons()[0]->isChecked());
}

// ---- Signal list --------------------------------------------------------

void tst_WallPanels::searchIsCaseSensitive()
{
    // The signal source is shared by the whole process, so refilling it also removes what an
    // earlier test left there.
    CSignalSource::getInstance()->refill({signal(301, "Cam1"), signal(302, "cam1")}, {});
    CSignalListWidget panel(m_data.get());
    panel.setEnableCtl(true);
    panel.signalSearch()->setText(QStringLiteral("Cam"));
    QAbstractItemModel* model = panel.signalTree()->model();
    QStringList names;
    for (int i = 0; i < model->rowCount(); ++i)
        names << model->index(i, 0).data().toString();
    QCOMPARE(names, QStringList{QStringLiteral("Cam1")});
    panel.signalSearch()->clear();
    QVERIFY(panel.signalTree()->model()->rowCount() >= 1);
    // With the search cleared the tree is back, and its first row is the all-signals folder, which
    // carries id 0 instead of a signal's id.
    QCOMPARE(panel.signalTree()->model()->index(0, 0).data(Qt::UserRole + 1).toLongLong(), qint64(0));
}

// A search that finds nothing shows the hint; a match or an empty field hides it.
void tst_WallPanels::searchWithoutMatchSaysSo()
{
    CSignalSource::getInstance()->refill({signal(301, "Cam1")}, {});
    CSignalListWidget panel(m_data.get());
    QVERIFY(panel.signalNoMatchHint()->isHidden());
    panel.signalSearch()->setText(QStringLiteral("zebra"));
    QCOMPARE(panel.signalTree()->model()->rowCount(), 0);
    QVERIFY(!panel.signalNoMatchHint()->isHidden());
    QVERIFY(!panel.signalNoMatchHint()->text().isEmpty());
    panel.signalSearch()->setText(QStringLiteral("Cam"));
    QVERIFY(panel.signalNoMatchHint()->isHidden());
    // Brings the hint back first, so that the check after clear() sees it go away rather than
    // never having been there.
    panel.signalSearch()->setText(QStringLiteral("zebra"));
    panel.signalSearch()->clear();
    QVERIFY(panel.signalNoMatchHint()->isHidden());
}

void tst_WallPanels::signalMenus_data()
{
    QTest::addColumn<QString>("row"); // name, or "" for the all-signals folder
    QTest::addColumn<QString>("search");
    QTest::addColumn<bool>("handleRight");
    QTest::addColumn<QStringList>("entries");
    const QString off = QStringLiteral(" (off)");
    QTest::newRow("folder") << "" << "" << true << QStringList{};
    // Rows of a search result offer no menu, even to a user who may edit; the same signal does
    // have one in the tree below.
    QTest::newRow("search row") << "Cam1" << "Cam" << true << QStringList{};
    QTest::newRow("no right to edit") << "Cam1" << "" << false << QStringList{};
    // Cam1 already has the crop 303, and its entry for adding a crop is expected to be there but
    // switched off.
    QTest::newRow("source with crop") << "Cam1" << "" << true
                                      << QStringList{"新增裁剪" + off, "重命名", "台标叠加", "属性"};
    QTest::newRow("crop") << "Cam1-crop" << "" << true
                          << QStringList{"裁剪", "删除", "重命名", "台标叠加" + off, "属性"};
    QTest::newRow("read-only signal") << "Gate" << "" << true
                                      << QStringList{"新增裁剪" + off, "重命名" + off, "台标叠加" + off, "属性"};
}

void tst_WallPanels::signalMenus()
{
    QFETCH(QString, row);
    QFETCH(QString, search);
    QFETCH(bool, handleRight);
    QFETCH(QStringList, entries);
    // 303 names 301 as its source and so covers the crop row; 305 is read-only, which leaves just
    // its last entry, the properties, usable.
    CSignalSource::getInstance()->refill(
        {signal(301, "Cam1"), signal(303, "Cam1-crop", e_all_right, 301), signal(305, "Gate", e_read_only)}, {});
    CSignalListWidget panel(m_data.get());
    panel.resize(200, 600);
    panel.show();
    // The menu is asked for at a position in the view, so the tree has to be laid out on screen
    // before visualRect() means anything.
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.setEnableCtl(handleRight);
    if (!search.isEmpty())
        panel.signalSearch()->setText(search);
    CTreeView* tree = panel.signalTree();
    QModelIndex target = tree->model()->index(0, 0);
    // The rows are nested, hence the recursive match. value(0) gives an invalid index when nothing
    // matches, which the check below reports instead of reading past an empty list.
    if (!row.isEmpty())
        target = tree->model()->match(target, Qt::DisplayRole, row, 1, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    QVERIFY(target.isValid());
    // Also opens the collapsed parents of the row; without that a nested signal would have an
    // empty rectangle and the menu would be asked for at the wrong place.
    tree->scrollTo(target);
    std::unique_ptr<QMenu> menu(panel.buildSignalMenu(tree->visualRect(target).center()));
    QCOMPARE(menuEntries(menu.get()), entries);
}

// Supplies main() with the QApplication that widgets need. The .moc file has to be included after
// it because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(tst_WallPanels)
#include "tst_wallpanels.moc"
