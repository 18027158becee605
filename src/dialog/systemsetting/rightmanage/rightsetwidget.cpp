/*
 * Shows one category of a user's rights as rows and writes clicked changes back into the profile
 * that _userInfo points to. SetCurRightType chooses the category and rebuilds the model, with a
 * copy of id, right, name and type stored in each row. Clicks come back from the view as an id;
 * the matching row is updated through setRowRight, which changes the model and the profile
 * together. After a click or a change of category, the common right of the rows is reported
 * through SigUpdateSelectState.
 */
#include "dialog/systemsetting/rightmanage/rightsetwidget.h"

#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/cconfig.h"
#include "core/itemroles.h"
#include "core/pagedatarules.h"
#include "dialog/systemsetting/rightmanage/rightsettableview.h"
#include "ui/windowfill.h"

namespace {

// The module field of a software row (ids 1 to 10, then 11 to 14).
int* moduleField(sUserAllProfile& user, qint64 id)
{
    // The result points into the given profile, so writing through it changes the profile directly
    // and it is valid only as long as that object lives.
    KorvaneRights& m = user.managerRights;
    KorvKvmRights& k = user.kvmRights;
    switch (id) {
    case e_scrn_manage: return &m.scrnRights;
    case e_matrix_manage: return &m.matrixRights;
    case e_env_center_ctrl: return &m.centerCtrlRights;
    case e_env_ipc_ctrl: return &m.ipcCtrlRights;
    case e_sys_input: return &m.signalRights;
    case e_sys_ipc: return &m.IPCRights;
    case e_sys_scrn: return &m.scrnCtrlRights;
    case e_sys_seat: return &m.kvmCtrlRights;
    case e_sys_right: return &m.permissionRights;
    case e_sys_device: return &m.deviceStatusRights;
    case e_sys_seat_scrn: return &k.screenRights;
    case e_sys_seat_push: return &k.pushRights;
    case e_sys_seat_coop: return &k.collaborationRights;
    case e_sys_seat_set: return &k.settingsRights;
    // The login right is a yes or no flag and has no case here. Callers dereference the result
    // without a check, so they must stay within the two id ranges.
    default: return nullptr;
    }
}

// Gives the translated row text of a software right. The edition changes only two of the texts,
// and an unknown id gives an empty one.
QString moduleText(int id)
{
    const bool editionA = CConfig::getInstance()->GetVersionType() == E_A_Ver;
    switch (id) {
    case e_login_right: return RightSetWidget::tr("登录");
    case e_scrn_manage: return editionA ? RightSetWidget::tr("分布式管理") : RightSetWidget::tr("大屏管理");
    case e_matrix_manage: return RightSetWidget::tr("矩阵管理");
    case e_env_center_ctrl:
        return (editionA ? RightSetWidget::tr("中控管理") : RightSetWidget::tr("环境控制管理")) + QStringLiteral("/")
            + RightSetWidget::tr("中央控制");
    case e_env_ipc_ctrl: return RightSetWidget::tr("IPC云台控制");
    case e_sys_input: return RightSetWidget::tr("系统管理") + QStringLiteral("/") + RightSetWidget::tr("输入源分组");
    case e_sys_ipc: return RightSetWidget::tr("IPC管理");
    case e_sys_scrn: return RightSetWidget::tr("屏组管理");
    case e_sys_seat: return RightSetWidget::tr("坐席管理");
    case e_sys_right: return RightSetWidget::tr("权限管理");
    case e_sys_device: return RightSetWidget::tr("设备节点");
    case e_sys_seat_scrn: return RightSetWidget::tr("大屏");
    case e_sys_seat_push: return RightSetWidget::tr("推送");
    case e_sys_seat_coop: return RightSetWidget::tr("协作");
    case e_sys_seat_set: return RightSetWidget::tr("设置");
    default: return QString();
    }
}

} // namespace

RightSetWidget::RightSetWidget(QWidget* parent)
    : QWidget(parent)
    , _setTableview(new RightSetTableview(this))
    , _rightModel(new QStandardItemModel(this))
{
    fillWindow(this, QColor(22, 23, 26));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _setTableview->setFixedWidth(534);
    layout->addWidget(_setTableview, 1);
    _setTableview->setModel(_rightModel);
    connect(_setTableview, &RightSetTableview::SigItemClicked, this, &RightSetWidget::OnItemClicked);
    connect(_setTableview, &RightSetTableview::SigItemClickEnable, this, &RightSetWidget::OnItemClickEnable);
}

// The order matters: the type selects the rows that UpdateModel builds, and UpdateSelectState
// reads those rows. The view needs the same type to choose between toggle and radio hit tests.
void RightSetWidget::SetCurRightType(ERightType type)
{
    _rightType = type;
    _setTableview->SetRightType(type);
    UpdateModel();
    UpdateSelectState();
}

// The flag is kept here as well as in the view, because SetAllDevItem changes rows without passing
// through a click in the view.
void RightSetWidget::SetModifyRight(bool enable)
{
    _modifyRight = enable;
    _setTableview->SetModifyRight(enable);
}

// Rebuilds the rows from the profile for the current category. Without a profile the model stays
// as it is.
void RightSetWidget::UpdateModel()
{
    if (!_userInfo)
        return;
    _rightModel->clear();
    // The row data under ItemIdRole is what the view reads on a click and what setRowRight later
    // replaces. The model owns the appended items.
    auto append = [this](qint64 id, int right, const QString& name, ERightItemType type) {
        sItemRight row;
        row.itemID = id;
        row.right = right;
        row.name = name;
        row.type = type;
        auto* item = new QStandardItem(name);
        item->setData(QVariant::fromValue(row), ItemIdRole);
        _rightModel->appendRow(item);
    };
    sUserAllProfile& user = *_userInfo;
    switch (_rightType) {
    case e_korvane_right:
        append(e_login_right, user.managerRights.loginRights ? 1 : 0, moduleText(e_login_right), e_enable_check);
        // Relies on consecutive ids: a new id inside this range needs a case in moduleField, or a
        // null pointer is dereferenced here.
        for (int id = e_scrn_manage; id <= e_sys_device; ++id)
            append(id, *moduleField(user, id), moduleText(id), e_radio_btn);
        break;
    case e_korvKvm_right:
        // These fields are integers but are shown as toggles; the view treats 1 as switched on.
        for (int id = e_sys_seat_scrn; id <= e_sys_seat_set; ++id)
            append(id, *moduleField(user, id), moduleText(id), e_enable_check);
        break;
    case e_signal_right:
        // Sorts the profile's own list, not a copy, so the order in the record changes too.
        pagedata::sortByName(user.vSignalRights, &sSignalRights::signalName);
        for (const sSignalRights& r : user.vSignalRights) {
            // An entry without a name gets no row, so its right stays untouched, even by
            // SetAllDevItem.
            if (!r.signalName.empty())
                append(r.signalID, r.rights, QString::fromStdString(r.signalName), e_radio_btn);
        }
        break;
    case e_seat_right:
        pagedata::sortByName(user.vSeatRights, &sSeatRights::seatName);
        for (const sSeatRights& r : user.vSeatRights) {
            if (!r.seatName.empty())
                append(r.seatID, r.loginRights ? 1 : 0, QString::fromStdString(r.seatName), e_enable_check);
        }
        break;
    case e_scrn_right:
        pagedata::sortByName(user.vScrnRights, &sScrnRights::scrnName);
        for (const sScrnRights& r : user.vScrnRights) {
            if (!r.scrnName.empty())
                append(r.scrnID, r.rights, QString::fromStdString(r.scrnName), e_radio_btn);
        }
        break;
    }
    _setTableview->setModel(_rightModel);
}

// Reports the right that the rows share, or e_none when they differ or there are none. Rows with
// 1, 1, 1 report 1, while 1, 1, 2 stops at the third row and reports e_none.
void RightSetWidget::UpdateSelectState()
{
    const int rows = _rightModel->rowCount();
    int reference = e_none;
    for (int row = 0; row < rows; ++row) {
        const int right = _rightModel->item(row)->data(ItemIdRole).value<sItemRight>().right;
        if (row == 0) {
            reference = right;
        } else if (right != reference) {
            reference = e_none;
            break;
        }
    }
    emit SigUpdateSelectState(rows > 0 ? reference : int(e_none));
}

// Changes one row in the model and in the profile, so the two stay in step. The row number must
// exist, as the item is used without a check.
void RightSetWidget::setRowRight(int row, int right)
{
    QStandardItem* item = _rightModel->item(row);
    // The value taken from the variant is a copy, so it must be stored again for the model to
    // change; setData also tells the view to repaint the row.
    sItemRight data = item->data(ItemIdRole).value<sItemRight>();
    data.right = right;
    item->setData(QVariant::fromValue(data), ItemIdRole);
    ModifyUserData(right, data.itemID);
}

// Sets the clicked right on the row with this id. An id that is not found changes nothing, but the
// common state is still reported.
void RightSetWidget::OnItemClicked(ERights type, qint64 groupID)
{
    if (!_modifyRight)
        return;
    for (int row = 0; row < _rightModel->rowCount(); ++row) {
        if (_rightModel->item(row)->data(ItemIdRole).value<sItemRight>().itemID == groupID) {
            setRowRight(row, type);
            break;
        }
    }
    UpdateSelectState();
}

void RightSetWidget::OnItemClickEnable(qint64 groupID)
{
    if (!_modifyRight)
        return;
    for (int row = 0; row < _rightModel->rowCount(); ++row) {
        const sItemRight data = _rightModel->item(row)->data(ItemIdRole).value<sItemRight>();
        if (data.itemID == groupID) {
            // Only 0 switches on; another value goes back to 0.
            setRowRight(row, data.right == 0 ? 1 : 0);
            break;
        }
    }
    UpdateSelectState();
}

// Gives the same right to the rows now listed, the login row included. It does not emit
// SigUpdateSelectState, unlike the two click handlers.
void RightSetWidget::SetAllDevItem(ERights right)
{
    if (!_modifyRight)
        return;
    for (int row = 0; row < _rightModel->rowCount(); ++row)
        setRowRight(row, right);
    _setTableview->viewport()->update();
}

// Writes one right into the profile field or list entry of the current category. An id that does
// not belong to the category is ignored.
void RightSetWidget::ModifyUserData(int rights, qint64 groupID)
{
    if (!_modifyRight || !_userInfo)
        return;
    sUserAllProfile& user = *_userInfo;
    switch (_rightType) {
    case e_korvane_right:
        if (groupID == e_login_right) {
            // The login right is stored as a flag, so a value above 0 counts as allowed; seats are
            // handled the same way.
            user.managerRights.loginRights = rights > 0;
        } else if (groupID >= e_scrn_manage && groupID <= e_sys_device) {
            *moduleField(user, groupID) = rights;
        }
        break;
    case e_korvKvm_right:
        // The range check keeps moduleField from returning null here.
        if (groupID >= e_sys_seat_scrn && groupID <= e_sys_seat_set)
            *moduleField(user, groupID) = rights;
        break;
    case e_signal_right:
        // Matched by id and not by row number, because skipped entries without a name make the two
        // differ.
        for (sSignalRights& r : user.vSignalRights) {
            if (r.signalID == groupID) {
                r.rights = rights;
                break;
            }
        }
        break;
    case e_seat_right:
        for (sSeatRights& r : user.vSeatRights) {
            if (r.seatID == groupID) {
                r.loginRights = rights > 0;
                break;
            }
        }
        break;
    case e_scrn_right:
        for (sScrnRights& r : user.vScrnRights) {
            if (r.scrnID == groupID) {
                r.rights = rights;
                break;
            }
        }
        break;
    }
}
