// The IP-camera settings page: URL rules and default names of the camera
// dialog, the table's click areas, paging, and every camera operation
// against the fake manager's demo installation, judged on the frames it
// received.
#include "core/cconfig.h"
#include "core/ccameraworkbook.h"
#include "core/cipcsignalsource.h"
#include "core/cipcwidgetdata.h"
#include "core/itemroles.h"
#include "core/onvifipcdlgdata.h"
#include "dialog/customUI/cdeleteconfirmdlg.h"
#include "dialog/customUI/cmessagedialog.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/systemsetting/ipcmanege/caddipcsigsrcdlg.h"
#include "dialog/systemsetting/ipcmanege/cipcheaderview.h"
#include "dialog/systemsetting/ipcmanege/cipcsignalsrcwidget.h"
#include "dialog/systemsetting/ipcmanege/cipcsigsrclistwidget.h"
#include "dialog/systemsetting/ipcmanege/cipctabledelegate.h"
#include "dialog/systemsetting/ipcmanege/cipctableview.h"
#include "dialog/customUI/logindialog.h"
#include "dialog/systemsetting/ipcmanege/onvifipcdectectdlg.h"
#include "dialog/systemsetting/ipcmanege/onvifipclistview.h"
#include "lateanswer.h"
#include "modalanswer.h"
#include "modalanswerer.h"
#include "observer/cipcsignalsrcobserver.h"
#include "pagetestfixture.h"
#include "sender/csender.h"
#include "statewait.h"
#include "ui/cborderbutton.h"
#include "ui/lineedit.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <set>

namespace {

sIPCInfo camera(qint64 id, const QString& name)
{
    sIPCInfo c;
    c.signalID = id;
    c.name = name.toStdString();
    c.ip = "127.0.0.1";
    c.mainStreamUrl = "rtsp://127.0.0.1/main";
    c.subStreamUrl = "rtsp://127.0.0.1/sub";
    return c;
}

std::vector<sIPCInfo> cameras(int count)
{
    std::vector<sIPCInfo> list;
    for (int i = 1; i <= count; ++i)
        list.push_back(camera(1000 + i, QStringLiteral("CAM%1").arg(i, 5, 10, QLatin1Char('0'))));
    return list;
}

} // namespace

class tst_camerapage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void urlRules_data();
    void urlRules();
    void defaultNameTakesTheFirstFreeNumber();
    void passwordInUrlIsMaskedAndSentAsStored();

    void tableClickAreas();
    void readOnlyTableStillOpensTheEditor();
    void pagingReturnsToPageOneWhenPagesShrink();
    void cameraLimitIsCheckedBeforeTheDialog_data();
    void cameraLimitIsCheckedBeforeTheDialog();

    void addSendsTheCameraThenAsksForTheList();
    void lateAdditionIsNotToldAsFailure_data();
    void lateAdditionIsNotToldAsFailure();
    void editSendsTheStoredCameraWithItsAccount();
    void readOnlyEditSendsNothing();
    void batchDeleteGoesOnAfterAFailure();
    void onvifRunLogsInToAllBeforeAdding();
    void importReportsEachRowAndRefusesAnUnreadableFile();
    void exportWritesOnlyTheMarkedCamerasWithoutPasswords();

private:
    bool waitForStore(int count)
    {
        return QTest::qWaitFor([count] { return int(CIpcSignalSource::getInstance()->getIpcSignalSrcList()->size()) == count; }, kStateWaitMs);
    }
    void loadDemoIntoPage();

    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    const QTemporaryDir& m_dir = m_fixture.home();
    std::unique_ptr<CIpcSignalSrcWidget> m_page;
    int m_demoRows = 0; // table rows of the demo's cameras
};

void tst_camerapage::initTestCase()
{
    PageTestFixture::Options options;
    options.observers = {CIpcSignalSrcObserver::getInstanceObject()};
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
}

void tst_camerapage::init()
{
    QVERIFY(m_fixture.loadDemo());
    CIpcSignalSource::getInstance()->refill({});
    m_page = std::make_unique<CIpcSignalSrcWidget>();
    m_page->resize(1400, 800);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    QVERIFY(m_manager.clearFrames());
}

void tst_camerapage::cleanup()
{
    QVERIFY(m_manager.setReplyDelay(0));
    m_page.reset();
    // The camera list read after a save or a delete may still be in flight.
    QVERIFY2(m_fixture.settle(), qPrintable(m_fixture.errorString()));
}

void tst_camerapage::cleanupTestCase()
{
    m_page.reset();
    QVERIFY(m_fixture.cleanup() < 5000);
}

void tst_camerapage::loadDemoIntoPage()
{
    m_page->updateWidget();
    m_page->getWidgetData();
    const int cameras = m_manager.command(QStringLiteral("getInstallation"), {{QStringLiteral("kind"), QStringLiteral("cameras")}})
                            .value(QStringLiteral("installation"))
                            .toArray()
                            .size();
    QVERIFY(waitForStore(cameras));
    // The table shows the demo's cameras on one page. It is built from the
    // store on a queued notice: a late list of the test before may still be
    // shown first, so wait for the table of this list.
    QTRY_COMPARE_WITH_TIMEOUT(m_page->data()->getModel()->rowCount(), cameras, kStateWaitMs);
    m_demoRows = m_page->data()->getModel()->rowCount();
    QVERIFY(m_manager.clearFrames());
}

void tst_camerapage::urlRules_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("ip");
    QTest::newRow("plain") << "rtsp://192.168.1.64:554/live/main" << true << "192.168.1.64";
    QTest::newRow("user") << "rtsp://u:p@192.168.1.64:554/live/main" << true << "192.168.1.64";
    QTest::newRow("user looks like an address") << "rtsp://10.0.0.1:p@192.168.1.64/live" << true << "192.168.1.64";
    QTest::newRow("no port") << "rtsp://192.168.1.64/live" << true << "192.168.1.64";
    QTest::newRow("port not range-checked") << "rtsp://192.168.1.64:99999/live" << true << "192.168.1.64";
    QTest::newRow("no path") << "rtsp://192.168.1.64:554" << false << "192.168.1.64";
    QTest::newRow("slash only") << "rtsp://192.168.1.64/" << false << "192.168.1.64";
    QTest::newRow("upper-case scheme") << "RTSP://192.168.1.64:554/live" << false << "192.168.1.64";
    QTest::newRow("host name") << "rtsp://camera.local:554/live" << false << "";
    QTest::newRow("number above 255") << "rtsp://192.168.1.300/live" << false << "";
}

void tst_camerapage::urlRules()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    QFETCH(QString, ip);
    QCOMPARE(CAddIpcSigSrcDlg::IsValidRtspUrl(url.toUtf8().constData()), accepted);
    if (accepted || !ip.isEmpty())
        QCOMPARE(CAddIpcSigSrcDlg::FindIPAddress(url), ip);
}

void tst_camerapage::defaultNameTakesTheFirstFreeNumber()
{
    std::vector<sIPCInfo> list{camera(1, QStringLiteral("IPC001")), camera(2, QStringLiteral("IPC002")),
                               camera(3, QStringLiteral("ipc003"))};
    CAddIpcSigSrcDlg dialog(QStringLiteral("添加IPC"));
    dialog.setIPCInfoList(&list, true, 0);
    dialog.setDefaultName(QStringLiteral("IPC"));
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("IPC003"));
    QCOMPARE(dialog.nameEdit()->selectedText(), QStringLiteral("003"));
    QVERIFY(!dialog.okButton()->isEnabled()); // the URLs are still empty
    QCOMPARE(dialog.mainUrlEdit()->placeholderText(), QStringLiteral("请输入主流URL"));
    QCOMPARE(dialog.subUrlEdit()->placeholderText(), QStringLiteral("请输入辅流URL"));
    dialog.mainUrlEdit()->setText(QStringLiteral("rtsp://127.0.0.1/a"));
    dialog.subUrlEdit()->setText(QStringLiteral("rtsp://127.0.0.1/b"));
    QVERIFY(dialog.okButton()->isEnabled());
    dialog.subUrlEdit()->clear();
    QVERIFY(!dialog.okButton()->isEnabled());
}

void tst_camerapage::passwordInUrlIsMaskedAndSentAsStored()
{
    sIPCInfo stored = camera(7, QStringLiteral("door"));
    stored.mainStreamUrl = "rtsp://viewer:secret@127.0.0.1:554/main";
    stored.subStreamUrl = "rtsp://viewer:secret@127.0.0.1:554/sub";
    std::vector<sIPCInfo> list{stored};
    CAddIpcSigSrcDlg dialog(QStringLiteral("IPC属性"));
    dialog.setIPCInfoList(&list, false, 7);
    QVERIFY(!dialog.mainUrlEdit()->text().contains(QStringLiteral("secret")));
    QVERIFY(dialog.mainUrlEdit()->text().contains(QStringLiteral("***")));
    dialog.onOK(); // the masked text is checked as the stored URL
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    sIPCInfo out = stored;
    dialog.getIPCInfo(out);
    QCOMPARE(out.mainStreamUrl, stored.mainStreamUrl);
    QCOMPARE(out.ip, std::string("127.0.0.1"));
    // A URL typed anew is taken as typed.
    dialog.subUrlEdit()->setText(QStringLiteral("rtsp://127.0.0.1/other"));
    dialog.getIPCInfo(out);
    QCOMPARE(out.subStreamUrl, std::string("rtsp://127.0.0.1/other"));
}

void tst_camerapage::tableClickAreas()
{
    CIpcTableView* table = m_page->listWidget()->tableView();
    const int numberWidth = table->fontMetrics().horizontalAdvance(QStringLiteral("1"));
    QCOMPARE(table->GetClickedRect(E_CHECK, 1), QRect(20, 10, 30 + numberWidth, 24));
    QCOMPARE(table->GetClickedRect(E_EDIT), QRect(1190, 10, 24, 24));
    QCOMPARE(table->GetClickedRect(E_DELETE), QRect(1226, 10, 24, 24));

    CIpcSignalSource::getInstance()->refill(cameras(3));
    m_page->updateWidget();
    QCOMPARE(m_page->data()->getModel()->rowCount(), 3);
    QSignalSpy check(table, &CIpcTableView::sigItemCheck);
    QSignalSpy del(table, &CIpcTableView::SigItemDelete);
    const QRect row0 = table->visualRect(table->model()->index(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row0.topLeft() + QPoint(21, 22)); // 3 px left of the box
    QCOMPARE(check.count(), 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row0.topLeft() + QPoint(300, 22)); // the name
    QCOMPARE(check.count(), 1);
    QCOMPARE(del.count(), 0);
    // The mark shows in the header and enables batch delete.
    QVERIFY(m_page->listWidget()->headerView()->allSelectBox()->text().contains(QStringLiteral("(1)")));
    QVERIFY(m_page->deleteButton()->isEnabled());
    // Marks survive a reload.
    m_page->updateWidget();
    QVERIFY(m_page->data()->getModel()->item(0)->data(ItemIdRole).value<sIPCInfo>().check);
}

void tst_camerapage::readOnlyTableStillOpensTheEditor()
{
    CIpcSignalSource::getInstance()->refill(cameras(1));
    m_page->updateWidget();
    m_page->setEnableCtl(false);
    CIpcTableView* table = m_page->listWidget()->tableView();
    QSignalSpy check(table, &CIpcTableView::sigItemCheck);
    QSignalSpy edit(table, &CIpcTableView::SigItemEdit);
    QSignalSpy del(table, &CIpcTableView::SigItemDelete);
    answerNext<CAddIpcSigSrcDlg>([](CAddIpcSigSrcDlg* dialog) { dialog->reject(); });
    const QRect row0 = table->visualRect(table->model()->index(0, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row0.topLeft() + QPoint(1200, 22));
    QCOMPARE(edit.count(), 1);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row0.topLeft() + QPoint(30, 22));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row0.topLeft() + QPoint(1236, 22));
    QCOMPARE(check.count(), 0);
    QCOMPARE(del.count(), 0);
    QVERIFY(!m_page->manualAddButton()->isEnabled());
}

void tst_camerapage::pagingReturnsToPageOneWhenPagesShrink()
{
    CIpcSignalSource::getInstance()->refill(cameras(45));
    m_page->updateWidget();
    BtnPageListWidget* pager = m_page->pager();
    QCOMPARE(pager->pageCount(), 3);
    for (QPushButton* button : pager->pageButtons()) {
        if (button->text() == QStringLiteral("3"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    QCOMPARE(pager->GetCurPage(), 3);
    QCOMPARE(m_page->data()->getModel()->rowCount(), 5);
    m_page->OnSelectPrePageCount(50);
    QCOMPARE(pager->GetCurPage(), 1);
    QCOMPARE(pager->pageCount(), 1);
    QCOMPARE(m_page->data()->getModel()->rowCount(), 45);
}

void tst_camerapage::cameraLimitIsCheckedBeforeTheDialog_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("dialogOpens");
    QTest::newRow("10000") << 10000 << false;
    QTest::newRow("9999") << 9999 << true;
}

void tst_camerapage::cameraLimitIsCheckedBeforeTheDialog()
{
    QFETCH(int, count);
    QFETCH(bool, dialogOpens);
    CIpcSignalSource::getInstance()->refill(cameras(count));
    m_page->data()->updateIpcData();
    bool opened = false;
    answerNext<QDialog>([&opened](QDialog* dialog) {
        opened = qobject_cast<CAddIpcSigSrcDlg*>(dialog) != nullptr;
        dialog->reject();
    });
    m_page->listWidget()->ManualAddIpcSigSrc();
    QCOMPARE(opened, dialogOpens);
    if (!dialogOpens)
        QCOMPARE(m_page->listWidget()->lastMessage(), QStringLiteral("IPC最大数量为 10000"));
    CIpcSignalSource::getInstance()->refill({});
}

void tst_camerapage::addSendsTheCameraThenAsksForTheList()
{
    loadDemoIntoPage();
    answerNext<CAddIpcSigSrcDlg>([](CAddIpcSigSrcDlg* dialog) {
        dialog->mainUrlEdit()->setText(QStringLiteral("rtsp://u:p@127.0.0.1:8554/new-main"));
        dialog->subUrlEdit()->setText(QStringLiteral("rtsp://127.0.0.1:8554/new-sub"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    m_page->listWidget()->ManualAddIpcSigSrc();
    QList<int> codes;
    // The list request goes out without a wait: it reaches the record a little later.
    const auto listAskedAfterAdd = [&] {
        codes.clear();
        for (const QJsonObject& frame : m_manager.frames())
            codes << frame.value(QStringLiteral("code")).toInt();
        return codes.indexOf(3020) >= 0 && codes.indexOf(1003, codes.indexOf(3020)) > 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(listAskedAfterAdd(), kStateWaitMs);
    QCOMPARE(codes.count(3020), 1);
    const QJsonObject body = m_manager.bodies(3020).value(0);
    QCOMPARE(body.size(), 12);
    QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("IPC001"));
    QCOMPARE(body.value(QStringLiteral("ip")).toString(), QStringLiteral("127.0.0.1"));
    QCOMPARE(body.value(QStringLiteral("protocolType")).toString(), QStringLiteral("rtsp"));
    QCOMPARE(m_page->listWidget()->lastMessage(), QStringLiteral("添加成功"));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->data()->getModel()->rowCount(), m_demoRows + 1, kStateWaitMs);
}

// A camera the manager adds after the client's wait ran out is not told as
// failed (the operator would add it twice): the manager has not answered
// yet, and the list shows the camera once the answer comes. A refusal is
// still told as failure.
void tst_camerapage::lateAdditionIsNotToldAsFailure_data()
{
    lateOrRefusedRows();
}

void tst_camerapage::lateAdditionIsNotToldAsFailure()
{
    QFETCH(bool, refused);
    loadDemoIntoPage();
    closeToasts();
    QVERIFY(answerLateOrRefuse(m_manager, 3020, refused, 5));
    ModalAnswerer boxes;
    answerNext<CAddIpcSigSrcDlg>([](CAddIpcSigSrcDlg* dialog) {
        dialog->mainUrlEdit()->setText(QStringLiteral("rtsp://127.0.0.1:8554/late-main"));
        dialog->subUrlEdit()->setText(QStringLiteral("rtsp://127.0.0.1:8554/late-sub"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    m_page->listWidget()->ManualAddIpcSigSrc();
    const QString failure = CIpcSigSrcListWidget::tr("添加IPC失败");
    QCOMPARE(m_page->listWidget()->lastMessage() == failure, refused);
    QCOMPARE(toldNotAnsweredYet(), !refused);
    if (refused)
        return;
    QTRY_COMPARE_WITH_TIMEOUT(m_page->data()->getModel()->rowCount(), m_demoRows + 1, kStateWaitMs);
    QVERIFY(!boxes.sawMessage(failure));
}

void tst_camerapage::editSendsTheStoredCameraWithItsAccount()
{
    loadDemoIntoPage();
    answerNext<CAddIpcSigSrcDlg>([](CAddIpcSigSrcDlg* dialog) {
        QVERIFY(dialog->mainUrlEdit()->isReadOnly()); // an ONVIF camera: the name only
        dialog->nameEdit()->setText(QStringLiteral("东门"));
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    m_page->listWidget()->setIpcSignal(401);
    const QList<QJsonObject> bodies = m_manager.bodies(3035);
    QCOMPARE(bodies.size(), 1);
    const QJsonObject body = bodies[0];
    QVERIFY(!body.contains(QStringLiteral("mask")));
    QCOMPARE(body.value(QStringLiteral("name")).toString(), QStringLiteral("东门"));
    QCOMPARE(body.value(QStringLiteral("isSupportPTZ")).toBool(), true);
    QCOMPARE(body.value(QStringLiteral("userName")).toString(), QStringLiteral("admin"));
    QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral("cam12345"));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frameCount(1003), 1, kStateWaitMs);
    QCOMPARE(m_page->listWidget()->tableView()->delegate()->curGroupId(), int64_t(0));
}

void tst_camerapage::readOnlyEditSendsNothing()
{
    loadDemoIntoPage();
    m_page->setEnableCtl(false);
    answerNext<CAddIpcSigSrcDlg>([](CAddIpcSigSrcDlg* dialog) {
        QVERIFY(dialog->okButton()->isEnabled());
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
    });
    m_page->listWidget()->setIpcSignal(404);
    QCOMPARE(m_manager.frameCount(3035), 0);
}

void tst_camerapage::batchDeleteGoesOnAfterAFailure()
{
    loadDemoIntoPage();
    CIpcSigSrcListWidget* list = m_page->listWidget();
    QStandardItemModel* model = m_page->data()->getModel();
    std::vector<qint64> order;
    for (int row = 0; row < 3; ++row)
        order.push_back(model->item(row)->data(ItemIdRole).value<sIPCInfo>().signalID);
    // The second marked camera goes away behind the page's back: its deletion fails.
    QVERIFY(m_manager.ok(QStringLiteral("removeRecord"),
                         {{QStringLiteral("kind"), QStringLiteral("cameras")}, {QStringLiteral("key"), order[1]}}));
    for (qint64 id : order)
        list->singleSelectOrCancel(id);
    QSignalSpy finished(list, &CIpcSigSrcListWidget::batchFinished);
    answerNext<CDeleteConfirmDlg>([](CDeleteConfirmDlg* dialog) { dialog->accept(); });
    answerNext<CMessageDialog>([](CMessageDialog* dialog) { dialog->reject(); });
    QTest::mouseClick(m_page->deleteButton(), Qt::LeftButton);
    QVERIFY(finished.count() == 1 || finished.wait(kStateWaitMs));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(m_manager.frameCount(3021), 3);
    QCOMPARE(m_manager.frameCount(1003), 0);
    QCOMPARE(list->lastMessage(), QStringLiteral("删除IPC失败"));
}

void tst_camerapage::onvifRunLogsInToAllBeforeAdding()
{
    // Stored cameras are left out of the scan's list: the run below starts
    // with none stored at .34 and .42.
    for (const QString& ip : {QStringLiteral("192.168.20.34"), QStringLiteral("192.168.21.42")}) {
        const QJsonArray stored = m_manager.command(QStringLiteral("getInstallation"), {{QStringLiteral("kind"), QStringLiteral("cameras")}})
                                      .value(QStringLiteral("installation"))
                                      .toArray();
        for (const QJsonValue& camera : stored) {
            if (camera[QStringLiteral("ip")].toString() == ip) {
                QVERIFY(m_manager.ok(QStringLiteral("removeRecord"), {{QStringLiteral("kind"), QStringLiteral("cameras")},
                                                                      {QStringLiteral("key"), camera[QStringLiteral("signalID")]}}));
            }
        }
    }
    loadDemoIntoPage();
    OnvifIpcDectectDlg dialog;
    dialog.resize(560, 504);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.refreshButton(), Qt::LeftButton);
    // The three stored ONVIF cameras are not listed: header + four found.
    QTRY_COMPARE_WITH_TIMEOUT(dialog.data()->getModel()->rowCount(), 5, kStateWaitMs);
    QCOMPARE(m_manager.bodies(2801).value(0),
             (QJsonObject{{QStringLiteral("firstIp"), QString()}, {QStringLiteral("netmask"), QString()},
                          {QStringLiteral("netSegmentNum"), 0}}));
    OnvifIpcListView* view = dialog.listView();
    const QModelIndex header = view->model()->index(0, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(header).topLeft() + view->checkArea(header).center());
    QSignalSpy finished(&dialog, &OnvifIpcDectectDlg::addFinished);
    answerNext<LoginDialog>([](LoginDialog* login) {
        QCOMPARE(login->passwordEdit()->echoMode(), QLineEdit::Password);
        login->onOK();
    });
    QTest::mouseClick(dialog.addButton(), Qt::LeftButton);
    QVERIFY(dialog.isRunning());
    dialog.reject(); // refused while the run goes on
    QVERIFY(dialog.isVisible());
    QVERIFY(finished.wait(kStateWaitMs));

    QList<int> codes;
    for (const QJsonObject& frame : m_manager.frames())
        codes << frame.value(QStringLiteral("code")).toInt();
    codes.removeAll(1003);
    // The scan, every login, then the adds of the two cameras that took the
    // offered account (.34 and .35 refuse it).
    QCOMPARE(codes, (QList<int>{2801, 2802, 2802, 2802, 2802, 3020, 3020}));
    const QList<QJsonObject> added = m_manager.bodies(3020);
    QCOMPARE(added[0].value(QStringLiteral("ip")).toString(), QStringLiteral("192.168.21.41"));
    QCOMPARE(added[1].value(QStringLiteral("ip")).toString(), QStringLiteral("192.168.21.42"));
    for (const QJsonObject& body : added)
        QCOMPARE(body.value(QStringLiteral("protocolType")).toString(), QStringLiteral("onvif"));
    QCOMPARE(added[0].value(QStringLiteral("name")).toString(), QStringLiteral("ONVIF_IPC001"));
    QCOMPARE(added[1].value(QStringLiteral("name")).toString(), QStringLiteral("ONVIF_IPC002"));
    QTRY_COMPARE_WITH_TIMEOUT(m_manager.frames().last().value(QStringLiteral("code")).toInt(), 1003, kStateWaitMs);
    const std::vector<sOnvifIpcInfo> found = dialog.data()->getOnvifIpcList();
    QCOMPARE(int(found.size()), 4);
    QCOMPARE(int(found[0].state), int(e_psw_error));
    QCOMPARE(int(found[2].state), int(e_add));
    QCOMPARE(int(found[3].state), int(e_add));
    dialog.reject();
    QVERIFY(!dialog.isVisible());
}

void tst_camerapage::importReportsEachRowAndRefusesAnUnreadableFile()
{
    loadDemoIntoPage();
    const QString path = m_dir.filePath(QStringLiteral("import.xlsx"));
    std::vector<sIPCInfo> rows{camera(501, QStringLiteral("南门")), camera(501, QStringLiteral("南门重复")),
                               camera(0, QStringLiteral("无编号")), camera(502, QStringLiteral("北门"))};
    QString error;
    QVERIFY2(CCameraWorkbook::write(path, rows, error), qPrintable(error));
    // The manager refuses the first new camera (501) and takes the last (502).
    QVERIFY(m_manager.queueReply(3020, QJsonObject{{QStringLiteral("reply"), QJsonObject{{QStringLiteral("res"), 5}}}}));
    answerNext<CMessageDialog>([](CMessageDialog* form) { form->reject(); });
    QSignalSpy finished(m_page->listWidget(), &CIpcSigSrcListWidget::batchFinished);
    m_page->listWidget()->importFile(path);
    QVERIFY(m_page->listWidget()->isBusy()); // one row per event-loop turn
    QVERIFY(finished.wait(kStateWaitMs));
    QCOMPARE(finished.at(0).at(0).toBool(), false);
    QCOMPARE(m_manager.frameCount(3020), 2); // the repeat and the id 0 are not sent
    QVERIFY(m_page->listWidget()->lastMessage() != QStringLiteral("导入成功"));
    QVERIFY(m_page->listWidget()->lastMessage().contains(QStringLiteral(">1</font>/4")));
    QTRY_COMPARE_WITH_TIMEOUT(m_page->data()->getModel()->rowCount(), m_demoRows + 1, kStateWaitMs); // 502 came in

    const QString broken = m_dir.filePath(QStringLiteral("broken.xlsx"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a workbook");
    file.close();
    std::vector<sIPCInfo> none;
    QString reason;
    QVERIFY(!CCameraWorkbook::read(broken, none, reason));
    answerNext<CMessageDialog>([](CMessageDialog* tip) { tip->reject(); });
    m_page->listWidget()->importFile(broken);
    // The operator is told why, and nothing was sent.
    QCOMPARE(m_page->listWidget()->lastMessage(), QStringLiteral("导入失败\n") + reason);
    QCOMPARE(m_manager.frameCount(3020), 2);
}

void tst_camerapage::exportWritesOnlyTheMarkedCamerasWithoutPasswords()
{
    loadDemoIntoPage();
    m_page->listWidget()->singleSelectOrCancel(404);
    std::vector<sIPCInfo> marked;
    for (int row = 0; row < m_page->data()->getModel()->rowCount(); ++row) {
        const sIPCInfo c = m_page->data()->getModel()->item(row)->data(ItemIdRole).value<sIPCInfo>();
        if (c.check)
            marked.push_back(c);
    }
    QCOMPARE(int(marked.size()), 1);
    const QString path = m_dir.filePath(QStringLiteral("out"));
    m_page->listWidget()->exportFile(path, marked);
    QCOMPARE(m_page->listWidget()->lastMessage(), QStringLiteral("导出成功"));
    std::vector<sIPCInfo> back;
    QString error;
    QVERIFY2(CCameraWorkbook::read(path + QStringLiteral(".xlsx"), back, error), qPrintable(error));
    QCOMPARE(int(back.size()), 1);
    QCOMPARE(back[0].signalID, qint64(404));
    QVERIFY(back[0].mainStreamUrl.find("cam2024") == std::string::npos);
    QVERIFY(back[0].password.empty());
}

QTEST_MAIN(tst_camerapage)
#include "tst_camerapage.moc"
