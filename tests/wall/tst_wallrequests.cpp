// What the wall dialogs send, judged on the frames the fake manager got:
// the loop editor's save (1534, then 1504) with its dwell times, its
// refusals and its wait for a loop list read after the last save, the
// volume of the window control and of the signal-property dialog (3028),
// the property dialog without editing rights, and the keep-ratio switch of
// the window-property dialog (1551).
#include "core/cconfig.h"
#include "core/cscrnwidgetdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/mainwindow.h"
#include "dialog/scrn/scrndialog/cloopsetdlg.h"
#include "dialog/scrn/scrndialog/csignalpropertydlg.h"
#include "dialog/scrn/scrndialog/cwndpropertydlg.h"
#include "dialog/scrn/scrndialog/loopscenelistview.h"
#include "dialog/scrn/scrndialog/wndvolumeslider.h"
#include "job/cscrnwidgetjob.h"
#include "pagetestfixture.h"
#include "sender/csender.h"
#include "modalanswer.h"
#include "statewait.h"
#include "toastprobe.h"
#include "ui/chasdeleteitemwidget.h"
#include "ui/bubblelabel.h"
#include "ui/clineedit.h"
#include "ui/ctoolbutton.h"
#include "ui/lineedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

constexpr qint64 kScrn = 101;     // demo wall
constexpr qint64 kWnd = 1501001;  // a window on it
constexpr qint64 kSignal = 301;   // a demo signal
// The loop that init enters as the wall's loopID. The editor shows it but does not let its row be
// selected.
constexpr qint64 kRunning = 703;

sScrnScene scene(qint64 id, const char* name)
{
    sScrnScene s;
    s.sceneID = id;
    s.name = name;
    return s;
}

// Takes the scene ids by value and moves them in, so callers can pass a braced list.
sSceneLoop loop(qint64 id, const char* name, std::vector<qint64> scenes)
{
    sSceneLoop l;
    l.loopID = id;
    l.name = name;
    l.vSceneID = std::move(scenes);
    return l;
}

// Clicks the check area of the row with `id`.
void checkRow(LoopSceneListView* view, qint64 id)
{
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // The model keeps the row's id under UserRole + 1. Rows are found by id because their
        // position changes as presets move between the lists.
        if (index.data(Qt::UserRole + 1).toLongLong() == id) {
            // visualRect is in viewport coordinates, so the click has to go to the viewport and
            // not to the view.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).topLeft() + QPoint(16, 16));
            return;
        }
    }
    QFAIL("no such row");
}

// Looks a loop up by name in the list a save carries. If it is absent the result is an empty
// object, whose fields read as 0 or empty.
QJsonObject sentLoop(const QJsonObject& frame, const QString& name)
{
    for (const QJsonValue& value : frame.value(QStringLiteral("body")).toObject().value(QStringLiteral("sceneLoop")).toArray()) {
        if (value.toObject().value(QStringLiteral("name")).toString() == name)
            return value.toObject();
    }
    return {};
}

QList<qint64> ids(const QJsonValue& array)
{
    QList<qint64> out;
    // Going through QVariant reads an id written as a number as well as one written as a string.
    for (const QJsonValue& value : array.toArray())
        out << value.toVariant().toLongLong();
    return out;
}

} // namespace

// One fake manager, one main window and one wall model serve the whole run; init puts them back to
// the same state before each test. The tests work a dialog or control and then look at the frames
// that arrived.
class tst_WallRequests : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void loopSaveThenReread();
    void dwellTime_data();
    void dwellTime();
    void loopWithoutPresetsBlocksOk();
    void seventeenthLoopRefused();
    void refusedSaveKeepsEdits();
    void editorWaitsForAListReadAfterTheLastSave();

    void volumeDragSendsOnce();
    void propertyVolumeAndRights();
    void keepRatioIsSentAtOnce();

private:
    std::unique_ptr<CLoopSetDlg> openLoops();
    QList<int> codes();
    // The model keeps the wall's loops as read from the manager now: a read
    // of them is made (and answered), so that a save answered later comes
    // after it.
    void holdLoopsAsRead();

    // Must stay ahead of the two references below, which are bound to parts of it during
    // construction.
    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    const QTemporaryDir& m_dir = m_fixture.home();
    std::unique_ptr<MainWindow> m_main;
    CScrnWidgetData m_data;
};

void tst_WallRequests::initTestCase()
{
    qputenv("HOME", m_dir.path().toUtf8()); // before the configuration is first read
    QStandardPaths::setTestModeEnabled(true);
    CConfig::getInstance()->setScrnPreviewOpen(false);
    PageTestFixture::Options options;
    options.observers.clear();
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
    // Created once the manager is running; cleanupTestCase deletes it again before the fixture is
    // cleaned up.
    m_main = std::make_unique<MainWindow>();
}

void tst_WallRequests::init()
{
    QVERIFY(m_fixture.loadDemo());
    // refusedSaveKeepsEdits sets its own answer for 1534. If it stops halfway, its last line does
    // not run, so the answer is cleared here too.
    m_manager.clearReply(1534);
    sScrnBasicInfo scrn;
    scrn.scrnID = kScrn;
    scrn.name = QStringLiteral("wall");
    scrn.width = 5760;
    scrn.height = 2160;
    scrn.loopID = kRunning;
    // The model outlives the single test, so the walls left from the one before are removed first.
    m_data.deleteAllScrn();
    m_data.addScrn(scrn);
    m_data.setCurScrnID(kScrn);
    m_data.clearScrnScene();
    for (const sScrnScene& s : {scene(501, "day"), scene(502, "alarm"), scene(503, "night")})
        m_data.setScrnScene(kScrn, s);
    m_data.setSceneListHeld(kScrn);
    // Given in the order b-loop, a-running, so that the editor's sorting by name can be told from
    // the order stored.
    m_data.setScrnLoop(kScrn, {loop(701, "b-loop", {501, 502}), loop(kRunning, "a-running", {503})});
    holdLoopsAsRead();
    m_data.addScrnWnd(kScrn, sScrnWnd(kWnd, kSignal, QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1080), 1, 1));
    closeToasts();
    // Last, because the read in holdLoopsAsRead also reaches the manager. The tests can then count
    // frames from zero.
    QVERIFY(m_manager.clearFrames());
}

void tst_WallRequests::cleanupTestCase()
{
    // The window goes first, while the manager it was created with is still there.
    m_main.reset();
    QVERIFY(m_fixture.cleanup() < 5000);
}

void tst_WallRequests::holdLoopsAsRead()
{
    // Taken before the read goes out. Serials rise, so a save noted later with a newer serial
    // makes this list count as out of date.
    const quint64 serial = CScrnWidgetJob::nextReadSerial();
    const COutcome read = CSender::getInstance().getScrnLoop(kScrn, true);
    // A request that was not sent or got no answer would not count as a read, and the list must
    // not be marked as held on the strength of it.
    QVERIFY(read != COutcome::notSent() && !read.isUnanswered());
    m_data.setLoopListHeld(kScrn, serial);
}

std::unique_ptr<CLoopSetDlg> tst_WallRequests::openLoops()
{
    auto dlg = std::make_unique<CLoopSetDlg>(&m_data, nullptr);
    // The tests go on looking at the dialog's lists and fields after onOK has run.
    dlg->setAcceptQuit(false);
    dlg->setFixedSize(928, 682);
    dlg->show();
    return dlg;
}

// The codes in the order of the frames, repeats included, so that indexOf can show which request
// went first.
QList<int> tst_WallRequests::codes()
{
    QList<int> out;
    for (const QJsonObject& frame : m_manager.frames())
        out << frame.value(QStringLiteral("code")).toInt();
    return out;
}

void tst_WallRequests::loopSaveThenReread()
{
    auto dlg = openLoops();
    QListWidget* loops = dlg->loopList();
    // Sorted by name; nothing selected, the editing area is off.
    QCOMPARE(loops->count(), 2);
    // The loops were stored with b-loop first; the front entry shows that the working copy is
    // sorted as well as the list.
    QCOMPARE(dlg->workingLoops().front().name, std::string("a-running"));
    QVERIFY(!dlg->speedEdit()->isEnabled());
    QVERIFY(!dlg->allSceneList()->parentWidget()->isEnabled());
    QVERIFY(!(loops->item(0)->flags() & Qt::ItemIsSelectable)); // the running loop

    // A new loop: all presets offered, two added in the right list's order.
    QTest::mouseClick(dlg->addButton(), Qt::LeftButton);
    QCOMPARE(loops->count(), 3);
    // Adding a loop also selects it, which is what switches the editing area on.
    QCOMPARE(loops->currentRow(), 2);
    QCOMPARE(dlg->workingLoops().back().name, std::string("轮巡001"));
    QCOMPARE(dlg->allSceneModel()->rowCount(), 3);
    QVERIFY(dlg->speedEdit()->isEnabled());
    checkRow(dlg->allSceneList(), 503);
    // Checked after 503, though 501 stands above it in the list. The loop must get them in list
    // order, not in the order of the clicks.
    checkRow(dlg->allSceneList(), 501);
    QCOMPARE(dlg->allCountLabel()->text(), QStringLiteral("2<font color='gray'>/3<font>"));
    QVERIFY(dlg->leftButton()->isEnabled());
    QTest::mouseClick(dlg->leftButton(), Qt::LeftButton);
    QCOMPARE(dlg->curSceneModel()->rowCount(), 2);
    QCOMPARE(dlg->allSceneModel()->rowCount(), 1);
    QCOMPARE(dlg->workingLoops().back().vSceneID, (std::vector<qint64>{501, 503}));

    // Reordering the middle list reorders the loop.
    QList<QStandardItem*> moved = dlg->curSceneModel()->takeRow(1);
    // takeRow has handed the items over to the caller, and insertRow gives them back to the model.
    dlg->curSceneModel()->insertRow(0, moved);
    QCOMPARE(dlg->workingLoops().back().vSceneID, (std::vector<qint64>{503, 501}));

    // Started from the event loop, so that the wait below is already running while onOK sends and
    // waits for its answers.
    QTimer::singleShot(0, dlg.get(), [&dlg] { dlg->onOK(); });
    QTRY_VERIFY_WITH_TIMEOUT(codes().contains(1504), kStateWaitMs);
    const QList<int> sent = codes();
    // The save has to go out before the list is read again, or the reread would bring back the old
    // loops.
    QVERIFY(sent.indexOf(1534) >= 0 && sent.indexOf(1534) < sent.indexOf(1504));
    const QJsonObject frame = m_manager.frames(1534).first();
    QCOMPARE(frame.value(QStringLiteral("body")).toObject().value(QStringLiteral("scrnID")).toVariant().toLongLong(), kScrn);
    // The order after the move in the middle list, 503 before 501, is what must reach the manager.
    QCOMPARE(ids(sentLoop(frame, QStringLiteral("轮巡001")).value(QStringLiteral("scene"))), (QList<qint64>{503, 501}));
    // 30 is the dwell time of a new loop whose field was not touched.
    QCOMPARE(sentLoop(frame, QStringLiteral("轮巡001")).value(QStringLiteral("speed")).toInt(), 30);
    // The save carries the running loop along too, unchanged, although it cannot be edited.
    QCOMPARE(ids(sentLoop(frame, QStringLiteral("a-running")).value(QStringLiteral("scene"))), (QList<qint64>{503}));
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("保存成功")), kStateWaitMs);
    QCOMPARE(loops->currentRow(), 2); // still selected after the rebuild
}

// Typed values are held between 10 and 3600, and an emptied field falls back to 30.
void tst_WallRequests::dwellTime_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::newRow("below") << "5" << 10;
    QTest::newRow("above") << "9999" << 3600;
    QTest::newRow("empty") << "" << 30;
    QTest::newRow("in range") << "45" << 45;
}

void tst_WallRequests::dwellTime()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    auto dlg = openLoops();
    // Row 0 holds the running loop, which cannot be selected, so the test takes the one below it.
    dlg->loopList()->setCurrentRow(1); // b-loop
    CLineEdit* speed = dlg->speedEdit();
    speed->setFocus();
    speed->selectAll();
    // Deletes the selected text by key as a user would. In the empty row nothing is typed after
    // it, so the field really stays blank.
    QTest::keyClick(speed, Qt::Key_Backspace);
    QTest::keyClicks(speed, typed);
    QTimer::singleShot(0, dlg.get(), [&dlg] { dlg->onOK(); }); // OK finishes the field's editing
    QTRY_VERIFY_WITH_TIMEOUT(codes().contains(1534), kStateWaitMs);
    QCOMPARE(sentLoop(m_manager.frames(1534).first(), QStringLiteral("b-loop")).value(QStringLiteral("speed")).toInt(), stored);
    // The field must show the corrected value too, not just send it.
    QCOMPARE(speed->text(), QString::number(stored));
}

void tst_WallRequests::loopWithoutPresetsBlocksOk()
{
    auto dlg = openLoops();
    QTest::mouseClick(dlg->addButton(), Qt::LeftButton);
    // Set up before onOK is started, so that it is in place when the message appears.
    auto warning = captureNextMessage();
    QTimer::singleShot(0, dlg.get(), [&dlg] { dlg->onOK(); });
    QTRY_VERIFY_WITH_TIMEOUT(warning->contains(QStringLiteral("存在未关联场景的轮巡，请检查后再保存")), kStateWaitMs);
    // A later request shows that no 1534 went before it.
    QVERIFY(CSender::getInstance().getScrnLoop(kScrn, true).isDone());
    QVERIFY(!codes().contains(1534));
}

void tst_WallRequests::seventeenthLoopRefused()
{
    std::vector<sSceneLoop> sixteen;
    // Gives ids 801 to 816 and names "101" to "116", so that the count is the one thing that stops
    // the next loop.
    for (int i = 1; i <= CLoopSetDlg::LOOP_MAX; ++i)
        sixteen.push_back(loop(800 + i, QString::number(100 + i).toUtf8().constData(), {501}));
    m_data.setScrnLoop(kScrn, sixteen);
    auto dlg = openLoops();
    auto warning = captureNextMessage();
    QTimer::singleShot(0, dlg.get(), [&dlg] { QTest::mouseClick(dlg->addButton(), Qt::LeftButton); });
    QTRY_VERIFY_WITH_TIMEOUT(warning->contains(QStringLiteral("新增失败，轮巡最大数量为16")), kStateWaitMs);
    QCOMPARE(dlg->loopList()->count(), 16);
    // The list and the working copy are checked apart: an entry refused on screen must not slip
    // into the data that gets saved.
    QCOMPARE(dlg->workingLoops().size(), size_t(16));
}

void tst_WallRequests::refusedSaveKeepsEdits()
{
    // Makes the manager answer the save with res 1, which the dialog has to take as a refusal.
    QVERIFY(m_manager.setReplyBody(1534, {{QStringLiteral("res"), 1}}));
    auto dlg = openLoops();
    dlg->loopList()->setCurrentRow(1);
    checkRow(dlg->curSceneList(), 502);
    QTest::mouseClick(dlg->rightButton(), Qt::LeftButton);
    // Sorted by name, b-loop is the last entry. Taking 502 out of {501, 502} leaves 501.
    QCOMPARE(dlg->workingLoops().back().vSceneID, (std::vector<qint64>{501}));
    QCOMPARE(dlg->allSceneModel()->rowCount(), 2); // 503, then 502 at the end
    QCOMPARE(dlg->allSceneModel()->item(1)->text(), QStringLiteral("alarm"));
    auto warning = captureNextMessage();
    QTimer::singleShot(0, dlg.get(), [&dlg] { dlg->onOK(); });
    QTRY_VERIFY_WITH_TIMEOUT(warning->contains(QStringLiteral("保存失败")), kStateWaitMs);
    // After a refusal the list is not read again, since a reread would overwrite the edits that
    // the next line expects to find.
    QVERIFY(!codes().contains(1504));
    QCOMPARE(dlg->workingLoops().back().vSceneID, (std::vector<qint64>{501}));
    QVERIFY(m_manager.clearReply(1534));
}

// The editor opened on a loop list read before the answer of the wall's
// last loop save waits: nothing to edit, OK off, its tip says so, and OK
// sends nothing. A list read after that answer fills it. A save of the
// wall's loops made otherwise while it is open (a preset delete's clean-up)
// has its OK send nothing and say so; it waits again for a list read after.
void tst_WallRequests::editorWaitsForAListReadAfterTheLastSave()
{
    const QString awaited = QStringLiteral("上次保存后的轮巡列表尚未从管理设备返回，返回后即可编辑");
    // The save gets a serial newer than the read made in init, so the list held by the model now
    // counts as older than the save.
    m_data.noteLoopSave(kScrn, CScrnWidgetJob::nextReadSerial());
    auto dlg = openLoops();
    QVERIFY(dlg->awaitsLists());
    QVERIFY(dlg->workingLoops().empty());
    QCOMPARE(dlg->loopList()->count(), 0);
    QVERIFY(!dlg->okButton()->isEnabled());
    QCOMPARE(dlg->tipShown(), awaited);
    // Called directly, because a click on the disabled button would not get here. onOK has to
    // refuse by itself, with a toast.
    dlg->onOK();
    QVERIFY(toastTexts().contains(awaited));
    dlg->listsCame(); // nothing new: waits on
    QVERIFY(dlg->awaitsLists());

    // This read has a newer serial than the save noted above, which is what lets listsCame fill
    // the editor.
    holdLoopsAsRead();
    dlg->listsCame();
    QVERIFY(!dlg->awaitsLists());
    QCOMPARE(dlg->loopList()->count(), 2);
    QVERIFY(dlg->okButton()->isEnabled());
    QCOMPARE(dlg->tipShown(), QString());

    // Stands for a save made elsewhere while the editor is open. listsCame is not called, so onOK
    // has to notice the newer serial itself.
    m_data.noteLoopSave(kScrn, CScrnWidgetJob::nextReadSerial());
    auto warning = captureNextMessage();
    QTimer::singleShot(0, dlg.get(), [&dlg] { dlg->onOK(); });
    QTRY_VERIFY_WITH_TIMEOUT(warning->contains(QStringLiteral("轮巡在编辑期间已被修改，请在重新读取的列表上编辑后再保存")),
                             kStateWaitMs);
    QVERIFY(dlg->awaitsLists());
    // A later request shows that no 1534 went before it.
    QVERIFY(CSender::getInstance().getScrnLoop(kScrn, true).isDone());
    QVERIFY(!codes().contains(1534));
}

void tst_WallRequests::volumeDragSendsOnce()
{
    WndVolumeSlider control;
    sSignalInfo signal;
    signal.signalID = kSignal;
    signal.volume = 30;
    control.SetSignalInfo(signal); // showing a stored volume sends nothing
    QSlider* slider = control.slider();
    slider->setSliderDown(true);
    // The values passed through while the handle is held must not be sent; the release sends the
    // last one, 80.
    for (int value : {40, 60, 80})
        slider->setValue(value);
    slider->setSliderDown(false); // the release
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frames(3028).size(), 1, kStateWaitMs);
    const QJsonObject body = m_manager.frames(3028).first().value(QStringLiteral("body")).toObject();
    QCOMPARE(body.value(QStringLiteral("volume")).toInt(), 80);
    QCOMPARE(body.value(QStringLiteral("signalID")).toVariant().toLongLong(), kSignal);

    // A change without holding the handle goes at once.
    QTest::keyClick(slider, Qt::Key_Down);
    // One key press moves the slider a single step, from 80 to 79, and brings the second request.
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frames(3028).size(), 2, kStateWaitMs);
    QCOMPARE(m_manager.frames(3028).last().value(QStringLiteral("body")).toObject().value(QStringLiteral("volume")).toInt(), 79);
    signal.volume = 35;
    control.SetSignalInfo(signal);
    QCOMPARE(control.bubble()->text(), QStringLiteral("35%"));
    // Requests reach the manager in order, so once this read is answered a volume sent by the new
    // signal info would have arrived too.
    QVERIFY(CSender::getInstance().getScrnLoop(kScrn, true).isDone());
    QCOMPARE(m_manager.frames(3028).size(), 2);
}

void tst_WallRequests::propertyVolumeAndRights()
{
    sSignalInfo signal;
    signal.signalID = kSignal;
    signal.signalName = "desk";
    signal.nodeName = "node-desk";
    signal.volume = 30;
    signal.audioType = 2;
    {
        CSignalPropertyDlg dlg(signal);
        dlg.setSignalNameList({QStringLiteral("desk"), QStringLiteral("other")});
        dlg.setNodeNameList({QStringLiteral("node-desk")});
        dlg.show();
        // An audioType of 2 matches neither button. Both stay unchecked, and the value must come
        // out unchanged at the end.
        QVERIFY(!dlg.hdmiButton()->isChecked() && !dlg.jackButton()->isChecked());
        QSlider* slider = dlg.volumeSlider();
        slider->setSliderDown(true);
        slider->setValue(55);
        slider->setValue(80);
        // The label follows the handle during the drag, before anything is sent.
        QCOMPARE(dlg.volumeLabel()->text(), QStringLiteral("80%"));
        slider->setSliderDown(false);
        QTRY_COMPARE_WITH_TIMEOUT(m_manager.frames(3028).size(), 1, kStateWaitMs);
        QCOMPARE(m_manager.frames(3028).first().value(QStringLiteral("body")).toObject().value(QStringLiteral("volume")).toInt(), 80);

        // Another signal's name is refused; the own name and case variants pass.
        auto tip = captureNextMessage();
        dlg.signalNameEdit()->setText(QStringLiteral("other"));
        // Goes through the event loop because the refusal opens a message, and the wait below has
        // to run meanwhile.
        QTimer::singleShot(0, &dlg, [&dlg] { dlg.onOK(); });
        QTRY_VERIFY_WITH_TIMEOUT(tip->contains(QStringLiteral("信号源名称为空或重复，请重新输入")), kStateWaitMs);
        // Differs from the taken name "other" by its capital alone, which is enough: the check is
        // case-sensitive.
        dlg.signalNameEdit()->setText(QStringLiteral("Other"));
        dlg.onOK();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        sSignalInfo edited;
        dlg.getSignalInfo(edited);
        QCOMPARE(edited.signalName, std::string("Other"));
        QCOMPARE(edited.volume, 80);
        QCOMPARE(edited.audioType, 2);
    }
    {
        // Without the right to edit, OK rejects: the caller sends no 3017.
        CSignalPropertyDlg dlg(signal);
        dlg.setWidgetEnable(false);
        dlg.show();
        QVERIFY(!dlg.volumeSlider()->isEnabled() && !dlg.signalNameEdit()->isEnabled());
        dlg.onOK();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
    }
    QVERIFY(CSender::getInstance().getScrnLoop(kScrn, true).isDone());
    // The one frame is from the drag in the first dialog. The second dialog, opened and closed
    // without rights, has added none.
    QCOMPARE(m_manager.frames(3028).size(), 1); // opening sent nothing
}

void tst_WallRequests::keepRatioIsSentAtOnce()
{
    CWndPropertyDlg dlg(&m_data, kWnd);
    dlg.InitWndData();
    dlg.show();
    QTest::mouseClick(dlg.keepRatioButton(), Qt::LeftButton);
    QVERIFY(dlg.isKeepRatio());
    // The click updates the model straight away, before the request is seen at the manager.
    QVERIFY(m_data.GetWndIsKeepWHRatio(kScrn, kWnd));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frames(1551).size(), 1, kStateWaitMs);
    const QJsonObject body = m_manager.frames(1551).first().value(QStringLiteral("body")).toObject();
    QCOMPARE(body.value(QStringLiteral("wndID")).toVariant().toLongLong(), kWnd);
    // Through QVariant the switch may arrive as a boolean or as a number.
    QVERIFY(body.value(QStringLiteral("keepRatio")).toVariant().toBool());
    // Closing without OK comes after the switch has gone out; it must not bring a request for the
    // window's rectangle.
    dlg.reject();
    QVERIFY(!codes().contains(1524)); // the rectangle is the caller's to send
}

QTEST_MAIN(tst_WallRequests)
#include "tst_wallrequests.moc"
