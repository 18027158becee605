// The central-control module page: command editor pages (serial line
// packing, hexadecimal commands, LAN checks), the editor's proposed names,
// the rights on tab switches, and the command page against the fake
// manager's demo installation over real frames.

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QtTest>

#include "core/cconfig.h"
#include "core/cdevicenodedata.h"
#include "core/centerctrlwidgetdata.h"
#include "dialog/customUI/customlistview.h"
#include "dialog/environmentalCtrl/addeditcmddlg.h"
#include "dialog/environmentalCtrl/centerctrllistview.h"
#include "dialog/environmentalCtrl/centerctrlwidget.h"
#include "dialog/environmentalCtrl/environmentalctrlwidget.h"
#include "dialog/environmentalCtrl/IpcCtrl/ipcctrlwidget.h"
#include "dialog/environmentalCtrl/lancmdwidget.h"
#include "dialog/environmentalCtrl/relayorpccmdwidget.h"
#include "dialog/environmentalCtrl/rs232or485cmdwidget.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/customUI/ipaddressedit.h"
#include "pagetestfixture.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/cborderbutton.h"
#include "ui/ctabbutton.h"
#include "ui/clistview.h"
#include "ui/cresearchedit.h"
#include "ui/lineedit.h"

#include <QMenu>

namespace {

// Closes every modal dialog that opens (OK when `accept`), keeping the texts
// of its labels, so code that runs exec() goes on.
class DialogCloser : public QObject
{
public:
    // exec() runs its own event loop, in which this timer still fires, so the closer must exist
    // before the call that opens the dialog. One dialog is handled per tick; a following one is
    // caught on a later tick.
    explicit DialogCloser(bool accept = false)
        : m_accept(accept)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (!label->text().isEmpty())
                    texts << label->text();
            if (m_accept)
                dialog->done(1);
            else
                dialog->reject();
        });
        m_timer.start(10);
    }
    bool saw(const QString& text) const { return texts.contains(text); }
    QStringList texts;

private:
    QTimer m_timer;
    bool m_accept;
};

// Changes two rights and keeps the others. In the tests below 0 allows editing, 1 leaves the
// central tab visible but disables its actions, and 2 hides a tab. CConfig is shared, so the
// values outlast the test; an open page takes them over through SetModuleRights().
void setRights(int centerCtrl, int ipcCtrl)
{
    KorvaneRights rights = CConfig::getInstance()->getModuleRights();
    rights.centerCtrlRights = centerCtrl;
    rights.ipcCtrlRights = ipcCtrl;
    CConfig::getInstance()->setModuleRights(rights);
}

// The caller owns the result. The tests declare it before the page that gets the raw pointer, so
// the page is destroyed first.
CenterCtrlWidgetData* dataWithGroups()
{
    auto* data = new CenterCtrlWidgetData;
    data->replaceCmdGroups({{1101, "灯光控制"}});
    return data;
}

} // namespace

// The editor tests build single pages on their own data; the later ones open the whole module page
// against the fake manager. Qt Test runs the slots in the order they are declared, and they share
// one manager, so commands that one test adds or deletes matter to the next until the demo is
// loaded again.
class tst_centerctrlpage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void serialLineIsPacked_data();
    void serialLineIsPacked();
    void unknownSerialValuesSurviveASave();
    void hexCommands_data();
    void hexCommands();
    void lanChecks_data();
    void lanChecks();
    void editorProposesTheNextFreeName();
    void relayBoxWithoutChoiceKeepsData();

    void tabSwitchAppliesTheRight();
    void hiddenTabsMoveToAVisibleOne();

    void commandsArePagedAndSearched();
    void executeAndDeleteSendOnlyChosenRows();
    void groupMenuAndSameName();
    void newSerialCommandEndToEnd();

private:
    EnvironmentalCtrlWidget* enterPage();
    bool waitForRows(CenterCtrlWidget* page, int rows);

    PageTestFixture m_fixture;
    // Has to stay below m_fixture: members are initialised in declaration order, and this
    // reference comes from the fixture.
    FakeManagerProcess& m_manager = m_fixture.manager();
};

void tst_centerctrlpage::initTestCase()
{
    // The page needs neither a login record nor the sync observer.
    PageTestFixture::Options options;
    options.loginUserId = 0;
    options.observers.clear();
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
    // The serial page test chooses no device itself and expects this node's ID and address in the
    // finished command.
    sDeviceNodeInfo node;
    node.deviceID = 201;
    node.name = "拼接解码器-大厅";
    node.deviceIP = "192.168.10.21";
    CDeviceNodeData::getInstance()->refill({node});
}

void tst_centerctrlpage::cleanupTestCase()
{
    m_fixture.cleanup();
}

// destCom holds the baud rate in the low 32 bits; above it come the data bits from bit 32, the
// parity index from bit 36 and the stop bits from bit 38. For 9600/8/none/1 the upper part is 8 +
// 0 * 16 + 1 * 64 = 72, and 72 * 4294967296 + 9600 = 309237654912. The second row has 8 + 32 + 128
// = 168 there, the third 7 + 16 + 64 = 87.
void tst_centerctrlpage::serialLineIsPacked_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("dataBits");
    QTest::addColumn<int>("parity");
    QTest::addColumn<QString>("stopBits");
    QTest::addColumn<qint64>("destCom");
    QTest::newRow("9600/8/none/1") << "9600" << "8" << 0 << "1" << Q_INT64_C(309237654912);
    QTest::newRow("115200/8/even/2") << "115200" << "8" << 2 << "2" << Q_INT64_C(721554620928);
    QTest::newRow("19200/7/odd/1") << "19200" << "7" << 1 << "1" << Q_INT64_C(373662173952);
}

void tst_centerctrlpage::serialLineIsPacked()
{
    QFETCH(QString, baud);
    QFETCH(QString, dataBits);
    QFETCH(int, parity);
    QFETCH(QString, stopBits);
    QFETCH(qint64, destCom);
    std::unique_ptr<CenterCtrlWidgetData> data(dataWithGroups());
    RS232Or485CmdWidget page(data.get());
    page.InitWidgetData();
    page.baudBox()->setCurrentText(baud);
    page.dataBitBox()->setCurrentText(dataBits);
    page.checkBitBox()->setCurrentIndex(parity);
    page.stopBitBox()->setCurrentText(stopBits);
    page.cmdEdit()->setText(QStringLiteral("a1 B2"));
    CenterCtrlCmd cmd;
    QVERIFY(page.GetCurrentCmdData(cmd));
    QCOMPARE(cmd.destCom, destCom);
    QCOMPARE(cmd.destIP, std::string("192.168.10.21"));
    QCOMPARE(cmd.controlDevice, qint64(201));

    // Reloaded, the boxes show the same and an unchanged save stores the same.
    RS232Or485CmdWidget again(data.get());
    again.SetCurrentCmdData(&cmd);
    QCOMPARE(again.baudBox()->currentText(), baud);
    QCOMPARE(again.checkBitBox()->currentIndex(), parity);
    CenterCtrlCmd saved = cmd;
    QVERIFY(again.GetCurrentCmdData(saved));
    QCOMPARE(saved.destCom, destCom);
}

void tst_centerctrlpage::unknownSerialValuesSurviveASave()
{
    std::unique_ptr<CenterCtrlWidgetData> data(dataWithGroups());
    RS232Or485CmdWidget page(data.get());
    CenterCtrlCmd cmd;
    cmd.controlDevice = 201;
    cmd.data = "A1";
    // Neither 14400 nor parity 3 matches an entry, so both boxes show no choice (-1). A save must
    // then keep the stored parts instead of packing something from the empty boxes.
    cmd.destCom = CenterCtrlCmd::packDestCom(14400, 8, 3, 1);
    page.SetCurrentCmdData(&cmd);
    QCOMPARE(page.baudBox()->currentIndex(), -1);
    QCOMPARE(page.checkBitBox()->currentIndex(), -1);
    const qint64 stored = cmd.destCom;
    QVERIFY(page.GetCurrentCmdData(cmd));
    QCOMPARE(cmd.destCom, stored);
}

// 1024 digits, or 512 bytes, are the longest command accepted. 1025 digits are too long and also
// odd, yet the length tip is expected, so length has to be checked before format. "0x1G" has an
// even count of four characters, so only the characters themselves can get it refused.
void tst_centerctrlpage::hexCommands_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::addColumn<QString>("tip");
    const QString badFormat = QStringLiteral("指令格式错误，请输入完整的十六进制字节");
    QTest::newRow("bytes with a space") << "a1 B2" << "a1B2" << QString();
    QTest::newRow("1024 digits") << QString(1024, QLatin1Char('f')) << QString(1024, QLatin1Char('f')) << QString();
    QTest::newRow("1025 digits") << QString(1025, QLatin1Char('f')) << QString()
                                 << QStringLiteral("指令长度超限，请重新输入");
    QTest::newRow("half byte in a group") << "A 1B" << QString() << badFormat;
    QTest::newRow("odd digits") << "ABC" << QString() << badFormat;
    QTest::newRow("loaded text with a prefix") << "0x1G" << QString() << badFormat;
}

void tst_centerctrlpage::hexCommands()
{
    QFETCH(QString, text);
    QFETCH(QString, stored);
    QFETCH(QString, tip);
    std::unique_ptr<CenterCtrlWidgetData> data(dataWithGroups());
    LanCmdWidget page(data.get());
    QSignalSpy tips(&page, &CmdPageBase::SigSetTipsVisible);
    page.InitWidgetData();
    // Loaded text is not checked by the validator.
    CenterCtrlCmd loaded;
    loaded.cmdType = E_CMD_LAN;
    loaded.destIP = "127.0.0.1";
    loaded.destPort = 4001;
    loaded.data = text.toStdString();
    page.SetCurrentCmdData(&loaded);
    // Only the 1025-digit row may mark the field and raise a tip on loading; badly formed text
    // loads quietly and is refused on saving.
    QCOMPARE(page.cmdEdit()->objectName() == QLatin1String("redBackgEdit"), text.size() > 1024);
    QCOMPARE(!tips.isEmpty(), text.size() > 1024);

    DialogCloser closer;
    CenterCtrlCmd cmd;
    // A marker that differs from the stored texts: it shows that a refused save leaves the
    // command's data alone.
    cmd.data = "unchanged";
    QCOMPARE(page.GetCurrentCmdData(cmd), !stored.isEmpty());
    QCOMPARE(QString::fromStdString(cmd.data), stored.isEmpty() ? QStringLiteral("unchanged") : stored);
    if (!tip.isEmpty())
        QVERIFY2(closer.saw(tip), qPrintable(closer.texts.join('|')));
}

// Ports 0 and 65536 lie just outside the valid range, 65535 is the last one inside. "127.0" fills
// two of the four address fields, and a missing address has a message of its own.
void tst_centerctrlpage::lanChecks_data()
{
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("tip"); // empty: accepted
    QTest::newRow("partial IP") << "127.0" << "80" << QStringLiteral("目标IP无效，请重新输入");
    QTest::newRow("no IP") << "" << "80" << QStringLiteral("目标IP、端口不可为空，请重新输入");
    QTest::newRow("port 0") << "127.0.0.1" << "0" << QStringLiteral("端口无效，请重新输入");
    QTest::newRow("port 65536") << "127.0.0.1" << "65536" << QStringLiteral("端口无效，请重新输入");
    QTest::newRow("port 65535") << "127.0.0.1" << "65535" << QString();
}

void tst_centerctrlpage::lanChecks()
{
    QFETCH(QString, ip);
    QFETCH(QString, port);
    QFETCH(QString, tip);
    std::unique_ptr<CenterCtrlWidgetData> data(dataWithGroups());
    LanCmdWidget page(data.get());
    page.InitWidgetData();
    page.deviceBox()->setCurrentIndex(4); // "其他"
    page.cmdEdit()->setText(QStringLiteral("aa55"));
    const QStringList parts = ip.split('.');
    // Splitting an empty string gives one empty part, whose toInt() is 0; without the isEmpty()
    // test the first field would be set to 0 and the row would no longer test a missing address.
    // The fields count from 1.
    for (int i = 0; i < parts.size() && !ip.isEmpty(); ++i)
        page.ipEdit()->SetNumberToIndex(i + 1, parts[i].toInt());
    page.portEdit()->setText(port);
    DialogCloser closer;
    CenterCtrlCmd cmd;
    const bool accepted = page.GetCurrentCmdData(cmd);
    QCOMPARE(accepted, tip.isEmpty());
    if (!accepted) {
        QVERIFY2(closer.saw(tip), qPrintable(closer.texts.join('|')));
        return;
    }
    // Fixed values will do because only one row is accepted; a further accepted row with another
    // port needs its own expected value. destCom is the bare 9600, with none of the line settings
    // that a serial command packs above it.
    QCOMPARE(cmd.destPort, 65535);
    QCOMPARE(cmd.controlType, 5);
    QCOMPARE(cmd.destCom, qint64(9600));
    QCOMPARE(cmd.dataType, 0);
    QCOMPARE(cmd.controlDevice, qint64(0));
}

void tst_centerctrlpage::editorProposesTheNextFreeName()
{
    std::unique_ptr<CenterCtrlWidgetData> data(dataWithGroups());
    CenterCtrlCmd one;
    one.cmdID = 11;
    one.cmdName = "指令001";
    CenterCtrlCmd two = one;
    two.cmdID = 12;
    two.cmdName = "指令002";
    data->replaceCmdData({one, two});
    AddEditCmdDlg dialog(data.get());
    // ID 0 opens the editor for a new command, while a stored ID, such as 12 below, loads that
    // command.
    dialog.InitWidgetData(0);
    QCOMPARE(dialog.nameEdit()->text(), QStringLiteral("指令003"));

    // An unchanged edit is no duplicate; read-only sends nothing.
    QVERIFY(m_manager.clearFrames());
    AddEditCmdDlg edit(data.get());
    edit.InitWidgetData(12);
    QCOMPARE(edit.nameEdit()->text(), QStringLiteral("指令002"));
    edit.SetEnableCtrl(false);
    DialogCloser closer;
    edit.onOK(); // would fail on the empty node of the relay page, not on the name
    QVERIFY(!closer.saw(QStringLiteral("名称已重复，请重新输入")));
}

void tst_centerctrlpage::relayBoxWithoutChoiceKeepsData()
{
    std::unique_ptr<CenterCtrlWidgetData> data(dataWithGroups());
    RelayOrPcCmdWidget page(data.get());
    CenterCtrlCmd cmd;
    cmd.controlDevice = 201;
    // "7" selects no entry in the command box, so its index is -1. Saving without a choice must
    // hand back the loaded data and not overwrite it.
    cmd.data = "7";
    page.SetCurrentCmdData(&cmd);
    QCOMPARE(page.cmdBox()->currentIndex(), -1);
    QVERIFY(page.GetCurrentCmdData(cmd));
    QCOMPARE(cmd.data, std::string("7"));
}

// Rights must be in CConfig before this call, because SetModuleRights() applies them here, ahead
// of UpdateWidget(). The page has no parent, so the caller owns it.
EnvironmentalCtrlWidget* tst_centerctrlpage::enterPage()
{
    auto* page = new EnvironmentalCtrlWidget;
    page->resize(1400, 800);
    page->show();
    page->SetModuleRights();
    page->UpdateWidget();
    return page;
}

// Rows arrive later from the manager, so this keeps the event loop running until the table has
// exactly that many, or returns false after kStateWaitMs. The model may not exist on the first
// tries, hence the null test.
bool tst_centerctrlpage::waitForRows(CenterCtrlWidget* page, int rows)
{
    return QTest::qWaitFor([&] { return page->commandTable()->model() && page->commandTable()->model()->rowCount() == rows; },
                           kStateWaitMs);
}

void tst_centerctrlpage::tabSwitchAppliesTheRight()
{
    // Read-only on central, entered on the camera tab, then switched.
    setRights(0, 0);
    std::unique_ptr<EnvironmentalCtrlWidget> page(enterPage());
    page->Switch2IpcCtrl();
    setRights(1, 0);
    page->SetModuleRights();
    QVERIFY(m_manager.clearFrames());
    page->Switch2CenterCtrl();
    CenterCtrlWidget* center = page->centerCtrlWidget();
    QVERIFY(!center->addButton()->isEnabled());
    QVERIFY(!center->batchSendButton()->isEnabled());
    QVERIFY(!center->deleteButton()->isEnabled());
    QVERIFY(waitForRows(center, 20));
    QSignalSpy menu(center->groupList()->listView(), &CListView::sigRightBtnclicked);
    const QRect row = center->groupList()->listView()->visualRect(center->groupList()->listView()->model()->index(0, 0));
    QTest::mouseClick(center->groupList()->listView()->viewport(), Qt::RightButton, {}, row.center());
    QCOMPARE(menu.count(), 0);
    // The click signals are raised directly, whatever the icons allow, so the page's own handling
    // has to hold back the send (5608) and the delete (5602).
    QMetaObject::invokeMethod(center->commandTable(), "SigListItemClicked", Q_ARG(ClickType, E_SEND),
                              Q_ARG(int64_t, 1201));
    QMetaObject::invokeMethod(center->commandTable(), "SigListItemClicked", Q_ARG(ClickType, E_DELETE),
                              Q_ARG(int64_t, 1201));
    // Nothing should be sent, so there is no event to wait for; a frame sent by mistake gets 100
    // ms to arrive before the counts.
    QTest::qWait(100);
    QCOMPARE(m_manager.frameCount(5608), 0);
    QCOMPARE(m_manager.frameCount(5602), 0);
    setRights(0, 0);
}

void tst_centerctrlpage::hiddenTabsMoveToAVisibleOne()
{
    setRights(2, 0);
    std::unique_ptr<EnvironmentalCtrlWidget> page(enterPage());
    QVERIFY(page->centerCtrlButton()->isHidden());
    QVERIFY(!page->ipcCtrlButton()->isHidden());
    QCOMPARE(page->currentTab(), 1);
    QVERIFY(page->ipcCtrlWidget()->isEditable());

    // The same open page is turned the other way round: tab 1, now in front, gets hidden, so the
    // page has to move to tab 0 by itself.
    setRights(0, 2);
    page->SetModuleRights();
    QCOMPARE(page->currentTab(), 0);
    QVERIFY(page->ipcCtrlButton()->isHidden());
    QVERIFY(page->centerCtrlWidget()->addButton()->isEnabled());
    setRights(0, 0);
}

void tst_centerctrlpage::commandsArePagedAndSearched()
{
    QVERIFY(m_fixture.loadDemo());
    setRights(0, 0);
    std::unique_ptr<EnvironmentalCtrlWidget> page(enterPage());
    CenterCtrlWidget* center = page->centerCtrlWidget();
    QVERIFY(waitForRows(center, 20));
    QCOMPARE(center->pageBar()->pageCount(), 3);
    QCOMPARE(m_manager.bodies(5607).last().value(QStringLiteral("groupID")).toInt(), 0);

    // Typing filters the commands; the page buttons follow the matches.
    center->researchEdit()->setText(QStringLiteral("空调"));
    // Read straight after setText() without a wait, so the filter has to work at once. Three
    // matches fit on one page, which leaves a single page button.
    QCOMPARE(center->commandTable()->model()->rowCount(), 3);
    QCOMPARE(center->pageBar()->buttonsText(), QStringLiteral("[1]"));
}

void tst_centerctrlpage::executeAndDeleteSendOnlyChosenRows()
{
    setRights(0, 0);
    std::unique_ptr<EnvironmentalCtrlWidget> page(enterPage());
    CenterCtrlWidget* center = page->centerCtrlWidget();
    QVERIFY(waitForRows(center, 20));
    QVERIFY(m_manager.clearFrames());

    // Nothing checked: the batch actions send nothing.
    QMetaObject::invokeMethod(center, "OnBatchSend", Q_ARG(int64_t, 0));
    QMetaObject::invokeMethod(center, "OnBatchDelete", Q_ARG(int64_t, 0));
    QCOMPARE(m_manager.frameCount(5608), 0);
    QCOMPARE(m_manager.frameCount(5602), 0);

    // A row's send icon fires that row only.
    const qint64 id = center->commandTable()->model()->index(0, 0).data(Qt::UserRole + 1).toLongLong();
    {
        // The send must go out even though this closer rejects any dialog; the delete below gets
        // one that accepts. Each closer has its own block, because two alive together would
        // compete for the same dialog.
        DialogCloser closer;
        emit center->commandTable()->SigListItemClicked(E_SEND, id);
    }
    const QList<QJsonObject> fired = m_manager.bodies(5608);
    QCOMPARE(fired.size(), 1);
    QCOMPARE(fired[0].value(QStringLiteral("cmdIDArray")).toArray(), QJsonArray{double(id)});

    {
        DialogCloser closer(true);
        emit center->commandTable()->SigListItemClicked(E_DELETE, id);
    }
    QCOMPARE(m_manager.bodies(5602).size(), 1);
    QVERIFY(waitForRows(center, 20));
    // Brings the deleted command back: groupMenuAndSameName() runs next and opens the page without
    // loading the demo itself.
    QVERIFY(m_fixture.loadDemo());
}

void tst_centerctrlpage::groupMenuAndSameName()
{
    setRights(0, 0);
    std::unique_ptr<EnvironmentalCtrlWidget> page(enterPage());
    CenterCtrlWidget* center = page->centerCtrlWidget();
    QVERIFY(waitForRows(center, 20));
    // The caller has to delete the menu that createMenu() returns. For ID 0 it offers only adding
    // a group; the stored group 1101 gets two entries.
    std::unique_ptr<QMenu> all(center->groupList()->createMenu(0));
    QCOMPARE(all->actions().size(), 1);
    QCOMPARE(all->actions()[0]->text(), QStringLiteral("新增分组"));
    std::unique_ptr<QMenu> stored(center->groupList()->createMenu(1101));
    QCOMPARE(stored->actions().size(), 2);

    // Queued before the signal is emitted, because the reply must be waiting when the request for
    // the new group reaches the manager.
    QVERIFY(m_manager.queueReply(5603, QJsonObject{{QStringLiteral("reply"), QJsonObject{{QStringLiteral("res"), 13631488}}}}));
    DialogCloser closer(true);
    emit center->groupList()->SigAddNewGroup();
    QVERIFY2(closer.saw(QStringLiteral("存在同名指令分组")), qPrintable(closer.texts.join('|')));
}

void tst_centerctrlpage::newSerialCommandEndToEnd()
{
    QVERIFY(m_fixture.loadDemo());
    setRights(0, 0);
    std::unique_ptr<EnvironmentalCtrlWidget> page(enterPage());
    CenterCtrlWidget* center = page->centerCtrlWidget();
    QVERIFY(waitForRows(center, 20));
    QVERIFY(m_manager.clearFrames());
    {
        DialogCloser closer(true);
        emit center->groupList()->SigAddNewGroup();
    }
    QCOMPARE(m_manager.bodies(5603).size(), 1);

    AddEditCmdDlg dialog(center->widgetData());
    dialog.InitWidgetData(0);
    // No command type or line setting is chosen, so the new command goes through the serial page
    // with its defaults: 9600/8/none/1 packs to 309237654912, as in serialLineIsPacked_data().
    dialog.serialPage()->cmdEdit()->setText(QStringLiteral("A1 b2"));
    {
        DialogCloser closer;
        dialog.onOK();
    }
    const QList<QJsonObject> saved = m_manager.bodies(5601);
    QCOMPARE(saved.size(), 1);
    // Pins the number of fields in the request: adding or dropping one fails here even if the
    // values below are right.
    QCOMPARE(saved[0].size(), 12);
    QCOMPARE(saved[0].value(QStringLiteral("destCom")).toDouble(), 309237654912.0);
    QCOMPARE(saved[0].value(QStringLiteral("destIP")).toString(), QStringLiteral("192.168.10.21"));
    QCOMPARE(saved[0].value(QStringLiteral("data")).toString(), QStringLiteral("A1b2"));
    // Taken from the saved request and not from the table, so the send and the delete reach the
    // new command whichever page lists it.
    const qint64 id = qint64(saved[0].value(QStringLiteral("cmdID")).toDouble());
    {
        DialogCloser closer;
        emit center->commandTable()->SigListItemClicked(E_SEND, id);
    }
    QCOMPARE(m_manager.bodies(5608).size(), 1);
    {
        DialogCloser closer(true);
        emit center->commandTable()->SigListItemClicked(E_DELETE, id);
    }
    QCOMPARE(m_manager.bodies(5602).size(), 1);
}

QTEST_MAIN(tst_centerctrlpage)
#include "tst_centerctrlpage.moc"
