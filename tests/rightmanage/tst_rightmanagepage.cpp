// The users-and-rights page and its drawer over a real link to the fake
// manager holding the demo installation: listing and paging, the add road,
// switching, deleting and resetting accounts, the own password change, user
// syncs, and the drawer's role list and save checks. Outcomes are judged on
// the frames the fake manager recorded and on its installation state.
#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include <functional>

#include "core/cconfig.h"
#include "core/cusermanagewidgetdata.h"
#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "core/capprestart.h"
#include "dialog/cpageregistry.h"
#include "dialog/cshellpage.h"
#include "dialog/customUI/btnpagelistwidget.h"
#include "dialog/systemsetting/rightmanage/autofittextcombobox.h"
#include "dialog/systemsetting/rightmanage/modifypassworddlg.h"
#include "dialog/systemsetting/rightmanage/resetuserinputpswdlg.h"
#include "dialog/systemsetting/rightmanage/rightdetailssettingwgt.h"
#include "dialog/systemsetting/rightmanage/rightmaintableview.h"
#include "dialog/systemsetting/rightmanage/rightmanagewidget.h"
#include "dialog/systemsetting/rightmanage/rightsettingdrawer.h"
#include "dialog/systemsetting/rightmanage/rightsetwidget.h"
#include "lateanswer.h"
#include "pagetestfixture.h"
#include "statewait.h"
#include "toastprobe.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/cborderbutton.h"
#include "ui/ceyepasswordedit.h"
#include "ui/cresearchedit.h"
#include "ui/ctoolbutton.h"

namespace {

// Answers the modal dialogs that come up, one scripted action each (the
// default accepts), and keeps the texts each one showed.
class ModalScript : public QObject
{
public:
    using Action = std::function<void(QDialog*)>;

    // Tests run on one thread, and a click that opens a modal dialog blocks until the dialog
    // closes. This timer still fires inside the dialog's nested event loop, so the script must
    // exist, with its actions queued, before the click.
    ModalScript()
    {
        m_timer.setInterval(15);
        // The pointer-to-member form of connect needs no moc data for the receiver, which is why
        // this class works without Q_OBJECT.
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::tick);
        m_timer.start();
    }
    // Queues one action. Actions are used in the order queued, one per dialog; once the queue is
    // empty, each further dialog is accepted.
    void then(Action action) { m_actions.append(std::move(action)); }
    QStringList texts;   // the label texts of every dialog seen, joined per dialog
    QStringList classes; // their class names

private:
    // Handles the active modal dialog once: records its label texts and class name first, then
    // runs the action, because the action may close the dialog.
    void tick()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || m_handled.contains(dialog))
            return;
        // Marked before the action runs. An action can spin the event loop again, and a dialog it
        // leaves open would otherwise be answered a second time on the next tick.
        m_handled.append(dialog);
        QStringList labels;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                labels << label->text();
        }
        texts << labels.join('|');
        classes << QString::fromLatin1(dialog->metaObject()->className());
        // The action leaves the queue before it is called, so a tick nested inside it picks up the
        // next action and not the same one.
        Action action = m_actions.isEmpty() ? Action([](QDialog* d) { d->accept(); }) : m_actions.takeFirst();
        action(dialog);
    }

    QTimer m_timer;
    QList<Action> m_actions;
    // QPointer turns null when a dialog is destroyed, so a later dialog allocated at the same
    // address still counts as new.
    QList<QPointer<QDialog>> m_handled;
};

// Finds the confirming button by its exact caption, since the dialogs name it differently. It
// returns null when neither caption is present, and callers click the result directly, so use it
// only on dialogs that have one.
QPushButton* okButton(QDialog* dialog)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("确定") || button->text() == QStringLiteral("下一步"))
            return button;
    }
    return nullptr;
}

// Sets the login on the client side only: the values go into the process-wide CConfig and outlive
// the test. That is why init() logs in as root again before each test.
void login(qint64 userID, int role, const QString& password)
{
    sManagerLoginInfo info;
    info.loginStatus = login_successed;
    info.userID = userID;
    info.role = role;
    CConfig::getInstance()->setLoginInfo(info);
    CConfig::getInstance()->setSessionPassword(password);
}

// Builds a minimal record whose password follows from the name: "operator" gets "operatorpw1".
// Fields not set here keep the defaults of sUserAllProfile.
sUserAllProfile profileNamed(const std::string& name, qint64 id, int role)
{
    sUserAllProfile user;
    user.basicInfo.userID = id;
    user.basicInfo.username = name;
    user.basicInfo.role = role;
    user.basicInfo.password = name + "pw1";
    return user;
}

// Types the new password twice into the new-password dialog and confirms.
ModalScript::Action typeNewPassword(const QString& password)
{
    // The password is captured by value because the action runs later, from a timer tick, when the
    // caller's argument may be gone.
    return [password](QDialog* dialog) {
        auto* modify = qobject_cast<ModifyPasswordDlg*>(dialog);
        QVERIFY(modify);
        modify->newPasswordEdit()->setText(password);
        modify->confirmEdit()->setText(password);
        okButton(dialog)->click();
    };
}

} // namespace

class tst_rightmanagepage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // Drawer on its own.
    void drawerRoleList_data();
    void drawerRoleList();
    void drawerSaveChecks_data();
    void drawerSaveChecks();
    void emailRule_data();
    void emailRule();
    void drawerKeepsLoadedNames();
    void drawerForOwnAccount();

    // The page against the fake manager.
    void registeredAtTheSeam();
    void listsOnePageWithoutRoot();
    void rowsPerPageBox_data();
    void rowsPerPageBox();
    void addRoadSavesAndReloads();
    void addRoadOpensOnlyAfterOwnCatalogue();
    void addRoadOpensWhenTheCatalogueComesLate();
    void toggleFailureRestoresRow();
    void deleteOneAccount();
    void gatedBatchReset();
    void emptySelectionSendsNothing();
    void ownPasswordChangeRestarts();
    void userSyncReloadsOnlyWhileShown();
    void readOnlyClosesDrawer();

private:
    void showPage();
    int rowOf(const QString& name) const;
    sUserInfo rowUser(int row) const;
    void clickRow(int row, ClickType type);
    // Counts accumulate over a test until clearFrames is called, so a second request of the same
    // kind makes the count 2, not 1.
    int frameCount(int code) { return m_manager.frames(code).size(); }

    // Declaration order matters: m_manager refers into m_fixture and so must follow it, and m_page
    // comes last so that it is destroyed first.
    PageTestFixture m_fixture;
    FakeManagerProcess& m_manager = m_fixture.manager();
    std::unique_ptr<RightManageWidget> m_page;
};

void tst_rightmanagepage::initTestCase()
{
    // Registering the type by name lets queued connections and QSignalSpy carry ClickType
    // arguments.
    qRegisterMetaType<ClickType>("ClickType");
    // The fake manager's defaults; each test loads the demo and logs in itself.
    PageTestFixture::Options options;
    options.scenarioPath.clear();
    options.loginUserId = 0;
    QVERIFY2(m_fixture.start(options), qPrintable(m_fixture.errorString()));
}

// Runs before each test and each data row. Some tests leave scripted error replies behind, and
// others add or delete accounts; two tests both expect USER001 to be the next free name, which
// holds only on a freshly loaded installation. Frames are cleared after loading, so a test starts
// with a count of zero.
void tst_rightmanagepage::init()
{
    QVERIFY(m_manager.resetScenario());
    QVERIFY(m_fixture.loadDemo());
    QVERIFY(m_manager.clearFrames());
    // The ID turns up as operatorID in the request bodies, and the password is the one the reset
    // gate compares against.
    login(1, e_root_user, QStringLiteral("admin123"));
    // A restart starts no copy here: the starter only reports success.
    CAppRestart::resetForTest();
    CAppRestart::setStarter([](const QString&, const QStringList&) { return true; });
}

void tst_rightmanagepage::cleanup()
{
    // The late catalogue test leaves its delay in place. It is removed first so that settling
    // below does not have to sit through slow answers.
    QVERIFY(m_manager.setReplyDelay(0));
    // The page goes before the settling, so answers that are still on their way no longer reach
    // its widgets.
    m_page.reset();
    closeToasts();
    // The account list read after a save or a delete may still be in flight.
    QVERIFY2(m_fixture.settle(), qPrintable(m_fixture.errorString()));
}

void tst_rightmanagepage::cleanupTestCase()
{
    m_fixture.cleanup();
}

// Creates the page, allows editing and loads the list, returning once the pager has been
// refreshed. Log in before calling it, since the page is built for the account set at that time.
void tst_rightmanagepage::showPage()
{
    m_page = std::make_unique<RightManageWidget>();
    // A one-millisecond animation keeps the waits for the drawer short while still running the
    // animated path.
    m_page->setDrawerAnimationMs(1);
    m_page->resize(1400, 1000);
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->SetEnableCtl(true);
    // The spy has to exist before the load starts. Its wait counts only signals that arrive while
    // it is waiting, so the load is expected to finish from the event loop, not inside
    // GetWidgetData. Without user data the spy gets no object and the wait fails.
    QSignalSpy loaded(m_page->userData() ? m_page.get() : nullptr, &RightManageWidget::SigUpdatePageBtns);
    m_page->GetWidgetData();
    QVERIFY(loaded.wait(kStateWaitMs));
}

// Looks only at the rows in the model now, which means the current page and search. A result of -1
// can therefore mean that the account is on another page, not that it is gone.
int tst_rightmanagepage::rowOf(const QString& name) const
{
    QStandardItemModel* model = m_page->userData()->getUserModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->item(row)->text() == name)
            return row;
    }
    return -1;
}

// Returns a copy of the record kept on the row's first item, so call it again after each change.
// The row must exist.
sUserInfo tst_rightmanagepage::rowUser(int row) const
{
    return m_page->userData()->getUserModel()->item(row)->data(ItemIdRole).value<sUserInfo>();
}

// Clicks one of the painted areas of a row the way a user would, through the viewport, so the
// view's own hit testing decides which action follows.
void tst_rightmanagepage::clickRow(int row, ClickType type)
{
    // QFAIL returns from this helper only; the calling test records the failure and carries on.
    if (row < 0)
        QFAIL("no such row");
    RightMainTableView* view = m_page->tableView();
    const QModelIndex index = view->model()->index(row, 0);
    // Scrolling comes first because visualRect depends on the scroll position.
    view->scrollTo(index);
    // The area is relative to the cell and the row number passed is one-based. With a cell at (0,
    // 80) and an area centred on (30, 20), the click lands at (30, 100) in the viewport.
    const QRect rect = view->GetClickedRect(type, rowUser(row).state, row + 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).topLeft() + rect.center());
}

// ---------------------------------------------------------------- drawer

void tst_rightmanagepage::drawerRoleList_data()
{
    QTest::addColumn<int>("R");
    QTest::addColumn<QList<int>>("roles");
    // The first value is the role logged in with. Only roles with a higher number are offered, so
    // nobody can create an account of their own rank: role 1 gets 2 and 3, role 2 gets 3 alone.
    QTest::newRow("root") << 0 << QList<int>{1, 2, 3};
    QTest::newRow("super administrator") << 1 << QList<int>{2, 3};
    QTest::newRow("administrator") << 2 << QList<int>{3};
}

void tst_rightmanagepage::drawerRoleList()
{
    QFETCH(int, R);
    QFETCH(QList<int>, roles);
    login(50, R, QStringLiteral("pw"));
    CUserManageWidgetData data;
    data.replaceUsers({profileNamed("USER001", 60, 3), profileNamed("USER002", 61, 3)});
    RightSettingDrawer drawer(&data);
    // An empty record together with the flag true puts the drawer into its adding mode.
    sUserAllProfile fresh;
    drawer.SetCurUserInfo(&fresh, true);
    QList<int> offered;
    for (int i = 0; i < drawer.roleBox()->count(); ++i)
        offered << drawer.roleBox()->itemData(i).toInt();
    QCOMPARE(offered, roles);
    // The highest role on offer is preselected, which is one step below the operator's own: 1 for
    // root, 3 for an administrator.
    QCOMPARE(drawer.roleBox()->currentData().toInt(), R + 1);
    // USER001 and USER002 are taken, so the suggestion moves on to the next free number.
    QCOMPARE(drawer.userNameEdit()->text(), QStringLiteral("USER003"));
    QCOMPARE(drawer.titleLabel()->text(), RightSettingDrawer::tr("新增用户"));
    QVERIFY(drawer.userInfo().basicInfo.userID > 0);
    QVERIFY(drawer.saveButton()->isEnabled());
}

void tst_rightmanagepage::drawerSaveChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message");
    // Each row breaks every later check too: only the first failure shows.
    QTest::newRow("empty account") << "" << "" << "1380000000" << "a@b" << RightSettingDrawer::tr("账号不能为空");
    QTest::newRow("name taken") << "operator" << "" << "123" << "x" << RightSettingDrawer::tr("账号已存在");
    // The list holds only "operator", so this name must be refused although no listed account
    // carries it.
    QTest::newRow("admin") << "admin" << "" << "" << "" << RightSettingDrawer::tr("账号已存在");
    QTest::newRow("no password") << "fresh" << "" << "1" << "x" << RightSettingDrawer::tr("密码未设置");
    QTest::newRow("phone of ten digits") << "fresh" << "pass12" << "1380000000" << "x"
                                         << RightSettingDrawer::tr("手机号格式不正确");
    // Eleven digits, so the length is right and only the leading digit can be at fault.
    QTest::newRow("phone starting with 2") << "fresh" << "pass12" << "23800000000" << ""
                                           << RightSettingDrawer::tr("手机号格式不正确");
    QTest::newRow("e-mail without domain") << "fresh" << "pass12" << "13800000000" << "first.last@mail"
                                           << RightSettingDrawer::tr("邮箱格式不正确");
}

void tst_rightmanagepage::drawerSaveChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, phone);
    QFETCH(QString, email);
    QFETCH(QString, message);
    login(50, e_root_user, QStringLiteral("pw"));
    CUserManageWidgetData data;
    data.replaceUsers({profileNamed("operator", 60, 3)});
    RightSettingDrawer drawer(&data);
    sUserAllProfile fresh;
    // The password is placed in the record because the drawer has no field for it; it is otherwise
    // entered through a dialog behind the password button.
    fresh.basicInfo.password = password.toStdString();
    drawer.SetCurUserInfo(&fresh, true);
    drawer.userNameEdit()->setText(name);
    drawer.phoneEdit()->setText(phone);
    drawer.emailEdit()->setText(email);
    QSignalSpy closed(&drawer, &RightSettingDrawer::SigCloseDrawer);
    ModalScript modals;
    // The click returns only after the script has accepted the warning, so the results can be
    // checked at once without waiting.
    drawer.saveButton()->click();
    QCOMPARE(modals.texts.size(), 1);
    QVERIFY2(modals.texts.first().contains(message), qPrintable(modals.texts.first()));
    QCOMPARE(closed.count(), 0);
    // Code 507 carries the save, so none may have left after a failed check.
    QCOMPARE(m_manager.frames(507).size(), 0);
    QCOMPARE(drawer.userNameEdit()->text(), name); // values kept
}

void tst_rightmanagepage::emailRule_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "user01@mail.cn" << true;
    QTest::newRow("dash and underscore") << "a-b_c@x-y.com" << true;
    QTest::newRow("dots before @") << "first.last@mail.example.cn" << true;
    // The part after the @ needs at least one dot, while dots before it are optional.
    QTest::newRow("no domain dot") << "first@mail" << false;
    QTest::newRow("digits as top level") << "a@b.123" << false;
    // Splitting "a..b" at the dots leaves an empty piece in the middle, which the rule refuses
    // even though single dots are fine.
    QTest::newRow("empty part") << "a..b@mail.cn" << false;
    QTest::newRow("nothing before @") << "@mail.cn" << false;
    QTest::newRow("two @") << "a@b@mail.cn" << false;
}

void tst_rightmanagepage::emailRule()
{
    QFETCH(QString, email);
    QFETCH(bool, valid);
    QCOMPARE(RightSettingDrawer::isValidEmail(email), valid);
}

void tst_rightmanagepage::drawerKeepsLoadedNames()
{
    login(50, e_root_user, QStringLiteral("pw"));
    CUserManageWidgetData data;
    // Twenty characters, four more than can be typed. A plain maximum length on the line edit
    // would cut the name on setText as well, so the limit must act on typing only; otherwise
    // opening and saving an account would shorten its name.
    const std::string longName = "a_stored_name_of_20b";
    data.replaceUsers({profileNamed(longName, 60, 3)});
    RightSettingDrawer drawer(&data);
    sUserAllProfile stored;
    data.GetSingleUserAllData(stored, 60);
    drawer.SetCurUserInfo(&stored, false);
    QCOMPARE(drawer.userNameEdit()->text(), QString::fromStdString(longName));
    // Typed text is held to 16 bytes.
    drawer.userNameEdit()->clear();
    // Nineteen letters are typed and the first sixteen, a to p, stay.
    QTest::keyClicks(drawer.userNameEdit(), QStringLiteral("abcdefghijklmnopqrs"));
    QCOMPARE(drawer.userNameEdit()->text(), QStringLiteral("abcdefghijklmnop"));
    QTest::keyClicks(drawer.userNameEdit(), QStringLiteral(" "));
    QCOMPARE(drawer.userNameEdit()->text(), QStringLiteral("abcdefghijklmnop")); // no spaces
    drawer.phoneEdit()->clear();
    // The letter is dropped, which leaves 13800000000123; input stops after eleven digits, so the
    // final 123 is lost.
    QTest::keyClicks(drawer.phoneEdit(), QStringLiteral("13a800000000123"));
    QCOMPARE(drawer.phoneEdit()->text(), QStringLiteral("13800000000"));
}

// Three cases for an administrator: the own record, where name and password are open but role,
// state and rights are locked; the own record under read-only rights; and a colleague of equal
// rank.
void tst_rightmanagepage::drawerForOwnAccount()
{
    login(60, e_manager, QStringLiteral("pw"));
    CUserManageWidgetData data;
    data.replaceUsers({profileNamed("me", 60, e_manager), profileNamed("peer", 61, e_manager)});
    RightSettingDrawer drawer(&data);
    sUserAllProfile own;
    data.GetSingleUserAllData(own, 60);
    drawer.SetCurUserInfo(&own, false);
    QCOMPARE(drawer.titleLabel()->text(), RightSettingDrawer::tr("编辑用户"));
    QVERIFY(drawer.userNameEdit()->isEnabled());
    QVERIFY(drawer.saveButton()->isEnabled());
    QVERIFY(drawer.passwordButton()->isEnabled());
    QVERIFY(!drawer.roleBox()->isEnabled());
    QVERIFY(!drawer.enableBox()->isEnabled());
    QVERIFY(!drawer.rightsSelector()->filterWidget()->isEnabled());

    // Without full permission management the own record is read-only too.
    KorvaneRights rights;
    rights.permissionRights = e_read_only;
    CConfig::getInstance()->setModuleRights(rights);
    // The record is loaded again so that the drawer sets its controls by the changed rights.
    drawer.SetCurUserInfo(&own, false);
    QVERIFY(!drawer.saveButton()->isEnabled());
    // The rights are process-wide. Putting the defaults back keeps later tests unaffected and
    // makes sure the colleague's record below is locked because of its role, not because of these
    // rights.
    CConfig::getInstance()->setModuleRights(KorvaneRights());

    // Another account of the same role: everything disabled.
    sUserAllProfile peer;
    data.GetSingleUserAllData(peer, 61);
    drawer.SetCurUserInfo(&peer, false);
    QVERIFY(!drawer.saveButton()->isEnabled());
    QVERIFY(!drawer.userNameEdit()->isEnabled());
}

// ---------------------------------------------------------------- page

void tst_rightmanagepage::registeredAtTheSeam()
{
    QWidget parent;
    // The page is obtained by its ID, not constructed directly, so the cast below fails if another
    // widget type is registered there.
    CShellPage* shellPage = CPageRegistry::createPage(e_rightManagePage, &parent);
    auto* page = qobject_cast<RightManageWidget*>(shellPage->widget());
    QVERIFY(page);
    // The switch is thrown on the shell's wrapper and read on the page itself, which shows that
    // the wrapper passes it on.
    shellPage->setEnableCtl(false);
    QVERIFY(!page->addButton()->isEnabled());
    shellPage->setEnableCtl(true);
    QVERIFY(page->addButton()->isEnabled()); // root may add
}

void tst_rightmanagepage::listsOnePageWithoutRoot()
{
    showPage();
    QStandardItemModel* model = m_page->userData()->getUserModel();
    // The 23 accounts fill one page of 20 and leave 3 for the second.
    QCOMPARE(model->rowCount(), 20);
    QCOMPARE(rowOf(QStringLiteral("admin")), -1); // root is never listed
    QCOMPARE(m_page->pager()->pageCount(), 2);  // 23 other accounts
    QVERIFY(!m_page->deleteButton()->isEnabled());
    QVERIFY(m_page->addButton()->isEnabled());

    // Search narrows the list; marks go with every rebuild.
    clickRow(0, E_CHECK);
    QVERIFY(rowUser(0).isCheck);
    QVERIFY(m_page->deleteButton()->isEnabled());
    // The search rebuilds the same model object at once, so the pointer stays valid and no wait is
    // needed. The row ticked above loses its mark, which disables deletion again.
    m_page->searchEdit()->setText(QStringLiteral("op_"));
    QCOMPARE(model->rowCount(), 14);
    QCOMPARE(m_page->pager()->pageCount(), 1);
    QVERIFY(!m_page->deleteButton()->isEnabled());
    m_page->searchEdit()->setText(QStringLiteral("nobody"));
    QCOMPARE(model->rowCount(), 0);
}

void tst_rightmanagepage::rowsPerPageBox_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<QList<int>>("choices"); // rows per page picked in the box, in order
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("buttons");
    QTest::newRow("30 on the first page") << 1 << QList<int>{30} << 23 << "[1]";
    QTest::newRow("30 on the second page") << 2 << QList<int>{30} << 23 << "[1]";
    QTest::newRow("50 on the second page") << 2 << QList<int>{50} << 23 << "[1]";
    // With 50 per page all 23 rows fit on one page, so the pager falls back from page 2 to 1.
    // Going back to 20 makes two pages again but stays on the first.
    QTest::newRow("back to 20") << 2 << QList<int>{50, 20} << 20 << "[1] 2";
}

void tst_rightmanagepage::rowsPerPageBox()
{
    QFETCH(int, startPage);
    QFETCH(QList<int>, choices);
    QFETCH(int, rows);
    QFETCH(QString, buttons);
    showPage();
    QStandardItemModel* model = m_page->userData()->getUserModel();
    BtnPageListWidget* pager = m_page->pager();
    auto names = [model] {
        QStringList out;
        for (int row = 0; row < model->rowCount(); ++row)
            out << model->item(row)->text();
        return out;
    };
    // The 23 listed accounts in list order, 20 on the first page.
    QStringList listed = names();
    QCOMPARE(listed.size(), 20);
    // The expected order is collected by paging through the list itself: 20 names, then the
    // remaining 3. This leaves the pager on page 2, so only rows that start on page 1 have to step
    // back.
    QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
    listed += names();
    QCOMPARE(listed.size(), 23);
    if (startPage == 1)
        QTest::mouseClick(pager->preButton(), Qt::LeftButton);
    QCOMPARE(pager->GetCurPage(), startPage);

    CBanWheelComboBox* box = pager->prePageBox();
    QVERIFY(box && box->isVisible());
    for (int count : choices) {
        const int index = box->findData(count);
        QVERIFY(index >= 0);
        // Qt signals a change only when the index really differs. The box starts at 20, so each
        // choice in the data is a true change, including the return from 50 to 20.
        box->setCurrentIndex(index);
    }
    // Fewer pages than the page shown: back to the first one.
    QCOMPARE(names(), listed.mid(0, rows));
    QCOMPARE(m_page->tableView()->model()->rowCount(), rows);
    // Division rounded up: for 30 it is 52 / 30 = 1, for 50 it is 72 / 50 = 1, and for 20 it is 42
    // / 20 = 2.
    QCOMPARE(pager->pageCount(), (23 + choices.last() - 1) / choices.last());
    QCOMPARE(pager->GetCurPage(), 1);
    QCOMPARE(pager->buttonsText(), buttons);
    if (pager->pageCount() > 1) {
        QTest::mouseClick(pager->nextButton(), Qt::LeftButton);
        QCOMPARE(names(), listed.mid(rows));
    }
}

// Follows the whole exchange: 505 fetches the rights catalogue and its answer opens the drawer,
// 507 saves the account, and 501 reads the list again.
void tst_rightmanagepage::addRoadSavesAndReloads()
{
    showPage();
    // Cleared after the page has loaded, so the single 501 expected further down can only be the
    // reload caused by the save.
    QVERIFY(m_manager.clearFrames());
    m_page->addButton()->click();
    QCOMPARE(frameCount(505), 1);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->isDrawerShown(), kStateWaitMs);
    RightSettingDrawer* drawer = m_page->drawer();
    QCOMPARE(drawer->userNameEdit()->text(), QStringLiteral("USER001"));
    QVERIFY(!drawer->userInfo().vSeatRights.empty()); // the catalogue's lists

    ModalScript modals;
    modals.then(typeNewPassword(QStringLiteral("start123")));
    drawer->passwordButton()->click();
    QCOMPARE(modals.classes, QStringList{QStringLiteral("ModifyPasswordDlg")}); // no gate when adding
    drawer->phoneEdit()->setText(QStringLiteral("13900000001"));
    drawer->saveButton()->click();

    // Exactly one request although a password was set as well: the password dialog only fills the
    // record, and the save sends it all together.
    QCOMPARE(frameCount(507), 1);
    const QJsonObject body = m_manager.bodies(507).first();
    for (const char* key : {"operatorID", "basicInfo", "KorvaneResRights", "KVMResRights", "AddDefaultRights",
                            "scrnRight", "seatRight", "signalRight"})
        QVERIFY2(body.contains(QLatin1String(key)), key);
    QCOMPARE(body.value("operatorID").toInt(), 1);
    const QJsonObject basic = body.value("basicInfo").toObject();
    QCOMPARE(basic.value("username").toString(), QStringLiteral("USER001"));
    // The role was never touched, so the preselected one, a step below root, is what gets saved.
    QCOMPARE(basic.value("role").toInt(), int(e_super_manager));
    QVERIFY(!basic.value("createTime").toString().isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(frameCount(501), 1, kStateWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->drawer()->isVisible(), kStateWaitMs);

    // The new account can log in with its password.
    QTRY_VERIFY_WITH_TIMEOUT(m_page->userData()->GetUserCount(QStringLiteral("USER001")) == 1, kStateWaitMs);
    // Asks the manager for its stored accounts, because the page's own list would not prove that
    // the password arrived there.
    const QJsonObject users = m_manager.command(QStringLiteral("getInstallation"), {{"kind", "users"}});
    bool found = false;
    for (const QJsonValue& user : users.value("installation").toArray()) {
        const QJsonObject b = user.toObject().value("basicInfo").toObject();
        if (b.value("username").toString() == QStringLiteral("USER001"))
            found = b.value("password").toString() == QStringLiteral("start123");
    }
    QVERIFY(found);
}

void tst_rightmanagepage::addRoadOpensOnlyAfterOwnCatalogue()
{
    showPage();
    // The refusal is set after the page has loaded and applies to code 505 alone, so the list and
    // the edit road keep working.
    QVERIFY(m_manager.setReplyBody(505, QJsonObject{{"res", -1}}));
    ModalScript modals;
    m_page->addButton()->click();
    QCOMPARE(modals.texts.size(), 1);
    QVERIFY(modals.texts.first().contains(RightManageWidget::tr("获取权限失败")));
    // A catalogue nobody on this page asked for opens nothing.
    const QJsonObject catalogue{{"res", 0}, {"data", QJsonObject{{"scrnRight", QJsonArray()}}}};
    QVERIFY(m_manager.sendFrame(10505, catalogue));
    // Something that must not happen cannot be waited for, so the frame gets a fixed time to
    // arrive before the check.
    QTest::qWait(150);
    QVERIFY(!m_page->isDrawerShown());
    // Nor does it close an open drawer.
    clickRow(rowOf(QStringLiteral("op_he")), E_EDIT);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->isDrawerShown(), kStateWaitMs);
    QVERIFY(m_manager.sendFrame(10505, catalogue));
    QTest::qWait(150);
    QVERIFY(m_page->isDrawerShown());
    // The name shows that the open record was not swapped for an empty one with a suggested name.
    QCOMPARE(m_page->drawer()->userNameEdit()->text(), QStringLiteral("op_he"));
}

// A catalogue that comes after the client's wait ran out is no failure: the
// operator is told the manager has not answered yet, and the drawer opens
// when the catalogue comes.
void tst_rightmanagepage::addRoadOpensWhenTheCatalogueComesLate()
{
    showPage();
    closeToasts();
    // Set only after the page has loaded, so the delay hits the catalogue request and not the
    // first list read.
    QVERIFY(m_manager.setReplyDelay(kLateAnswerMs));
    ModalScript modals;
    m_page->addButton()->click();
    QCOMPARE(frameCount(505), 1);
    QCOMPARE(modals.texts, QStringList());
    QVERIFY(toldNotAnsweredYet());
    QTRY_VERIFY_WITH_TIMEOUT(m_page->isDrawerShown(), kStateWaitMs);
    QCOMPARE(m_page->drawer()->userNameEdit()->text(), QStringLiteral("USER001"));
    QCOMPARE(modals.texts, QStringList());
}

void tst_rightmanagepage::toggleFailureRestoresRow()
{
    showPage();
    const int row = rowOf(QStringLiteral("op_liu"));
    QVERIFY(row >= 0);
    QCOMPARE(rowUser(row).state, int(e_user_enable));

    // Success: the row shows the new state, the manager keeps it.
    clickRow(row, E_ENABLE);
    QCOMPARE(frameCount(509), 1);
    // The request carries the state to switch to, not the current one: the account was enabled and
    // 0 is sent.
    QCOMPARE(m_manager.bodies(509).first().value("basicInfo").toObject().value("state").toInt(), 0);
    QCOMPARE(rowUser(row).state, int(e_user_disable));
    QVERIFY(toastTexts().contains(RightManageWidget::tr("设置成功")));

    // Failure: the old state comes back with a warning.
    QVERIFY(m_manager.setReplyBody(509, QJsonObject{{"res", -1}}));
    ModalScript modals;
    // The row is disabled by now, so this click asks for enabling. The refusal must bring it back
    // to disabled, the state before this click, not the one the test began with.
    clickRow(row, E_ENABLE);
    QCOMPARE(frameCount(509), 2);
    QCOMPARE(rowUser(row).state, int(e_user_disable));
    QCOMPARE(modals.texts.size(), 1);
    QVERIFY(modals.texts.first().contains(RightManageWidget::tr("设置失败")));
}

void tst_rightmanagepage::deleteOneAccount()
{
    showPage();
    const int row = rowOf(QStringLiteral("op_wang"));
    const qint64 id = rowUser(row).userID;
    QVERIFY(m_manager.clearFrames());
    ModalScript modals;
    modals.then([](QDialog* d) { d->reject(); });
    clickRow(row, E_DELETE);
    QCOMPARE(frameCount(506), 0); // cancelled

    // The only scripted action was used up by the rejection, so this confirmation is accepted by
    // default.
    clickRow(row, E_DELETE);
    QCOMPARE(frameCount(506), 1);
    // Deleting one account uses the same form as a batch: the ID travels in an array with one
    // entry.
    QCOMPARE(m_manager.bodies(506).first(), (QJsonObject{{"operatorID", 1}, {"userID", QJsonArray{id}}}));
    QTRY_COMPARE_WITH_TIMEOUT(frameCount(501), 1, kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(rowOf(QStringLiteral("op_wang")), -1, kStateWaitMs);
}

void tst_rightmanagepage::gatedBatchReset()
{
    // A remembered account with another password must not open the gate.
    sLoginInfo remembered;
    remembered.userName = "admin";
    remembered.password = "remembered1";
    remembered.remeberPsw = true;
    // It has the same name as the logged-in root but a different password, so a gate that looked
    // up remembered logins by name would accept the wrong one.
    CConfig::getInstance()->addUpdateUserInfo(remembered);
    showPage();
    const int first = rowOf(QStringLiteral("op_zhang"));
    const int second = rowOf(QStringLiteral("op_chen"));
    const qint64 firstID = rowUser(first).userID;
    const qint64 secondID = rowUser(second).userID;
    // Ticked in the opposite order to their place in the list, so the order of the IDs sent later
    // shows which of the two counts.
    clickRow(first, E_CHECK);
    clickRow(second, E_CHECK);
    QVERIFY(m_manager.clearFrames());

    // Cancelled at the gate: nothing sent.
    ModalScript modals;
    modals.then([](QDialog* d) { d->reject(); });
    m_page->resetButton()->click();
    QCOMPARE(frameCount(508), 0);

    // A case difference is refused; the session password passes.
    bool refused = false;
    // All three attempts happen inside one dialog, while the click on the reset button is still
    // blocked. The flag captured by reference therefore outlives the action. Visibility after each
    // wrong entry shows that the gate stayed shut.
    modals.then([&refused](QDialog* d) {
        auto* gate = qobject_cast<ResetUserInputPswDlg*>(d);
        QVERIFY(gate);
        gate->passwordEdit()->setText(QStringLiteral("ADMIN123"));
        okButton(d)->click();
        refused = d->isVisible() && toastTexts().contains(ResetUserInputPswDlg::tr("密码错误"));
        gate->passwordEdit()->setText(QStringLiteral("remembered1"));
        okButton(d)->click();
        refused = refused && d->isVisible();
        gate->passwordEdit()->setText(QStringLiteral("admin123"));
        okButton(d)->click();
    });
    m_page->resetButton()->click();
    QVERIFY(refused);
    QCOMPARE(frameCount(508), 1);
    const QJsonObject body = m_manager.bodies(508).first();
    QCOMPARE(body.value("operatorID").toInt(), 1);
    QCOMPARE(body.value("userID").toArray(), (QJsonArray{secondID, firstID})); // in row order
    QTRY_COMPARE_WITH_TIMEOUT(frameCount(501), 1, kStateWaitMs);
}

void tst_rightmanagepage::emptySelectionSendsNothing()
{
    showPage();
    m_page->SetEnableCtl(true);
    QVERIFY(!m_page->deleteButton()->isEnabled());
    QVERIFY(!m_page->resetButton()->isEnabled());
    ModalScript modals;
    m_page->deleteButton()->click();
    m_page->resetButton()->click();
    // Clicking a disabled button does nothing, so the slots are also called directly by name. That
    // reaches their own handling of an empty selection.
    QMetaObject::invokeMethod(m_page.get(), "OnBatchDeleteUser");
    QMetaObject::invokeMethod(m_page.get(), "OnResetUser");
    // Gives the script a few ticks to notice a dialog and any frame time to arrive before both are
    // checked for absence.
    QTest::qWait(50);
    QVERIFY(modals.texts.isEmpty());
    QCOMPARE(frameCount(506), 0);
    QCOMPARE(frameCount(508), 0);
}

void tst_rightmanagepage::ownPasswordChangeRestarts()
{
    // Replaces the root login from init() and must come before showPage(), so that the page is
    // loaded for this account.
    login(13, e_manager, QStringLiteral("wallmgr123")); // "wallmgr", an administrator
    showPage();
    m_page->searchEdit()->setText(QStringLiteral("wallmgr")); // on the second page otherwise
    const int row = rowOf(QStringLiteral("wallmgr"));
    QVERIFY(row >= 0);
    clickRow(row, E_EDIT);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->isDrawerShown(), kStateWaitMs);
    RightSettingDrawer* drawer = m_page->drawer();
    QVERIFY(!drawer->roleBox()->isEnabled());

    ModalScript modals;
    // Both actions are queued before the button is pressed because the second dialog follows
    // straight after the first. The notice after saving has no action and is accepted by default,
    // which makes three dialogs in all.
    modals.then([](QDialog* d) { // the old password first
        qobject_cast<ResetUserInputPswDlg*>(d)->passwordEdit()->setText(QStringLiteral("wallmgr123"));
        okButton(d)->click();
    });
    modals.then(typeNewPassword(QStringLiteral("newpass9")));
    drawer->passwordButton()->click();
    QCOMPARE(modals.classes,
             (QStringList{QStringLiteral("ResetUserInputPswDlg"), QStringLiteral("ModifyPasswordDlg")}));
    drawer->saveButton()->click();
    QCOMPARE(frameCount(507), 1);
    QCOMPARE(modals.texts.size(), 3);
    QVERIFY(modals.texts.last().contains(RightSettingDrawer::tr("当前账号密码已修改，需要重新登录")));
    QVERIFY(CAppRestart::hasRestarted());
    // The restart quit the event loop: later waits would end at once. A
    // short run of the application's own loop clears that again.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    // An exit has an effect only on a running loop, so it is queued first and carried out once
    // exec is under way.
    QCoreApplication::exec();
}

void tst_rightmanagepage::userSyncReloadsOnlyWhileShown()
{
    showPage();
    QVERIFY(m_manager.clearFrames());
    // The type 509 is the code that switching an account uses, so this push stands for a state
    // change made elsewhere.
    const QJsonObject push{{"res", 0}, {"data", QJsonObject{{"syncType", 509}}}};
    QVERIFY(m_manager.sendFrame(21000, push));
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(RightManageWidget::tr("用户数据已被修改")), kStateWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(frameCount(501), 1, kStateWaitMs);

    // Without this the toast from the first push would satisfy the second wait before the second
    // push had arrived.
    closeToasts();
    m_page->hide();
    QVERIFY(m_manager.sendFrame(21000, push));
    QTRY_VERIFY_WITH_TIMEOUT(toastTexts().contains(RightManageWidget::tr("用户数据已被修改")), kStateWaitMs);
    // The toast proves that the push was handled; the extra time would let an unwanted reload show
    // up in the count, which must stay at 1.
    QTest::qWait(100);
    QCOMPARE(frameCount(501), 1);
}

void tst_rightmanagepage::readOnlyClosesDrawer()
{
    showPage();
    clickRow(rowOf(QStringLiteral("op_sun")), E_EDIT);
    QTRY_VERIFY_WITH_TIMEOUT(m_page->isDrawerShown(), kStateWaitMs);
    QVERIFY(m_manager.clearFrames());
    m_page->SetEnableCtl(false);
    // The drawer counts as closed at once, while its widget disappears only when the short
    // animation ends, hence the wait on the next check.
    QVERIFY(!m_page->isDrawerShown());
    QTRY_VERIFY_WITH_TIMEOUT(!m_page->drawer()->isVisible(), kStateWaitMs);
    QCOMPARE(frameCount(507), 0); // nothing saved
    QVERIFY(!m_page->addButton()->isEnabled());
    // Watches the view's own signal, so the clicks must be stopped in the table itself and not
    // merely ignored by the page.
    QSignalSpy clicks(m_page->tableView(), &RightMainTableView::SigItemClicked);
    clickRow(0, E_CHECK);
    clickRow(0, E_EDIT);
    QCOMPARE(clicks.count(), 0);
}

// Supplies the main function with a QApplication. The moc output is included below because the
// Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(tst_rightmanagepage)
#include "tst_rightmanagepage.moc"
