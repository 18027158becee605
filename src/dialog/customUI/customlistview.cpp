#include "customlistview.h"

#include <QStandardItemModel>
#include <QVBoxLayout>

#include "core/itemroles.h"
#include "listcontentview.h"
#include "listheaderview.h"
#include "ui/windowfill.h"

namespace {

const int kCheckRole = Qt::UserRole + 2; // bool: the row is checked

} // namespace

CustomListView::CustomListView(QWidget* parent)
    : QWidget(parent)
    , _model(new QStandardItemModel(this))
{
    fillWindow(this, QColor(17, 17, 17));

    _headerView = new ListHeaderView(this);
    _headerView->setFixedHeight(TABLE_ROW_H);
    _contentView = new ListContentView(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 0, 16, 16);
    layout->setSpacing(0);
    layout->addWidget(_headerView);
    layout->addWidget(_contentView);

    connect(this, &CustomListView::SigAllSelect, _headerView, &ListHeaderView::AllSelectStateChange);
    connect(_headerView, &ListHeaderView::SigAllSelectOrCancel, this, &CustomListView::AllSelectOrCancel);
    connect(_headerView, &ListHeaderView::SigHasItemSelect, this, &CustomListView::SigHasItemSelect);
    connect(_contentView, &ListContentView::SigListItemClicked, this, &CustomListView::OnListItemClicked);
    connect(_contentView, &ListContentView::rowWidthChanged, _headerView, &ListHeaderView::setRowWidth);
}

void CustomListView::SetHeaderLayout(const std::vector<StrIntInfo>& columns)
{
    _headerView->SetHeaderLayout(columns);
    _contentView->SetContentLayout(columns);
}

void CustomListView::SetHeaderBkGColor(const QColor& color)
{
    _headerView->SetHeaderBkGColor(color);
}

void CustomListView::SetShowSendBtn(bool show)
{
    _contentView->SetShowSendBtn(show);
}

void CustomListView::SetEnabled(bool enabled)
{
    _headerView->setEnabled(enabled);
    // The rows stay scrollable; only their clicks and look follow the state.
    _contentView->SetEnabled(enabled);
}

void CustomListView::UpdateListModel(QStandardItemModel* model)
{
    if (!isVisible() || !model) {
        return;
    }
    _model = model;
    _contentView->setModel(model);
    toggleAndRecount(nullptr);
}

bool CustomListView::GetSelectIdArray(std::vector<long long>& cmdIDArray) const
{
    cmdIDArray.clear();
    if (!_model || _model->rowCount() == 0) {
        return false;
    }
    for (int row = 0; row < _model->rowCount(); ++row) {
        const QModelIndex index = _model->index(row, 0);
        if (index.data(kCheckRole).toBool()) {
            cmdIDArray.push_back(index.data(ItemIdRole).toLongLong());
        }
    }
    return true;
}

void CustomListView::ReSizeWidget()
{
    _contentView->ReSizeWidget();
}

void CustomListView::AllSelectOrCancel(bool isChecked)
{
    const int rows = _model ? _model->rowCount() : 0;
    for (int row = 0; row < rows; ++row) {
        _model->setData(_model->index(row, 0), isChecked, kCheckRole);
    }
    _headerView->UpdateSelectCount(isChecked ? rows : 0);
    _contentView->viewport()->update();
}

void CustomListView::OnListItemClicked(ClickType type, int64_t id)
{
    switch (type) {
    case E_CHECK:
        toggleAndRecount(&id);
        break;
    case E_SEND:
    case E_EDIT:
    case E_DELETE:
    case E_DOUBLE_CLICK:
        emit SigListItemClicked(type, id);
        break;
    default:
        break;
    }
}

void CustomListView::toggleAndRecount(const int64_t* toggleId)
{
    const int rows = _model ? _model->rowCount() : 0;
    int checked = 0;
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = _model->index(row, 0);
        bool state = index.data(kCheckRole).toBool();
        if (toggleId && index.data(ItemIdRole).toLongLong() == *toggleId) {
            state = !state;
            _model->setData(index, state, kCheckRole);
        }
        if (state) {
            ++checked;
        }
    }
    emit SigAllSelect(rows > 0 && checked == rows);
    _headerView->UpdateSelectCount(checked);
    _contentView->viewport()->update();
}
