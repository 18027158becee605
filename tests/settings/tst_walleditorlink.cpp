// The wall editor wired to the screen-group data, job and observer as its
// page wires them, against the fake manager's demo installation: what a
// save, a binding, output marking and test, and a blank-out send.
#include "core/cconfig.h"
#include "core/csplicesettingswidgetdata.h"
#include "core/dragpayload.h"
#include "dialog/systemsetting/scrnmanage/clcdpaintwidget.h"
#include "dialog/systemsetting/scrnmanage/clcdscrnsettingswidget.h"
#include "dialog/systemsetting/scrnmanage/cledscrnsettingswidget.h"
#include "dialog/systemsetting/scrnmanage/csinglescrnsetwidget.h"
#include "dialog/customUI/coutputtestcolorpaint.h"
#include "dialog/customUI/coutputtestdlg.h"
#include "dialog/systemsetting/scrnmanage/setblankoutparamdlg.h"
#include "job/csplicesetwidgetjob.h"
#include "observer/cobservercontainer.h"
#include "observer/csplicesettingsobserver.h"
#include "modalanswerer.h"
#include "pagetestfixture.h"
#include "sender/copenrequests.h"
#include "sender/csender.h"
#include "statewait.h"
#include "toastprobe.h"

#include <QApplication>
#include <QScopeGuard>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {
// Runs `answer` on the next modal dialog (modal dialogs run their own loop,
// so the answer comes from a timer).
void whenModal(std::function<void(QDialog*)> answer)
{
    // The timer has no parent and outlives this call. It polls every 10 ms and deletes itself
    // after the first dialog it finds, so one call answers one dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // Stopped before the answer runs, because an answer may open or close dialogs whose
            // own event loops would otherwise fire this timer again.
            timer->stop();
            timer->deleteLater();
            answer(dialog);
        }
    });
    timer->start();
}

// Joins the texts of all labels below the widget without a separator, so callers look for a phrase
// with contains() and do not compare the whole string.
QString textsOf(QWidget* widget)
{
    QString texts;
    for (QLabel* label : widget->findChildren<QLabel*>()) {
        texts += label->text();
    }
    return texts;
}

// Finds a button by its exact current text, skipping those hidden within the window, such as
// buttons on a stacked page that is not current. Returns null when none matches. A toggled button
// changes its text, so tests look it up once and keep the pointer.
QPushButton* buttonWithText(QWidget* parent, const QString& text)
{
    for (QPushButton* button : parent->findChildren<QPushButton*>()) {
        if (button->text() == text && button->isVisibleTo(parent->window())) {
            return button;
        }
    }
    return nullptr;
}

const qint64 kLcdHallID = 101; // 3 x 2, every screen bound (node 201 first)
const qint64 kEmptyLcdID = 104; // 1 x 1, unbound
} // namespace

class tst_walleditorlink : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void newLedWallSavedUnchanged();
    void lcdWallWithADroppedNode();
    void markAndTestStopInOrderOnReturn();
    void refusedStartUnchecksAndWarns_data();
    void refusedStartUnchecksAndWarns();
    void slowStartKeepsWhatWasAsked_data();
    void slowStartKeepsWhatWasAsked();
    void unsavedWallIsNeverMarked();
    void ctrlRightClickSendsTheBoundedBlankout();

private:
    // Asks the manager again for nodes and walls. The answers arrive later in m_data, so callers
    // poll it after the call.
    void reload();
    // The current page depends on the wall that was opened, so this is asked only after
    // openAndSetScrn or openAndCtreateScrn.
    QWidget* shownPage() { return m_editor->findChild<QStackedWidget*>()->currentWidget(); }

    PageTestFixture m_fixture;
    // Bound to the fixture's manager, so it has to stay declared after m_fixture.
    FakeManagerProcess& m_manager = m_fixture.manager();
    // Declared before the observer, the job and the editor, which are all built on a raw pointer
    // to it. Members are destroyed in reverse order, so the data goes last here too.
    std::unique_ptr<CSpliceSettingsWidgetData> m_data;
    std::unique_ptr<CSpliceSettingsObserver> m_observer;
    std::unique_ptr<CSpliceSetWidgetJob> m_job;
    std::unique_ptr<CSingleScrnSetWidget> m_editor;
};

void tst_walleditorlink::initTestCase()
{
    PageTestFixture::Options options;
    // The fixture's observer list is emptied because init() registers an observer of its own for
    // each test.
    options.observers.clear();
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
}

void tst_walleditorlink::init()
{
    QVERIFY(m_fixture.loadDemo());
    m_data = std::make_unique<CSpliceSettingsWidgetData>();
    m_observer = std::make_unique<CSpliceSettingsObserver>(m_data.get());
    m_job = std::make_unique<CSpliceSetWidgetJob>(m_data.get());
    // The container is a singleton that outlives the test, so cleanup() has to take this pointer
    // out again before the observer is destroyed.
    CObserverContainer::getInstance().addObserver(m_observer.get());
    m_editor = std::make_unique<CSingleScrnSetWidget>(m_data.get());
    // As the page wires it: a checked wall is sent through the job; back to
    // the overview reloads.
    connect(m_editor.get(), &CSingleScrnSetWidget::sigSaveSingleScrnData, m_editor.get(),
            [this](sScrnLayoutInfo scrn, bool isSave) { (void)m_job->createSaveScrn(scrn, isSave); });
    // Leaving the editor triggers a reload, so a click on the return button also puts requests
    // other than the stops into the manager's frame list.
    connect(m_editor.get(), &CSingleScrnSetWidget::sigSwitch2ScrnGroup, m_editor.get(), [this] { reload(); });
    m_editor->resize(1400, 800);
    m_editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_editor.get()));
    reload();
    // Both waits confirm the demo state the tests count from: four walls and five unused nodes.
    QTRY_COMPARE_WITH_TIMEOUT(m_data->GetScrnCount(), 4, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(int(m_data->getNodeList().vNotusedNode.size()), 5, kStateWaitMs);
    // Cleared only after both answers are in, so that the frames a test counts are its own and not
    // those of the first load.
    QVERIFY(m_manager.clearFrames());
}

void tst_walleditorlink::cleanup()
{
    // The editor goes first, since its connections call m_job and it works on m_data. The observer
    // leaves the container before it is destroyed, and the data goes last because the others hold
    // a pointer to it.
    m_editor.reset();
    CObserverContainer::getInstance().removeObserver(m_observer.get());
    m_job.reset();
    m_observer.reset();
    m_data.reset();
}

void tst_walleditorlink::cleanupTestCase()
{
    QVERIFY(m_fixture.cleanup() < 5000);
}

void tst_walleditorlink::reload()
{
    m_job->getUsedAndUnusedNodeInfo();
    m_job->getScrnLayout();
}

void tst_walleditorlink::newLedWallSavedUnchanged()
{
    // Type 0 is the LED wall, which is confirmed below by scrnType 0 in the message.
    m_editor->openAndCtreateScrn(0);
    const qint64 id = m_editor->currentScrn().scrnID;
    buttonWithText(shownPage(), QStringLiteral("创建"))->click();
    // Read without waiting: the save has to have reached the manager by the time click() returns.
    const QList<QJsonObject> sent = m_manager.bodies(1513);
    QCOMPARE(sent.size(), 1);
    QJsonObject body = sent[0];
    QCOMPARE(body.value("scrnID").toVariant().toLongLong(), id);
    // The channel list and the ID are taken out so that the rest can be compared as a whole. A
    // missing, changed or additional field then fails the comparison.
    QJsonArray channels = body.take("channelInfo").toArray();
    body.remove("scrnID");
    // The size follows from the grid: 2 columns of 3840 make 7680 and 2 rows of 2160 make 4320.
    // The colour is written as a double because the number does not fit an int.
    const QJsonObject expected{{"scrnName", "屏组001"}, {"scrnType", 0},   {"scrnWidth", 7680},
                               {"scrnHeight", 4320},    {"rowCount", 2},   {"colCount", 2},
                               {"horiSpace", 0},        {"vertSpace", 0},  {"backColor", 4279308561.0},
                               {"frameRate", 6000}};
    QCOMPARE(body, expected);
    QCOMPARE(channels.size(), 4);
    // Channels run row by row with an index starting at 1. For i = 2 the column is 0 and the row
    // 1, which gives x = 0, y = 2160 and index 3. No node is bound yet, so each decoderID is -1.
    for (int i = 0; i < 4; ++i) {
        const QJsonObject channel = channels[i].toObject();
        QCOMPARE(channel.value("index").toInt(), i + 1);
        QCOMPARE(channel.value("decoderID").toInt(), -1);
        QCOMPARE(channel.value("x").toDouble(), 3840.0 * (i % 2));
        QCOMPARE(channel.value("y").toDouble(), 2160.0 * (i / 2));
        QCOMPARE(channel.value("w").toDouble(), 3840.0);
        QCOMPARE(channel.value("h").toDouble(), 2160.0);
    }
    // Kept by the data object and by the manager: the wall now exists.
    QVERIFY(m_data->scrnIsExist(id));
    // The local walls are dropped first, so the count of five below (four demo walls and the new
    // one) can come only from the manager's answer.
    m_data->deleteScrnLayoutInfo();
    reload();
    QTRY_COMPARE_WITH_TIMEOUT(m_data->GetScrnCount(), 5, kStateWaitMs);
}

void tst_walleditorlink::lcdWallWithADroppedNode()
{
    m_editor->openAndSetScrn(kEmptyLcdID);
    auto* canvas = shownPage()->findChild<CLcdPaintWidget*>();
    QVERIFY(canvas);
    // Renders the canvas once, which runs its paint code before the rectangle of cell 0 is used.
    canvas->grab();
    // A copy, because the reload at the end replaces the list it comes from. The list is not empty
    // here, as init() waited for five nodes.
    const sNodeBasicInfo node = m_data->getNodeList().vNotusedNode.front();
    sDragInfo info;
    info.itemId = node.decoderID;
    const QStringList parts = QString::fromStdString(node.ip).split('.');
    info.itemIP1 = parts.value(0).toInt();
    info.itemIP2 = parts.value(1).toInt();
    info.itemIP3 = parts.value(2).toInt();
    info.itemIP4 = parts.value(3).toInt();
    QMimeData mime;
    DragPayload::setNodeInfo(mime, info);
    QDropEvent drop(canvas->cellRect(0).center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Offscreen no drag is in progress, so the application would route no
    // drop: the event goes to the canvas itself.
    static_cast<QObject*>(canvas)->event(&drop);
    // The drop changes the wall held by the editor before anything is saved; cell 0 corresponds to
    // the first channel.
    QCOMPARE(m_editor->currentScrn().vChannelInfo[0].decoderID, node.decoderID);

    // A wall that already exists is saved with this button, while a new one has a create button in
    // the LED test above.
    buttonWithText(shownPage(), QStringLiteral("保存"))->click();
    const QList<QJsonObject> sent = m_manager.bodies(1513);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].value("scrnType").toInt(), 1);
    const QJsonObject channel = sent[0].value("channelInfo").toArray().at(0).toObject();
    QCOMPARE(channel.value("decoderID").toVariant().toLongLong(), node.decoderID);
    QCOMPARE(channel.value("decoderIP").toString(), QString::fromStdString(node.ip));
    // The manager now counts the node as used.
    reload();
    // Five unused nodes before, four after: the dropped node is now bound.
    QTRY_COMPARE_WITH_TIMEOUT(int(m_data->getNodeList().vNotusedNode.size()), 4, kStateWaitMs);
}

void tst_walleditorlink::markAndTestStopInOrderOnReturn()
{
    m_editor->openAndSetScrn(kLcdHallID);
    QWidget* page = shownPage();
    // Both buttons are looked up by their start text while nothing is running. The pointers stay
    // valid when the text turns into the stop text.
    QPushButton* mark = buttonWithText(page, QStringLiteral("开始输出标识"));
    QPushButton* test = buttonWithText(page, QStringLiteral("开始输出测试"));
    mark->click();
    QVERIFY(mark->isChecked());
    QCOMPARE(mark->text(), QStringLiteral("停止输出标识"));
    // value(0) gives an empty object when nothing was sent, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(m_manager.bodies(1549).value(0), (QJsonObject{{"scrnID", 101}, {"show", true}}));

    // Armed before the click, because the click opens the colour dialog and does not return until
    // that is closed.
    whenModal([](QDialog* dialog) {
        auto* colours = qobject_cast<COutputTestDlg*>(dialog);
        QVERIFY(colours);
        COutputTestColorPaint* picker = colours->picker();
        // Picking swatch 1 has to come out as color 1 in the start message below.
        QTest::mouseClick(picker, Qt::LeftButton, Qt::NoModifier, picker->swatchRect(1).center());
        buttonWithText(dialog, QStringLiteral("确定"))->click();
    });
    test->click();
    QVERIFY(test->isChecked());
    QCOMPARE(test->text(), QStringLiteral("停止输出测试"));
    QCOMPARE(m_manager.bodies(1548).value(0), (QJsonObject{{"scrnID", 101}, {"start", true}, {"color", 1}}));

    // The start messages are removed, so codes 1548 and 1549 found after the return can only be
    // stops.
    QVERIFY(m_manager.clearFrames());
    buttonWithText(page, QStringLiteral("返回"))->click();
    QList<int> codes;
    QList<QJsonObject> stops;
    for (const QJsonObject& frame : m_manager.frames()) {
        const int code = frame.value("code").toInt();
        // The return also reloads walls and nodes; those frames are skipped, and the order of the
        // two stops is kept.
        if (code == 1548 || code == 1549) {
            codes << code;
            stops << frame.value("body").toObject();
        }
    }
    // The test is stopped before the marking, the reverse of the order in which they were started.
    QCOMPARE(codes, (QList<int>{1548, 1549}));
    // The default of true makes an absent field fail the check as well.
    QCOMPARE(stops[0].value("start").toBool(true), false);
    QCOMPARE(stops[1].value("show").toBool(true), false);
    QVERIFY(!mark->isChecked());
    QVERIFY(!test->isChecked());
}

void tst_walleditorlink::refusedStartUnchecksAndWarns_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QJsonValue>("rule");
    // A res of -1 is the manager's refusal; both rows use the same rule under different codes.
    const QJsonValue refused = QJsonObject{{"reply", QJsonObject{{"res", -1}}}};
    QTest::newRow("marking refused") << 1549 << QStringLiteral("开始输出标识") << refused;
    QTest::newRow("test refused") << 1548 << QStringLiteral("开始输出测试") << refused;
}

void tst_walleditorlink::refusedStartUnchecksAndWarns()
{
    QFETCH(int, code);
    QFETCH(QString, startText);
    QFETCH(QJsonValue, rule);
    QVERIFY(m_manager.queueReply(code, rule));
    // The 2000 ms wait of a start, shortened.
    CSender::getInstance().setReplyTimeoutMs(300);
    m_editor->openAndSetScrn(kLcdHallID);
    QPushButton* button = buttonWithText(shownPage(), startText);
    QString warning;
    // Marking leads straight to the warning box. The output test first shows the colour dialog,
    // which is confirmed here, and only then the warning, so a second answer is armed for it.
    // Confirming first keeps the new timer from meeting the colour dialog again.
    whenModal([&warning](QDialog* dialog) {
        if (auto* colours = qobject_cast<COutputTestDlg*>(dialog)) {
            buttonWithText(colours, QStringLiteral("确定"))->click();
            whenModal([&warning](QDialog* box) {
                warning = textsOf(box);
                box->reject();
            });
            return;
        }
        warning = textsOf(dialog);
        dialog->reject();
    });
    // Returns only after the dialogs are closed, so the local string the answers write to is still
    // alive when they run.
    button->click();
    // Put back before the checks, because a failing check leaves the function at once and would
    // carry the short wait into later tests.
    CSender::getInstance().setReplyTimeoutMs(CSender::kReplyTimeoutMs);
    QVERIFY2(warning.contains(QStringLiteral("设置失败")), qPrintable(warning));
    QVERIFY(!button->isChecked());
    QCOMPARE(button->text(), startText);
    // One frame only: a refused start is not sent a second time.
    QCOMPARE(m_manager.frameCount(code), 1);
}

void tst_walleditorlink::slowStartKeepsWhatWasAsked_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("stopText");
    QTest::addColumn<bool>("refused");
    QTest::newRow("marking done late") << 1549 << QStringLiteral("开始输出标识") << QStringLiteral("停止输出标识") << false;
    QTest::newRow("marking refused late") << 1549 << QStringLiteral("开始输出标识") << QStringLiteral("停止输出标识") << true;
    QTest::newRow("test done late") << 1548 << QStringLiteral("开始输出测试") << QStringLiteral("停止输出测试") << false;
    QTest::newRow("test refused late") << 1548 << QStringLiteral("开始输出测试") << QStringLiteral("停止输出测试") << true;
}

// A start answered after its wait: "not answered yet", no failure box, the
// button keeps what was asked; once the answer comes it stays so, or, for a
// refusal, shows the output stopped again.
void tst_walleditorlink::slowStartKeepsWhatWasAsked()
{
    QFETCH(int, code);
    QFETCH(QString, startText);
    QFETCH(QString, stopText);
    QFETCH(bool, refused);
    m_editor->openAndSetScrn(kLcdHallID);
    QPushButton* button = buttonWithText(shownPage(), startText);
    QVERIFY(button);
    // Queued for the late-refusal rows only; in the others the manager gives its normal answer,
    // just as late.
    if (refused)
        QVERIFY(m_manager.queueReply(code, QJsonObject{{"reply", QJsonObject{{"res", -1}}}}));
    // The 2000 ms wait of a start and the manager's delay, both shortened.
    CSender::getInstance().setReplyTimeoutMs(300);
    // The wait ends after 300 ms and the answer is held back for 1000 ms, so for about 700 ms the
    // request is open without a result.
    QVERIFY(m_manager.setReplyDelay(1000));
    // A guard, so that the normal wait and delay come back even when a check fails and leaves the
    // function early.
    const auto restore = qScopeGuard([this] {
        CSender::getInstance().setReplyTimeoutMs(CSender::kReplyTimeoutMs);
        m_manager.setReplyDelay(0);
    });
    // Only the output test asks for a colour; for marking, an armed answer would find no dialog
    // and keep polling.
    if (code == 1548) {
        whenModal([](QDialog* dialog) {
            auto* colours = qobject_cast<COutputTestDlg*>(dialog);
            QVERIFY(colours);
            buttonWithText(colours, QStringLiteral("确定"))->click();
        });
    }
    ModalAnswerer boxes;
    button->click();
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(QStringLiteral("管理设备尚未应答，请稍候")), kStateWaitMs);
    QVERIFY2(boxes.messages().isEmpty(), qPrintable(boxes.messages().join(QLatin1Char('\n'))));
    QVERIFY(button->isChecked());
    QCOMPARE(button->text(), stopText);

    // The late answer settles the open request.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(code), 0, kStateWaitMs);
    // The button may change slightly after the request is settled, so a refusal is polled for.
    // Success leaves nothing to wait for, so pending events are run once to let a wrong change
    // show itself.
    if (refused) {
        QTRY_VERIFY_WITH_TIMEOUT(!button->isChecked(), kStateWaitMs);
        QCOMPARE(button->text(), startText);
    } else {
        QCoreApplication::processEvents(); // what the answer queued for the GUI thread
        QVERIFY(button->isChecked());
        QCOMPARE(button->text(), stopText);
    }
    QVERIFY(boxes.messages().isEmpty());
    QCOMPARE(m_manager.frameCount(code), 1);
}

void tst_walleditorlink::unsavedWallIsNeverMarked()
{
    // Creates a wall of type 1 in the editor and does not save it, so the manager does not know it
    // yet.
    m_editor->openAndCtreateScrn(1);
    QPushButton* mark = buttonWithText(shownPage(), QStringLiteral("开始输出标识"));
    QString tip;
    whenModal([&tip](QDialog* dialog) {
        tip = textsOf(dialog);
        dialog->reject();
    });
    mark->click();
    QVERIFY2(tip.contains(QStringLiteral("请先保存屏组")), qPrintable(tip));
    QVERIFY(!mark->isChecked());
    // The refusal is decided locally: no marking request goes out.
    QCOMPARE(m_manager.frameCount(1549), 0);
}

void tst_walleditorlink::ctrlRightClickSendsTheBoundedBlankout()
{
    m_editor->openAndSetScrn(kLcdHallID);
    auto* canvas = shownPage()->findChild<CLcdPaintWidget*>();
    canvas->grab();
    whenModal([](QDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>();
        QVERIFY(qobject_cast<SetBlankoutParamDlg*>(dialog));
        field->setFocus();
        // One above the limit: 1001 is typed and blackOut 1000 is expected in the message.
        QTest::keyClicks(field, QStringLiteral("1001"));
        buttonWithText(dialog, QStringLiteral("确定"))->click();
    });
    // Cell 0 of this wall is bound to node 201, which is why the message below names devID 201.
    QTest::mouseClick(canvas, Qt::RightButton, Qt::ControlModifier, canvas->cellRect(0).center().toPoint());
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1027), 1, kStateWaitMs);
    QCOMPARE(m_manager.bodies(1027).value(0), (QJsonObject{{"devID", 201}, {"blackOut", 1000}}));
}

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(tst_walleditorlink)
#include "tst_walleditorlink.moc"
