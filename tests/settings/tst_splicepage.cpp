// The screen-group settings page: the overview canvas's geometry, thumbnails,
// clicks and read-only mode, and the page's create, rename, save and delete
// roads against the fake manager's demo walls (101-104), judged on the frames
// it received.
#include "core/cconfig.h"
#include "core/csplicesettingswidgetdata.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/cnewgroupitemdlg.h"
#include "dialog/systemsetting/common/ccommonsigsrclistwidget.h"
#include "dialog/systemsetting/scrnmanage/cscrngrouppaintwidget.h"
#include "dialog/systemsetting/scrnmanage/cscrntypedlg.h"
#include "dialog/systemsetting/scrnmanage/csinglescrnsetwidget.h"
#include "dialog/systemsetting/scrnmanage/csplicesettingswidget.h"
#include "modalanswer.h"
#include "observer/cmultidevsyncobserver.h"
#include "pagetestfixture.h"
#include "sender/copenrequests.h"
#include "sender/csender.h"
#include "toastprobe.h"
#include "ui/cresearchedit.h"
#include "ui/lineedit.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Builds a handler for answerModals that stores the dialog's class name and all its label texts,
// joined by '|', in *text and then rejects the dialog. Having the class name in front lets a test
// tell which dialog came up even if its labels say nothing useful. The modal must be a QDialog,
// and *text must outlive the handler.
ModalAction readMessage(QString* text)
{
    return [text](QWidget* modal) {
        QStringList texts;
        for (QLabel* label : modal->findChildren<QLabel*>())
            texts << label->text();
        *text = QString::fromLatin1(modal->metaObject()->className()) + QLatin1Char('|') + texts.join(QLatin1Char('|'));
        static_cast<QDialog*>(modal)->reject();
    };
}

// Nothing is checked or corrected here, so a zero size, row or column count reaches the canvas as
// given; thumbnails() relies on that. Type 0 is the LED kind, 1 the LCD kind.
sScrnLayoutInfo wall(qint64 id, int width, int height, int type = 0, int rows = 1, int columns = 1)
{
    sScrnLayoutInfo w;
    w.scrnID = id;
    w.scrnName = "wall" + std::to_string(id);
    w.scrnType = type;
    w.scrnWidth = width;
    w.scrnHeight = height;
    w.rowCount = rows;
    w.colCount = columns;
    return w;
}

// IDs run from 1001 to 1000 + count, so they are distinct and stay clear of the demo walls
// 101-104. A count of 0 gives an empty list.
std::vector<sScrnLayoutInfo> walls(int count)
{
    std::vector<sScrnLayoutInfo> out;
    for (int i = 1; i <= count; ++i)
        out.push_back(wall(1000 + i, 1920, 1080));
    return out;
}

// A canvas of 1000 x 700 on its own, over a data object holding the walls.
struct CanvasFixture
{
    // The order of these three members matters: the canvas is built from pointers to the data and
    // the parent, so both must exist before it. Destruction runs in reverse, so the canvas leaves
    // its parent before the parent could delete it as a child.
    CSpliceSettingsWidgetData data;
    QWidget parent;
    CScrnGroupPaintWidget canvas{&data, &parent};

    explicit CanvasFixture(const std::vector<sScrnLayoutInfo>& shown)
    {
        // The walls go in before the grab below, so that the paint lays out a card for each of
        // them and cardRect() can be asked for it straight away.
        data.replaceScrnLayouts(shown);
        parent.resize(1000, 700);
        canvas.resize(1000, 700);
        canvas.grab(); // one paint lays the cards out
    }
    QPoint at(qreal x, qreal y) const { return QPointF(x, y).toPoint(); }
};

} // namespace

// The canvas tests build a CanvasFixture and need no page. The page tests mostly begin with
// showPage(), drive the page by emitting the overview's or editor's signals in place of mouse
// clicks, and then compare the frames the manager recorded with what the page shows.
class tst_splicepage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    // QtTest runs init() and cleanup() around every test function and around each row of a
    // data-driven one, so each row starts from freshly loaded demo walls.
    void init();
    void cleanup();
    void cleanupTestCase();

    void overviewGeometry();
    void thumbnails_data();
    void thumbnails();
    void createOnReleaseNotPress();
    void deleteHotSpot_data();
    void deleteHotSpot();
    void readOnlyOnlyOpensTheEditor();

    void wallLimit_data();
    void wallLimit();
    void showingFetchesNodesThenWalls();
    void createANewLedWall();
    void saveAnExistingWall();
    void saveRefusals_data();
    void saveRefusals();
    void renameSendsTheWholeRecord();
    void deleteReloadsOnlyOnSuccess();
    void searchFiltersAndReloadClears();
    void syncNoticeLeavesTheEditor();
    void slowOutputKeepsTheFormAsPressed_data();
    void slowOutputKeepsTheFormAsPressed();

private:
    void showPage();
    QList<int> wallCodes() { return m_fixture.codes(); }
    bool waitForCodes(const QList<int>& codes) { return m_fixture.waitForCodes(codes); }

    // The fixture must be declared before m_manager, which is a reference taken from it during
    // construction. The page comes last, so it would also be destroyed first.
    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    std::unique_ptr<CSpliceSettingsWidget> m_page;
};

void tst_splicepage::initTestCase()
{
    qRegisterMetaType<sScrnLayoutInfo>("sScrnLayoutInfo");
    PageTestFixture::Options options;
    // The codes the sequence checks deal in: 3019 asks for the nodes, 1532 for the walls, 1513
    // saves a wall (new, changed or renamed) and 1514 deletes one. A test that compares
    // wallCodes() with an exact list depends on this set.
    options.relevantCode = [](int code) { return code == 3019 || code == 1532 || code == 1513 || code == 1514; };
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
}

void tst_splicepage::init()
{
    QVERIFY(m_fixture.loadDemo());
}

void tst_splicepage::cleanup()
{
    // The page goes first, so that no answer arriving during the settle below finds it still there
    // to react with a dialog or a toast.
    m_page.reset();
    closeToasts();
    // Undoes the refusals that saveRefusals() and deleteReloadsOnlyOnSuccess() set up. Doing it
    // here rather than in those tests keeps a check that fails halfway from passing its refusal on
    // to the next test.
    m_manager.clearReply(1513);
    m_manager.clearReply(1514);
    // The reloads after a save or a delete may still be in flight, and a
    // slow manager's late answers: the settle's marker is answered as late,
    // after them, and only then are answers made prompt again.
    const bool settled = m_fixture.settle();
    // The settle's result is checked only after the delay is back to 0. QVERIFY returns on
    // failure, so checking it first would leave the next test with a manager that still answers 3
    // s late.
    QVERIFY(m_manager.setReplyDelay(0));
    QVERIFY2(settled, qPrintable(m_fixture.errorString()));
}

void tst_splicepage::cleanupTestCase()
{
    m_fixture.cleanup();
}

// Leaves the page visible, enabled and loaded with the four demo walls, and the manager's record
// empty, so a test sees only the frames its own actions cause.
void tst_splicepage::showPage()
{
    m_page = std::make_unique<CSpliceSettingsWidget>();
    m_page->resize(1400, 800);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->setEnableCtl(true);
    QVERIFY(m_manager.clearFrames());
    // The spy is set up before the request, so that a quick node reply cannot slip past it.
    QSignalSpy nodeLists(m_page->data()->getUnusedNodeModel(), &QAbstractItemModel::modelReset);
    m_page->getSpliceLayoutAndNode();
    // Node reply, then the walls' reply (which rebuilds the node lists too).
    QVERIFY(QTest::qWaitFor([&nodeLists] { return nodeLists.count() >= 2; }, kStateWaitMs));
    QCOMPARE(m_page->data()->GetScrnCount(), 4);
    QVERIFY(m_manager.clearFrames());
}

// ---------------------------------------------------------------- canvas

void tst_splicepage::overviewGeometry()
{
    CanvasFixture f({});
    QCOMPARE(f.canvas.columns(), 3);
    // The sizes build on each other: a 250 wide thumbnail at 16:9 is 250 * 9 / 16 = 140.625 high.
    // The card adds 12 on either side, giving 274, and 3 * 12 + 16 = 52 in height, giving 192.625.
    QCOMPARE(f.canvas.cardSize(), QSizeF(274, 192.625));
    QCOMPARE(f.canvas.thumbnailArea(), QSizeF(250, 140.625));
    QCOMPARE(f.canvas.cardRect(0), QRectF(48, 100, 274, 192.625));
    // No walls: one card, and the canvas is at least as high as its viewport.
    QCOMPARE(f.canvas.cardRect(1), QRectF());
    QCOMPARE(f.canvas.height(), 700);
}

void tst_splicepage::thumbnails_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRectF>("thumbnail"); // relative to the thumbnail area

    QTest::newRow("16:9 fills the area") << 7680 << 4320 << QRectF(0, 0, 250, 140.625);
    // The scale is limited by the height here: 140.625 * 1920 / 2160 = 125 wide, which leaves (250
    // - 125) / 2 = 62.5 on either side. The strip in the next row is limited by the width instead:
    // about 2.44 high, starting about 69.09 down.
    QTest::newRow("tall: full height, centred") << 1920 << 2160 << QRectF(62.5, 0, 125, 140.625);
    QTest::newRow("wide strip, centred") << 40960 << 400 << QRectF(0, (140.625 - 250 * 400.0 / 40960) / 2, 250, 250 * 400.0 / 40960);
    // A missing dimension has no aspect ratio to scale by, so the canvas must answer with a null
    // rectangle instead of dividing by zero.
    QTest::newRow("no width from the manager") << 0 << 1080 << QRectF();
    QTest::newRow("no height from the manager") << 1920 << 0 << QRectF();
}

void tst_splicepage::thumbnails()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QRectF, thumbnail);

    // An LED and an LCD wall of that size, the LCD one without rows or columns.
    CanvasFixture f({wall(1, width, height, 0, 1, 2), wall(2, width, height, 1, 0, 0)});
    // Card 0 is the create card, so the walls start at card 1. Both kinds share one expected
    // rectangle, which shows that the thumbnail follows the pixel size alone and copes with 0 rows
    // and columns.
    for (int card : {1, 2}) {
        const QRectF cardRect = f.canvas.cardRect(card);
        // The thumbnail area starts 12 in from the card's left edge and 2 * 12 + 16 = 40 below its
        // top.
        const QPointF area(cardRect.left() + 12, cardRect.top() + 2 * 12 + 16);
        // A null rectangle must not be translated: it would take on the area's position and no
        // longer equal the QRectF() the canvas returns.
        const QRectF expected = thumbnail.isNull() ? QRectF() : thumbnail.translated(area);
        QCOMPARE(f.canvas.thumbnailRect(card), expected);
    }
}

void tst_splicepage::createOnReleaseNotPress()
{
    CanvasFixture f({wall(1, 1920, 1080)});
    QSignalSpy create(&f.canvas, &CScrnGroupPaintWidget::sigCreateScrn);
    const QPoint inCard0 = f.canvas.cardRect(0).center().toPoint();
    QTest::mousePress(&f.canvas, Qt::LeftButton, Qt::NoModifier, inCard0);
    QCOMPARE(create.count(), 0);
    QTest::mouseRelease(&f.canvas, Qt::LeftButton, Qt::NoModifier, inCard0);
    QCOMPARE(create.count(), 1);
    QCOMPARE(f.canvas.currentIndex(), 0);
}

void tst_splicepage::deleteHotSpot_data()
{
    // Offsets from the card's top-right corner.
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<bool>("deletes");

    // With its centre at 18.5 and a corner at (-12, 25), the hot spot reaches 6.5 each way, from
    // 12 to 25 off the right and top edges. The border rows at 27 lie just outside it, although
    // they are still on the drawn button.
    QTest::newRow("hot spot centre") << QPointF(-18.5, 18.5) << true;
    QTest::newRow("hot spot corner") << QPointF(-12, 25) << true;
    QTest::newRow("button's left border") << QPointF(-27, 18.5) << false;
    QTest::newRow("button's bottom border") << QPointF(-18.5, 27) << false;
    QTest::newRow("card body") << QPointF(-120, 100) << false;
}

void tst_splicepage::deleteHotSpot()
{
    QFETCH(QPointF, offset);
    QFETCH(bool, deletes);

    CanvasFixture f({wall(77, 1920, 1080)});
    QSignalSpy deleted(&f.canvas, &CScrnGroupPaintWidget::sigDeleteScrn);
    const QRectF card = f.canvas.cardRect(1);
    const QPointF point = QPointF(card.right(), card.top()) + offset;
    // The event is built by hand because QTest's mouse helpers take whole pixels and would round
    // away the half-pixel offsets. No press is sent before it: the release alone decides.
    QMouseEvent release(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&f.canvas, &release);
    QCOMPARE(deleted.count(), deletes ? 1 : 0);
    if (deletes)
        QCOMPARE(deleted.front().front().value<int64_t>(), int64_t(77));
    QCOMPARE(f.canvas.currentIndex(), 1); // a click on a wall card selects it in any case
}

void tst_splicepage::readOnlyOnlyOpensTheEditor()
{
    CanvasFixture f({wall(77, 1920, 1080)});
    f.canvas.setEnableCtl(false);
    QSignalSpy create(&f.canvas, &CScrnGroupPaintWidget::sigCreateScrn);
    QSignalSpy deleted(&f.canvas, &CScrnGroupPaintWidget::sigDeleteScrn);
    QSignalSpy open(&f.canvas, &CScrnGroupPaintWidget::sigSwitchSetSingleScrn);
    const QRectF card = f.canvas.cardRect(1);
    // One click on the create card and one inside the delete hot spot, 18 in from the right and
    // top edges. Neither may emit anything or move the selection, which stays at -1.
    QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, f.canvas.cardRect(0).center().toPoint());
    QTest::mouseClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, QPointF(card.right() - 18, card.top() + 18).toPoint());
    QCOMPARE(create.count() + deleted.count(), 0);
    QCOMPARE(f.canvas.currentIndex(), -1);
    QTest::mouseDClick(&f.canvas, Qt::LeftButton, Qt::NoModifier, card.center().toPoint());
    // This spy was already listening during the two single clicks, so a count of one also shows
    // that they did not open the editor.
    QCOMPARE(open.count(), 1);
    QCOMPARE(open.front().front().value<int64_t>(), int64_t(77));
}

// ---------------------------------------------------------------- page

void tst_splicepage::wallLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");

    QTest::newRow("127 walls: the type dialog") << 127 << QStringLiteral("CScrnTypeDlg");
    QTest::newRow("128 walls: the limit") << 128 << QStringLiteral("屏组最大数量为 128");
}

void tst_splicepage::wallLimit()
{
    QFETCH(int, count);
    QFETCH(QString, expected);

    m_page = std::make_unique<CSpliceSettingsWidget>();
    // The limit is judged on the walls in the data object, so filling it directly is enough; the
    // page is neither shown nor loaded from the manager.
    m_page->data()->replaceScrnLayouts(walls(count));
    QString text;
    auto done = answerModals({readMessage(&text)});
    emit m_page->overview()->sigCreateScrn();
    // The dialog runs and is answered before the emit returns, so the result can be checked
    // without waiting. answerModals() has to be armed before the emit for the same reason.
    QVERIFY(*done);
    QVERIFY2(text.contains(expected), qPrintable(text));
    // Cancelling the type dialog changes nothing.
    QCOMPARE(m_page->stack()->currentIndex(), 0);
}

void tst_splicepage::showingFetchesNodesThenWalls()
{
    m_page = std::make_unique<CSpliceSettingsWidget>();
    m_page->show();
    QVERIFY(m_manager.clearFrames());
    m_page->getSpliceLayoutAndNode();
    // The bodies are compared as whole objects, so an extra field fails the test as surely as a
    // missing one.
    QVERIFY(QTest::qWaitFor([this] { return m_manager.frameCount() >= 2; }, kStateWaitMs));
    const QList<QJsonObject> frames = m_manager.frames();
    QCOMPARE(frames[0].value("code").toInt(), 3019);
    QCOMPARE(frames[0].value("body").toObject(), (QJsonObject{{"mode", 0}}));
    QCOMPARE(frames[1].value("code").toInt(), 1532);
    QCOMPARE(frames[1].value("body").toObject(), (QJsonObject{{"userID", 1}}));
}

void tst_splicepage::createANewLedWall()
{
    showPage();
    auto done = answerModals({[](QWidget* modal) {
        auto* dialog = qobject_cast<CScrnTypeDlg*>(modal);
        QVERIFY(dialog);
        dialog->ledClicked();
        dialog->accept();
    }});
    emit m_page->overview()->sigCreateScrn();
    QVERIFY(*done);
    QCOMPARE(m_page->stack()->currentIndex(), 1);
    QVERIFY(!m_page->editor()->isSaveWidget());

    // The slot is called by its name as a string, so renaming it still compiles and shows up only
    // when the toast below fails to appear.
    QMetaObject::invokeMethod(m_page->editor(), "saveSingleScrnData");
    QVERIFY(QTest::qWaitFor([] { return toastTexts().contains(QStringLiteral("新建成功")); }, kStateWaitMs));
    QCOMPARE(m_page->stack()->currentIndex(), 0);
    QVERIFY(waitForCodes({1513, 3019, 1532}));
    const QJsonObject body = m_manager.bodies(1513).front();
    // Read as a double because toInt() would give 0 for an ID too large for an int. The new wall
    // must go out with a positive ID.
    QVERIFY(body.value("scrnID").toDouble() > 0);
    QCOMPARE(body.value("scrnType").toInt(), 0);
    QVERIFY(QTest::qWaitFor([this] { return m_page->data()->GetScrnCount() == 5; }, kStateWaitMs));
}

void tst_splicepage::saveAnExistingWall()
{
    showPage();
    emit m_page->overview()->sigSwitchSetSingleScrn(102);
    QCOMPARE(m_page->stack()->currentIndex(), 1);
    QVERIFY(m_page->editor()->isSaveWidget());
    // What the editor hands over once its checks passed.
    emit m_page->editor()->sigSaveSingleScrnData(m_page->editor()->currentScrn(), true);
    QVERIFY(QTest::qWaitFor([] { return toastTexts().contains(QStringLiteral("保存成功")); }, kStateWaitMs));
    // The editor stays open; only the node lists are asked for again.
    QCOMPARE(m_page->stack()->currentIndex(), 1);
    QVERIFY(waitForCodes({1513, 3019}));
    // Time for a further request to turn up. Without it the exact comparison could pass before an
    // unwanted 1532 had arrived.
    QTest::qWait(100);
    QCOMPARE(wallCodes(), (QList<int>{1513, 3019}));
    QCOMPARE(m_manager.bodies(1513).front().value("scrnID").toInt(), 102);
}

void tst_splicepage::saveRefusals_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<bool>("isSave");
    QTest::addColumn<QString>("message");

    // This result code has a message of its own. Other failures, here 5, get a general one, chosen
    // by whether the wall was being saved or newly created.
    QTest::newRow("name in use") << 0x16000016 << true << QStringLiteral("屏组名称已被使用");
    QTest::newRow("existing wall refused") << 5 << true << QStringLiteral("保存失败");
    QTest::newRow("new wall refused") << 5 << false << QStringLiteral("新建失败");
}

void tst_splicepage::saveRefusals()
{
    QFETCH(int, result);
    QFETCH(bool, isSave);
    QFETCH(QString, message);

    showPage();
    emit m_page->overview()->sigSwitchSetSingleScrn(102);
    QVERIFY(m_manager.setReplyBody(1513, {{"res", result}}));
    sScrnLayoutInfo record = m_page->editor()->currentScrn();
    // An ID none of the demo walls has, so that the record passes for a new one.
    if (!isSave)
        record.scrnID = 4242;
    QString text;
    auto done = answerModals({readMessage(&text)});
    emit m_page->editor()->sigSaveSingleScrnData(record, isSave);
    QVERIFY(*done);
    QVERIFY2(text.contains(message), qPrintable(text));
    QCOMPARE(m_page->stack()->currentIndex(), 1); // the editor stays open
    QCOMPARE(wallCodes(), QList<int>{1513});       // and nothing is reloaded
    QCOMPARE(m_page->data()->GetScrnCount(), 4);
}

void tst_splicepage::renameSendsTheWholeRecord()
{
    showPage();
    // The unchanged name closes the dialog as cancelled: nothing is sent.
    auto done = answerModals({[](QWidget* modal) { qobject_cast<CNewGroupItemDlg*>(modal)->onOK(); }});
    emit m_page->overview()->sigRenameScrnScrn(102);
    QVERIFY(*done);
    QTest::qWait(50);
    QCOMPARE(m_manager.frameCount(1513), 0);

    done = answerModals({[](QWidget* modal) {
        auto* dialog = qobject_cast<CNewGroupItemDlg*>(modal);
        dialog->lineEdit()->setText(QStringLiteral("新会商屏"));
        dialog->onOK();
    }});
    emit m_page->overview()->sigRenameScrnScrn(102);
    QVERIFY(*done);
    QVERIFY(QTest::qWaitFor([] { return toastTexts().contains(QStringLiteral("重命名成功")); }, kStateWaitMs));
    // The first attempt sent no 1513, so the first body is this rename. The width and both
    // channels must travel with it although only the name changed.
    const QJsonObject body = m_manager.bodies(1513).front();
    QCOMPARE(body.value("scrnID").toInt(), 102);
    QCOMPARE(body.value("scrnName").toString(), QStringLiteral("新会商屏"));
    QCOMPARE(body.value("scrnWidth").toInt(), 3840);
    QCOMPARE(body.value("channelInfo").toArray().size(), 2);
    QCOMPARE(m_page->data()->getScrnName(102), QStringLiteral("新会商屏"));
}

void tst_splicepage::deleteReloadsOnlyOnSuccess()
{
    showPage();
    QVERIFY(m_manager.setReplyBody(1514, {{"res", -1}}));
    QString text;
    // Two dialogs in this order: the confirmation is accepted, then the failure message is read
    // and closed.
    auto done = answerModals({acceptDialog(), readMessage(&text)});
    emit m_page->overview()->sigDeleteScrn(104);
    QVERIFY(QTest::qWaitFor([done] { return *done; }, kStateWaitMs));
    QVERIFY2(text.contains(QStringLiteral("删除失败")), qPrintable(text));
    QCOMPARE(wallCodes(), QList<int>{1514});

    QVERIFY(m_manager.clearReply(1514));
    // Without this the refused 1514 would still be on record, and the body and sequence checks
    // below would count it too.
    QVERIFY(m_manager.clearFrames());
    done = answerModals({acceptDialog()});
    emit m_page->overview()->sigDeleteScrn(104);
    QVERIFY(*done);
    QCOMPARE(m_manager.bodies(1514), (QList<QJsonObject>{QJsonObject{{"userID", 1}, {"scrnID", 104}}}));
    QVERIFY(waitForCodes({1514, 3019, 1532}));
    QVERIFY(QTest::qWaitFor([this] { return m_page->data()->GetScrnCount() == 3; }, kStateWaitMs));
    // Unlike creating, saving and renaming, a successful delete is not announced by a toast.
    QVERIFY(toastTexts().isEmpty());
}

void tst_splicepage::searchFiltersAndReloadClears()
{
    showPage();
    CNodeMode* unused = m_page->data()->getUnusedNodeModel();
    CNodeMode* used = m_page->data()->getUsedNodeModel();
    const int allUnused = unused->rowCount();
    QVERIFY(allUnused > 1 && used->rowCount() > 1);
    emit m_page->nodeList()->researchSigSrc(QStringLiteral("-0"));
    // The filter has to keep some rows and drop others, or the checks that follow would prove
    // nothing.
    QVERIFY(unused->rowCount() > 0 && unused->rowCount() < allUnused);
    for (QStandardItemModel* model : {static_cast<QStandardItemModel*>(unused), static_cast<QStandardItemModel*>(used)}) {
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(model->item(row)->text().contains(QStringLiteral("-0")));
    }
    QCOMPARE(m_page->nodeList()->researchEdit()->text(), QStringLiteral("-0"));

    // Created after the filtering, so it can only be satisfied by the reload.
    QSignalSpy reset(unused, &QAbstractItemModel::modelReset);
    m_page->getSpliceLayoutAndNode();
    QVERIFY(reset.wait(kStateWaitMs));
    QCOMPARE(m_page->nodeList()->researchEdit()->text(), QString());
    QCOMPARE(unused->rowCount(), allUnused);
}

void tst_splicepage::syncNoticeLeavesTheEditor()
{
    showPage();
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigSpliceSync, m_page.get(),
            &CSpliceSettingsWidget::syncCmdReceive);
    emit m_page->overview()->sigSwitchSetSingleScrn(102);
    QCOMPARE(m_page->stack()->currentIndex(), 1);
    const QJsonObject push{{"res", 0}, {"data", QJsonObject{{"syncType", 1514}}}};
    QVERIFY(m_manager.sendFrame(21000, push));
    QVERIFY(QTest::qWaitFor([] { return toastTexts().contains(QStringLiteral("拼接数据已被修改")); }, kStateWaitMs));
    QCOMPARE(m_page->stack()->currentIndex(), 0);
    QVERIFY(waitForCodes({3019, 1532}));

    // Hidden: nothing.
    closeToasts();
    m_page->hide();
    QVERIFY(m_manager.clearFrames());
    QVERIFY(m_manager.sendFrame(21000, push));
    QTest::qWait(200);
    QCOMPARE(m_manager.frameCount(), 0);
    QVERIFY(toastTexts().isEmpty());
}

// Every answer 3 s late. The operator types a new name into a wall's form
// and presses "Show output ID" (or starts the output test): the wait runs
// out after 2 s, "not answered yet" is told once, and the walls are read
// again for the operator's own command, in place: the form stays open with
// its unsaved name, the button as pressed, and the client sends nothing of
// its own (no stop), so the manager ends as asked.
void tst_splicepage::slowOutputKeepsTheFormAsPressed_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("stopText");
    QTest::addColumn<QString>("field"); // the body's and the manager's
    QTest::addColumn<QString>("held");  // what the manager's wall holds of it
    QTest::newRow("output ID") << 1549 << QStringLiteral("开始输出标识") << QStringLiteral("停止输出标识")
                               << QStringLiteral("show") << QStringLiteral("outputMark");
    QTest::newRow("output test") << 1548 << QStringLiteral("开始输出测试") << QStringLiteral("停止输出测试")
                                 << QStringLiteral("start") << QStringLiteral("outputTest");
}

void tst_splicepage::slowOutputKeepsTheFormAsPressed()
{
    QFETCH(int, code);
    QFETCH(QString, startText);
    QFETCH(QString, stopText);
    QFETCH(QString, field);
    QFETCH(QString, held);
    const QString unanswered = QStringLiteral("管理设备尚未应答，请稍候");
    constexpr qint64 kHall = 101; // an LCD wall
    showPage();
    // As the settings shell hands the walls' re-read to the page.
    connect(CMultiDevSyncObserver::getInstanceObject(), &CMultiDevSyncObserver::sigSpliceSync, m_page.get(),
            &CSpliceSettingsWidget::syncCmdReceive);
    emit m_page->overview()->sigSwitchSetSingleScrn(kHall);
    QCOMPARE(m_page->stack()->currentIndex(), 1);
    QWidget* form = nullptr;
    for (QWidget* child : m_page->editor()->findChildren<QWidget*>()) {
        // The form is picked by its class name because the editor is searched for plain widgets; a
        // demo wall of the LCD kind has to be open for it to be visible.
        if (child->metaObject()->className() == QByteArray("CLCDScrnSettingsWidget"))
            form = child;
    }
    QVERIFY(form && form->isVisible());
    auto* name = form->findChild<LineEdit*>();
    QVERIFY(name);
    name->setFocus();
    // With the old name selected, typing replaces it instead of adding to it.
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("unsaved"));
    QCOMPARE(QString::fromStdString(m_page->editor()->currentScrn().scrnName), QStringLiteral("unsaved"));
    QPushButton* button = nullptr;
    for (QPushButton* candidate : form->findChildren<QPushButton*>()) {
        if (candidate->text() == startText)
            button = candidate;
    }
    QVERIFY(button);

    closeToasts();
    const ToastLog toasts;
    QVERIFY(m_manager.setReplyDelay(3000)); // until cleanup()
    QVERIFY(m_manager.clearFrames());
    std::shared_ptr<bool> coloursAnswered;
    // Only the output test opens a dialog before it sends. Its handler must be armed before the
    // click, which does not return until the wait is over; for the output ID the pointer stays
    // null.
    if (code == 1548)
        coloursAnswered = answerModals({[](QWidget* modal) {
            for (QPushButton* ok : modal->findChildren<QPushButton*>()) {
                if (ok->text() == QStringLiteral("确定"))
                    ok->click();
            }
        }});
    button->click(); // returns when its 2 s wait has passed
    if (coloursAnswered)
        QVERIFY(*coloursAnswered);
    QVERIFY2(toastTexts().contains(unanswered), qPrintable(toastTexts().join('|')));

    // Past the late answer, the re-reads it and the passed wait asked for,
    // and their answers.
    QTRY_COMPARE_WITH_TIMEOUT(COpenRequests::getInstance().openCount(code), 0, kStateWaitMs);
    using Record = PageTestFixture::Record;
    QVERIFY2(m_fixture.settle(Record::Kept), qPrintable(m_fixture.errorString())); // the re-reads asked
    QVERIFY2(m_fixture.settle(Record::Kept), qPrintable(m_fixture.errorString())); // and answered
    // Shows that the walls really were read again. Without a re-read, a form that kept its
    // contents would prove nothing.
    QVERIFY(m_manager.frameCount(1532) >= 1);

    QCOMPARE(m_page->stack()->currentIndex(), 1);
    QVERIFY(form->isVisible());
    QCOMPARE(name->text(), QStringLiteral("unsaved"));
    QCOMPARE(QString::fromStdString(m_page->editor()->currentScrn().scrnName), QStringLiteral("unsaved"));
    QVERIFY(button->isChecked());
    QCOMPARE(button->text(), stopText);
    const QList<QJsonObject> sent = m_manager.bodies(code);
    // A stop sent by the client itself would be a second body here, or a frame with the other
    // output code below.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].value(field).toBool(), true);
    QCOMPARE(m_manager.frameCount(code == 1549 ? 1548 : 1549), 0);
    bool asPressed = false;
    const QJsonArray walls =
        m_manager.command(QStringLiteral("getInstallation"), {{"kind", "screens"}}).value("installation").toArray();
    for (const QJsonValue& wall : walls) {
        if (wall.toObject().value("scrnID").toVariant().toLongLong() == kHall)
            asPressed = wall.toObject().value(held).toBool();
    }
    QVERIFY(asPressed);
    // The log has been counting since before the press, so a repeat after the late answer or the
    // re-reads would show up here.
    QCOMPARE(toasts.told(unanswered), 1);
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_MAIN(tst_splicepage)
#include "tst_splicepage.moc"
