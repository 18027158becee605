// The user table's click rule and icons, the rights list and selector, and
// the password dialogs of the users-and-rights page, driven by mouse events.
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>

#include "core/cconfig.h"
#include "core/itemroles.h"
#include "cprotocoldata.h"
#include "dialog/systemsetting/rightmanage/modifypassworddlg.h"
#include "dialog/systemsetting/rightmanage/resetuserinputpswdlg.h"
#include "dialog/systemsetting/rightmanage/rightdetailssettingwgt.h"
#include "dialog/systemsetting/rightmanage/rightmaintableview.h"
#include "dialog/systemsetting/rightmanage/rightsetdelegate.h"
#include "dialog/systemsetting/rightmanage/rightsettableview.h"
#include "dialog/systemsetting/rightmanage/rightsetwidget.h"
#include "dialog/systemsetting/rightmanage/righttabledelegate.h"
#include "ui/cbanwheelcombobox.h"
#include "ui/ceyepasswordedit.h"
#include "ui/imagelabel.h"

#include "toastprobe.h"

// Drives the widgets of the users-and-rights page with synthetic clicks and keystrokes, then
// checks the signals they emit, the icons they choose and the values they write. The rights list
// and selector get a pointer to a record owned by the test case, so edits are verified by reading
// that record directly and comparing it with the list's model. The table cases depend on the login
// kept in the CConfig singleton, which has to be set before a click is judged. Each test case
// builds its own widgets, and toasts are closed after it. The two declarations let the enums
// travel inside a QVariant, which is how signal spies return them.
Q_DECLARE_METATYPE(ClickType)
Q_DECLARE_METATYPE(ERights)

namespace {

const qint64 kOwnID = 7;

// The login stays in the singleton after a case ends, so a case that depends on who is logged in
// has to call this itself.
void login(qint64 userID, int role)
{
    sManagerLoginInfo info;
    info.loginStatus = login_successed;
    info.userID = userID;
    info.role = role;
    CConfig::getInstance()->setLoginInfo(info);
}

// Centre of a row-relative rectangle, in viewport coordinates.
QPoint at(QAbstractItemView* view, int row, const QRectF& rect)
{
    // The row's top left corner is added to the rectangle's centre. A QRectF centre is exact: x
    // 1200 with width 4 gives 1202, where an integer QRect would give 1201.
    return view->visualRect(view->model()->index(row, 0)).topLeft() + rect.center().toPoint();
}

// IDs and names run in opposite directions: 100 is "Signal C", 101 is "Signal B" and 102 is
// "Signal A", with rights 0, 1 and 2. A list sorted by name therefore differs from the order of
// insertion, which the selector cases rely on.
sUserAllProfile demoProfile()
{
    sUserAllProfile user;
    for (int i = 0; i < 3; ++i) {
        sSignalRights signal;
        signal.signalID = 100 + i;
        signal.signalName = std::string("Signal ") + char('C' - i); // listed as A, B, C
        signal.rights = i; // rows differ
        user.vSignalRights.push_back(signal);
        sSeatRights seat;
        seat.seatID = 200 + i;
        seat.seatName = "Seat " + std::to_string(i);
        user.vSeatRights.push_back(seat);
    }
    // This signal gets no name. Its right is e_hide, so a bulk change to another right that
    // wrongly reached it would show.
    sSignalRights unnamed;
    unnamed.signalID = 199;
    unnamed.rights = e_hide;
    user.vSignalRights.push_back(unnamed);
    return user;
}

// Looks the signal up by ID because the selector sorts the vector, so a position noted earlier may
// hold another signal. Returns -1 when the ID is absent.
int signalRight(const sUserAllProfile& user, qint64 id)
{
    for (const sSignalRights& signal : user.vSignalRights) {
        if (signal.signalID == id)
            return signal.rights;
    }
    return -1;
}

// Reads the right the list displays, while signalRight() and the record give the stored one; the
// cases compare both. The row must exist, since item() returns null past the end.
int rowRight(QStandardItemModel* model, int row)
{
    return model->item(row)->data(ItemIdRole).value<sItemRight>().right;
}

// The module list of a default record, shown.
struct ModuleList
{
    ModuleList()
    {
        // The rightmost click of radioClickAreas lands at x 452, so the list has to be wider than
        // that.
        list.resize(534, 600);
        list.show();
        list.SetCurUserInfo(&user);
        list.SetCurRightType(e_korvane_right);
    }
    // Declared before the list so that it is destroyed after it: the list works on this record
    // through the pointer it was given.
    sUserAllProfile user;
    RightSetWidget list;
};

} // namespace

// Qt Test runs a slot once for each row that the slot of the same name ending in _data adds, and
// calls cleanup() after every such run, failed ones included. A toast left by one row therefore
// cannot be counted in the next.
class tst_rightsviews : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup() { closeToasts(); }

    void tableClickRule_data();
    void tableClickRule();
    void tableHitRectangles();

    void selectorDefaultRecord();
    void selectorAllAndNew();
    void selectorSeats();
    void selectorReadOnly();
    void radioClickAreas_data();
    void radioClickAreas();
    void rightButtonDoesNothing();

    void newPasswordRules_data();
    void newPasswordRules();
    void passwordGate();
};

void tst_rightsviews::initTestCase()
{
    // Done before any spy exists, so that spies can store these argument types and
    // value<ClickType>() gets the real value back.
    qRegisterMetaType<ClickType>("ClickType");
    qRegisterMetaType<ERights>("ERights");
}

// R is the role of the logged-in user and of the view, r the role of the user in the row. Four
// values of R, three of r and two of own give 24 rows.
void tst_rightsviews::tableClickRule_data()
{
    QTest::addColumn<int>("R");
    QTest::addColumn<int>("r");
    QTest::addColumn<bool>("own");
    for (int R = 0; R <= 3; ++R) {
        for (int r = 1; r <= 3; ++r) {
            for (bool own : {false, true}) {
                QTest::addRow("R%d r%d %s", R, r, own ? "own" : "other") << R << r << own;
            }
        }
    }
}

// A lower number is the stronger role. With R = 2, a row with r = 3 reports all four click types,
// a row with r = 2 reports only the edit click and only if it is the user's own, and a row with r
// = 1 reports nothing.
void tst_rightsviews::tableClickRule()
{
    QFETCH(int, R);
    QFETCH(int, r);
    QFETCH(bool, own);
    // SetCurRole() below passes only the role; this login is the one place where the case supplies
    // the user's own ID.
    login(kOwnID, R);
    RightMainTableView view;
    // The delete icon starts at x 1266 and is 24 wide, so a narrower view would leave it outside
    // the viewport and its click would miss.
    view.resize(1400, 200);
    QStandardItemModel model;
    sUserInfo user;
    user.userID = own ? kOwnID : 42;
    user.username = "row";
    user.role = r;
    user.state = e_user_enable;
    auto* item = new QStandardItem(QStringLiteral("row"));
    // The variant holds a copy of the record, so the user has to be filled in completely before
    // this line.
    item->setData(QVariant::fromValue(user), ItemIdRole);
    model.appendRow(item);
    view.setModel(&model);
    view.SetCurRole(R);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    QSignalSpy clicks(&view, &RightMainTableView::SigItemClicked);
    const bool weaker = R < r;
    const bool editable = r > R || (r == R && own);
    const struct {
        ClickType type;
        bool reports;
    } cases[] = {{E_CHECK, weaker}, {E_ENABLE, weaker}, {E_EDIT, editable}, {E_DELETE, weaker}};
    for (const auto& c : cases) {
        clicks.clear();
        // The state selects the toggle's label and the last argument is the number drawn beside
        // the check box; both texts affect the width of their click area.
        const QRect rect = view.GetClickedRect(c.type, user.state, 1);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(&view, 0, rect));
        QCOMPARE(clicks.count(), c.reports ? 1 : 0);
        if (c.reports)
            QCOMPARE(clicks.first().at(0).value<ClickType>(), c.type);
    }
    // A click between the toggle and the edit icon reports nothing.
    clicks.clear();
    // The click lands at x 1202, y 22. The toggle starts at 1100 and is 42 plus its label wide,
    // and the edit icon starts at 1230.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(&view, 0, QRect(1200, 20, 4, 4)));
    QCOMPARE(clicks.count(), 0);

    // Icons: disabled wherever the click is not taken; the own edit icon stays.
    const RightTableDelegate* d = view.delegate();
    // The search is case sensitive, and the check icon's file name spells "disabled" in lower case
    // while the other three icons use a capital D.
    QCOMPARE(d->GetCheckIconPath(false, r).contains("disabled"), !weaker);
    QCOMPARE(d->GetEnableIconPath(e_user_enable, r).contains("Disabled"), !weaker);
    QCOMPARE(d->deleteIconPath(r).contains("Disabled"), !weaker);
    // The icon looks at ownership alone, while the click also needs equal roles. With R = 2 and an
    // own row of r = 1, the icon is not greyed although the edit click reports nothing.
    QCOMPARE(d->editIconPath(r, user.userID).contains("Disabled"), !(weaker || own));

    // Read-only: nothing reports, everything but the own edit icon is grey.
    view.SetEnabled(false);
    clicks.clear();
    for (const auto& c : cases)
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          at(&view, 0, view.GetClickedRect(c.type, user.state, 1)));
    // One count covers all four clicks, since the spy was cleared once before the loop.
    QCOMPARE(clicks.count(), 0);
    QVERIFY(d->GetCheckIconPath(true, r).endsWith("select_check_disabled.svg"));
    // The own edit icon keeps its normal look in read-only mode even though its click was just
    // shown to report nothing.
    QCOMPARE(d->editIconPath(r, user.userID).contains("Disabled"), !own);
}

// The rectangles are relative to the row and need neither a model nor a shown view. The check and
// toggle areas grow with their text, measured in the view's font, so the expected widths are
// computed rather than fixed. The edit icon ends at 1230 + 24 = 1254, which leaves 12 pixels
// before the delete icon. A click type without an area of its own gives a null rectangle.
void tst_rightsviews::tableHitRectangles()
{
    RightMainTableView view;
    const QFontMetrics fm = view.fontMetrics();
    QCOMPARE(view.GetClickedRect(E_CHECK, 0, 12), QRect(20, 10, 30 + fm.horizontalAdvance("12"), 24));
    QCOMPARE(view.GetClickedRect(E_ENABLE, 1, 0),
             QRect(1100, 10, 42 + fm.horizontalAdvance(RightTableDelegate::tr("开启")), 24));
    QCOMPARE(view.GetClickedRect(E_ENABLE, 0, 0),
             QRect(1100, 10, 42 + fm.horizontalAdvance(RightTableDelegate::tr("禁用")), 24));
    QCOMPARE(view.GetClickedRect(E_EDIT, 0, 0), QRect(1230, 10, 24, 24));
    QCOMPARE(view.GetClickedRect(E_DELETE, 0, 0), QRect(1266, 10, 24, 24));
    QCOMPARE(view.GetClickedRect(E_SEND, 0, 0), QRect());
}

void tst_rightsviews::selectorDefaultRecord()
{
    sUserAllProfile user;
    RightDetailsSettingWgt selector;
    selector.resize(600, 600);
    // Children of a window that is not shown are never visible, so without this the check that the
    // filter strip is hidden would prove nothing.
    selector.show();
    selector.SetCurUserInfo(&user);
    // The pointer is kept across the tab change below: clicking a tab refills this same model.
    QStandardItemModel* model = selector.listWidget()->model();
    QCOMPARE(model->rowCount(), 11);
    QCOMPARE(rowRight(model, 0), 1);
    QCOMPARE(model->item(0)->data(ItemIdRole).value<sItemRight>().type, e_enable_check);
    for (int row = 1; row <= 10; ++row)
        QCOMPARE(rowRight(model, row), int(e_all_right));
    QVERIFY(!selector.filterWidget()->isVisible());

    selector.korvKvmButton()->click();
    QCOMPARE(model->rowCount(), 4);
    QCOMPARE(model->item(0)->data(ItemIdRole).value<sItemRight>().itemID, qint64(e_sys_seat_scrn));
}

void tst_rightsviews::selectorAllAndNew()
{
    sUserAllProfile user = demoProfile();
    RightDetailsSettingWgt selector;
    selector.resize(600, 600);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    selector.SetCurUserInfo(&user);
    // Leaves the module list for the device lists, where the filter strip with its two combo boxes
    // appears.
    selector.deviceButton()->click();
    QVERIFY(selector.filterWidget()->isVisible());
    QStandardItemModel* model = selector.listWidget()->model();
    QCOMPARE(model->rowCount(), 3); // the unnamed entry is not listed
    QCOMPARE(model->item(0)->text(), QStringLiteral("Signal A"));
    // The unnamed entry has an empty name, which sorts before "Signal A" and takes index 0, so
    // "Signal A" is found at index 1.
    QCOMPARE(user.vSignalRights[1].signalName, std::string("Signal A")); // the record is sorted too
    // The three listed rows hold rights 2, 1 and 0, so there is no common value for the box to
    // show.
    QCOMPARE(selector.allComboBox()->currentText(), QStringLiteral("--"));

    // The entry is found by its data, so the case does not depend on the order of the entries.
    // Changing the index is what applies the right to all listed rows.
    selector.allComboBox()->setCurrentIndex(selector.allComboBox()->findData(int(e_read_only)));
    for (const sSignalRights& signal : user.vSignalRights) {
        if (!signal.signalName.empty())
            QCOMPARE(signal.rights, int(e_read_only));
    }
    QCOMPARE(signalRight(user, 199), int(e_hide)); // unlisted: untouched
    QCOMPARE(selector.allComboBox()->currentData().toInt(), int(e_read_only));

    // One row set to hidden: the rows differ again.
    RightSetTableview* view = selector.listWidget()->view();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(view, 1, view->delegate()->GetHiddenRect()));
    QCOMPARE(rowRight(model, 1), int(e_hide));
    QCOMPARE(signalRight(user, 101), int(e_hide)); // row 1 is "Signal B"
    QCOMPARE(selector.allComboBox()->currentText(), QStringLiteral("--"));

    // "新增" shows and writes the right for signals added later.
    user.addDefaultRights.signalRights = e_read_only;
    // The default was changed directly in the record, so the tab is clicked to have the box load
    // it again.
    selector.signalButton()->click();
    QCOMPARE(selector.newComboBox()->currentIndex(), 1);
    selector.newComboBox()->setCurrentIndex(2);
    QCOMPARE(user.addDefaultRights.signalRights, int(e_hide));
    selector.screenButton()->click();
    selector.newComboBox()->setCurrentIndex(1);
    QCOMPARE(user.addDefaultRights.scrnRights, int(e_read_only));
    // Writing the default for new screens must leave the default for new signals as it was set two
    // steps earlier.
    QCOMPARE(user.addDefaultRights.signalRights, int(e_hide));
}

// The two boxes number their entries differently. In the box for all seats, index 1 forbids the
// login and index 2 allows it; in the box for new seats these are 0 and 1. The selector is never
// shown, as changing an index and calling click() work without a visible window.
void tst_rightsviews::selectorSeats()
{
    sUserAllProfile user = demoProfile();
    RightDetailsSettingWgt selector;
    selector.SetCurUserInfo(&user);
    selector.deviceButton()->click();
    selector.seatButton()->click();
    QCOMPARE(selector.allComboBox()->count(), 3);
    QCOMPARE(selector.allComboBox()->itemText(1), RightDetailsSettingWgt::tr("不可登录"));
    QCOMPARE(selector.newComboBox()->currentIndex(), 1); // default: log in on new seats
    QCOMPARE(selector.allComboBox()->currentIndex(), 2); // every seat may log in
    selector.allComboBox()->setCurrentIndex(1);
    for (const sSeatRights& seat : user.vSeatRights)
        QVERIFY(!seat.loginRights);
    selector.newComboBox()->setCurrentIndex(0);
    QCOMPARE(user.addDefaultRights.kvmRights, 0);
}

void tst_rightsviews::selectorReadOnly()
{
    sUserAllProfile user = demoProfile();
    // Taken before the selector sees the record, because the selector sorts it. The comparison at
    // the end goes by ID for the same reason.
    const sUserAllProfile before = user;
    RightDetailsSettingWgt selector;
    selector.resize(600, 600);
    selector.show();
    QVERIFY(QTest::qWaitForWindowExposed(&selector));
    selector.SetCurUserInfo(&user);
    selector.SetModifyRight(false);
    RightSetTableview* view = selector.listWidget()->view();
    // The module list is still showing here: row 0 carries the login toggle and row 1 the screen
    // rights, the two fields checked below.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(view, 0, view->delegate()->GetEnableRect()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at(view, 1, view->delegate()->GetHiddenRect()));
    QVERIFY(user.managerRights.loginRights);
    QCOMPARE(user.managerRights.scrnRights, int(e_all_right));
    QCOMPARE(rowRight(selector.listWidget()->model(), 1), int(e_all_right));
    QVERIFY(view->delegate()->GetRadioIconPath(0, e_all_right).endsWith("radiobtn_checked_disabled.svg"));
    // Tabs still browse; the filter strip is disabled.
    selector.deviceButton()->click();
    QCOMPARE(selector.listWidget()->model()->rowCount(), 3);
    QVERIFY(!selector.filterWidget()->isEnabled());
    // A disabled combo box still accepts setCurrentIndex() from code, so this bypasses the greyed
    // strip and checks that the write itself is refused.
    selector.allComboBox()->setCurrentIndex(1);
    QCOMPARE(signalRight(user, 102), signalRight(before, 102)); // "Signal A" unchanged
}

// The three choices start at x 236, 332 and 428, each with an icon 14 wide, a gap of 6 and then
// its label. Clicking an icon in its middle means 236 + 7 = 243 or 332 + 7 = 339.
void tst_rightsviews::radioClickAreas_data()
{
    QTest::addColumn<int>("x"); // row-relative x of the click
    QTest::addColumn<int>("expected"); // reported right, -1 for none
    const QFontMetrics fm = QWidget().fontMetrics();
    QTest::newRow("hide icon") << 243 << int(e_hide);
    // The label starts at 236 + 14 + 6 = 256; adding half of its measured width aims at its middle
    // whatever the font or translation.
    QTest::newRow("hide label") << 236 + 14 + 6 + fm.horizontalAdvance(RightSetDelegate::tr("隐藏")) / 2 << int(e_hide);
    QTest::newRow("view icon") << 339 << int(e_read_only);
    QTest::newRow("view label") << 332 + 14 + 6 + fm.horizontalAdvance(RightSetDelegate::tr("查看")) / 2
                                << int(e_read_only);
    QTest::newRow("control label") << 428 + 14 + 6 + 4 << int(e_all_right);
    // Ten pixels left of the second icon: belongs to neither choice, so nothing may be reported.
    QTest::newRow("gap before view") << 322 << -1;
    QTest::newRow("text column") << 100 << -1;
}

void tst_rightsviews::radioClickAreas()
{
    QFETCH(int, x);
    QFETCH(int, expected);
    ModuleList fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.list));
    sUserAllProfile& user = fixture.user;
    RightSetWidget& list = fixture.list;
    RightSetTableview* view = list.view();
    QSignalSpy radios(view, &RightSetTableview::SigItemClicked);
    // Row 2 of the module list is the one backed by managerRights.matrixRights, the field checked
    // below.
    const QPoint point = view->visualRect(list.model()->index(2, 0)).topLeft() + QPoint(x, 22);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
    if (expected < 0) {
        QCOMPARE(radios.count(), 0);
        QCOMPARE(user.managerRights.matrixRights, int(e_all_right));
    } else {
        // For the control label the record already holds e_all_right, so its value cannot show
        // that the click was taken; the count can. It also shows that choosing the current value
        // again is still reported.
        QCOMPARE(radios.count(), 1);
        QCOMPARE(int(radios.first().at(0).value<ERights>()), expected);
        QCOMPARE(user.managerRights.matrixRights, expected);
    }
}

// Both buttons are clicked at the same point. The left click that follows proves that the point
// does hit the toggle, so the right click was ignored and did not simply miss.
void tst_rightsviews::rightButtonDoesNothing()
{
    ModuleList fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.list));
    sUserAllProfile& user = fixture.user;
    RightSetWidget& list = fixture.list;
    RightSetTableview* view = list.view();
    const QPoint toggle = at(view, 0, view->delegate()->GetEnableRect());
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, toggle);
    QVERIFY(user.managerRights.loginRights);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, toggle);
    QVERIFY(!user.managerRights.loginRights);
    QCOMPARE(rowRight(list.model(), 0), 0);
}

// Six characters pass the length rule and five fail it; letters alone fail the format rule,
// letters with digits pass. These two failures show in the tips and the frame without a toast. The
// mismatch and the reused password satisfy both tips and are refused only on OK, with a toast. The
// reused one is confirmed identically, so that the mismatch cannot be the cause.
void tst_rightsviews::newPasswordRules_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("lengthIcon");
    QTest::addColumn<QString>("formatIcon");
    QTest::addColumn<bool>("errorLook");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("accepted");
    const QString right = QStringLiteral("tips_right.svg");
    const QString error = QStringLiteral("tips_error.svg");
    QTest::newRow("letters only") << "abcdef" << "abcdef" << right << error << true << "" << false;
    QTest::newRow("too short") << "abc12" << "abc12" << error << right << true << "" << false;
    QTest::newRow("mismatch") << "12345a" << "12345b" << right << right << false
                              << ModifyPasswordDlg::tr("两次密码不一致") << false;
    QTest::newRow("same as old") << "old123" << "old123" << right << right << false
                                 << ModifyPasswordDlg::tr("新旧密码需不一致") << false;
    QTest::newRow("good") << "new123" << "new123" << right << right << false << "" << true;
}

void tst_rightsviews::newPasswordRules()
{
    QFETCH(QString, password);
    QFETCH(QString, confirm);
    QFETCH(QString, lengthIcon);
    QFETCH(QString, formatIcon);
    QFETCH(bool, errorLook);
    QFETCH(QString, toast);
    QFETCH(bool, accepted);
    ModifyPasswordDlg dialog;
    // Gives the dialog the password that the "same as old" row is compared with.
    dialog.SetOldPassword(QStringLiteral("old123"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.lengthIcon()->iconPath().endsWith("tips_grey.svg"));
    QTest::keyClicks(dialog.newPasswordEdit()->lineEdit(), password);
    // The tips follow only when the field is left.
    QVERIFY(dialog.lengthIcon()->iconPath().endsWith("tips_grey.svg"));
    // Emitted by hand in place of the user leaving the field, as typing alone does not trigger the
    // check.
    emit dialog.newPasswordEdit()->sigInputFinish();
    QVERIFY(dialog.lengthIcon()->iconPath().endsWith(lengthIcon));
    QVERIFY(dialog.formatIcon()->iconPath().endsWith(formatIcon));
    QTest::keyClicks(dialog.confirmEdit()->lineEdit(), confirm);

    QPushButton* ok = nullptr;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        // The button is picked by its translated text in the dialog's own context; the check after
        // the loop stops the case before a null pointer is clicked.
        if (button->text() == ModifyPasswordDlg::tr("确定"))
            ok = button;
    }
    QVERIFY(ok);
    ok->click();
    // A dialog's result is Rejected from the start, so for a refused password this holds whether
    // or not the dialog closed. The visibility check on the next line tells the two apart.
    QCOMPARE(dialog.result(), accepted ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.isVisible(), !accepted);
    QCOMPARE(dialog.newPasswordEdit()->frame()->objectName().startsWith("framePasswordError"), errorLook);
    const QStringList toasts = toastTexts();
    if (toast.isEmpty())
        QVERIFY2(toasts.isEmpty(), qPrintable(toasts.join(',')));
    else
        QVERIFY2(toasts.contains(toast), qPrintable(toasts.join(',')));
    if (accepted)
        QCOMPARE(dialog.GetPassword(), password);
}

// The wrong attempts differ from the right password only in the case of the first letter, so the
// comparison has to be case sensitive. After three failures the right password must still be
// accepted.
void tst_rightsviews::passwordGate()
{
    ResetUserInputPswDlg gate;
    gate.SetPassword(QStringLiteral("Admin123"));
    gate.SetShowSubtiltle(false);
    QCOMPARE(gate.passwordEdit()->lineEdit()->placeholderText(), ResetUserInputPswDlg::tr("请输入当前登录账号密码"));
    gate.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gate));
    QVERIFY(!gate.tipsWidget()->isVisible());
    QPushButton* ok = nullptr;
    for (QPushButton* button : gate.findChildren<QPushButton*>()) {
        if (button->text() == ResetUserInputPswDlg::tr("确定"))
            ok = button;
    }
    QVERIFY(ok);
    for (int attempt = 0; attempt < 3; ++attempt) { // tries are not limited
        gate.passwordEdit()->setText(QStringLiteral("admin123"));
        ok->click();
        QVERIFY(gate.isVisible());
        QVERIFY(toastTexts().contains(ResetUserInputPswDlg::tr("密码错误")));
        QVERIFY(gate.passwordEdit()->frame()->objectName().startsWith("framePasswordError"));
        // Without this the toast of the first attempt would satisfy the check in the later ones.
        closeToasts();
    }
    gate.passwordEdit()->setText(QStringLiteral("Admin123"));
    ok->click();
    QCOMPARE(gate.result(), int(QDialog::Accepted));

    // The same switch that hides the tips also chooses the prompt: off asks for the current
    // account's password, on for the old password.
    gate.SetShowSubtiltle(true);
    QCOMPARE(gate.passwordEdit()->lineEdit()->placeholderText(), ResetUserInputPswDlg::tr("请输入旧密码"));
}

// Widgets need a QApplication, which this main function creates before it runs the test slots.
QTEST_MAIN(tst_rightsviews)
#include "tst_rightsviews.moc"
